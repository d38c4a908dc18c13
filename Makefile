# The two everyday commands: `make run` and `make test`. Both install whatever
# Debian packages are missing, configure once, and rebuild only what changed.
BUILD_DIR ?= build/release
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test test-cluster soak sanitized-configure test-sanitized fuzz bench \
  format clean

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: $(BUILD_DIR)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	$(BUILD_DIR)/app/tumbits

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

# The Slurm path of tumbits-sweep against a single-node cluster (munged,
# slurmctld, slurmd) that the test starts and stops; needs root.
test-cluster: build
	@./scripts/install-cluster-deps.sh
	timeout 900 bash tests/cluster/sweep_slurm.sh $(BUILD_DIR)/app/tumbits-sweep \
	  $(BUILD_DIR)/app/tumbits-batch $(BUILD_DIR)/cluster_work

# The long randomized run, with AddressSanitizer and UndefinedBehaviorSanitizer.
SOAK_DIR ?= build/soak
soak: deps
	@[ -f $(SOAK_DIR)/CMakeCache.txt ] || cmake -S . -B $(SOAK_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTUMBITS_SANITIZE=ON -DTUMBITS_SOAK=ON -DTUMBITS_GUI=OFF
	cmake --build $(SOAK_DIR) -j$(JOBS) --target test_soak
	cd $(SOAK_DIR) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -L soak

# Every test (simulation, files, GUI offscreen, batch) built with clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer; the same build carries the
# libFuzzer instrumentation and harnesses that `make fuzz` runs.
SANITIZED_DIR ?= build/sanitized
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitized-configure: deps
	@./scripts/install-deps.sh clang-14 libclang-rt-14-dev
	@[ -f $(SANITIZED_DIR)/CMakeCache.txt ] || CC=clang-14 CXX=clang++-14 cmake -S . -B $(SANITIZED_DIR) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUMBITS_SANITIZE=ON -DTUMBITS_FUZZ=ON
test-sanitized: sanitized-configure
	cmake --build $(SANITIZED_DIR) -j$(JOBS)
	cd $(SANITIZED_DIR) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# libFuzzer on each reader (experiment, params, individual, CA cells) for
# FUZZ_SECONDS each, from seed corpora of rolled worlds and tests/data. Any
# crash, leak, timeout or out-of-memory fails it and leaves the input in
# $(SANITIZED_DIR)/fuzz-found/<reader>/: put it in tests/data/fuzz/<reader>/
# and `make test` checks it from then on.
FUZZ_SECONDS ?= 60
fuzz: sanitized-configure
	cmake --build $(SANITIZED_DIR) -j$(JOBS) --target fuzz_experiment fuzz_params fuzz_individual \
	  fuzz_ca_cells tumbits-batch
	$(SANITIZER_ENV) ./scripts/fuzz.sh $(SANITIZED_DIR) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	find src app tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
