# The two everyday commands: `make run` and `make test`. Both install whatever
# Debian packages are missing, configure once, and rebuild only what changed.
BUILD_DIR ?= build/release
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test test-cluster soak bench format clean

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

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	find src app tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
