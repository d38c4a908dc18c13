#include "core/memory_problems.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "behaviour/tumbit_setup.h"
#include "commands/start_up.h"
#include "core/model.h"
#include "support/started_model.h"

// The program's allocations go through here so that a test can make the
// next large request fail, as it would on a machine out of memory.
namespace {

std::size_t failAtOrAbove = 0;  // 0: never fail

void* allocate(std::size_t n) {
  if (failAtOrAbove != 0 && n >= failAtOrAbove) {
    failAtOrAbove = 0;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}

// For over-aligned types (the Model is one).
void* allocateAligned(std::size_t n, std::align_val_t a) {
  if (failAtOrAbove != 0 && n >= failAtOrAbove) {
    failAtOrAbove = 0;
    throw std::bad_alloc();
  }
  const auto alignment = static_cast<std::size_t>(a);
  const std::size_t rounded = (n + alignment - 1) / alignment * alignment;
  if (void* p = std::aligned_alloc(alignment, rounded != 0 ? rounded : alignment)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n, std::align_val_t a) {
  return allocateAligned(n, a);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

// The array forms too: a sanitizer runtime replaces them separately.
void* operator new(std::size_t n) {
  return allocate(n);
}
void* operator new[](std::size_t n) {
  return allocate(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tumbits {
namespace {

// No armed failure outlives its test.
class MemoryProblems : public ::testing::Test {
 protected:
  void TearDown() override { failAtOrAbove = 0; }
  // The next request of at least this many bytes fails.
  static void failNextAllocationOf(std::size_t bytes) { failAtOrAbove = bytes; }
};

TEST_F(MemoryProblems, TextsOfTheWarningBox) {
  EXPECT_STREQ(BlockCreationFailed::title(), "Memory Problems!");
  EXPECT_STREQ(BlockCreationFailed(BlockKind::Small).what(), "Failure in LocalAlloc!");
  EXPECT_STREQ(BlockCreationFailed(BlockKind::Large).what(), "Failure in GlobalAlloc!");
}

TEST_F(MemoryProblems, ModelThatDoesNotFitFailsAsTumbitRecords) {
  failNextAllocationOf(sizeof(Model));
  try {
    auto m = createModel();
    ADD_FAILURE() << "the Model was created";
  } catch (const BlockCreationFailed& e) {
    EXPECT_EQ(e.kind(), BlockKind::Small);
    EXPECT_STREQ(e.what(), "Failure in LocalAlloc!");
  }
  EXPECT_NE(createModel(), nullptr);
}

TEST_F(MemoryProblems, StartUpWithoutRoomForTheSurfaceFailsAsGlobal) {
  auto m = createModel();
  // The world surface of a 1010 x 700 screen is about 3 MB.
  failNextAllocationOf(1 << 20);
  try {
    startUp(*m, testing::kScreen, 5);
    ADD_FAILURE() << "start-up went through";
  } catch (const BlockCreationFailed& e) {
    EXPECT_EQ(e.kind(), BlockKind::Large);
    EXPECT_STREQ(e.what(), "Failure in GlobalAlloc!");
  }
  EXPECT_EQ(failAtOrAbove, 0u);
}

TEST_F(MemoryProblems, SwitchingTo3dWithoutRoomForThePoolFailsAsGlobal) {
  auto m = testing::startedModel();
  m->world.threeD = 1;
  // The pool of 64000 points is the first 3D block asked for.
  failNextAllocationOf(256 * 1024);
  try {
    rebuildWorldBuffers(*m);
    ADD_FAILURE() << "the 3D blocks were created";
  } catch (const BlockCreationFailed& e) {
    EXPECT_EQ(e.kind(), BlockKind::Large);
  }
  EXPECT_EQ(failAtOrAbove, 0u);
  // With memory to spare the same rebuild succeeds.
  EXPECT_NO_THROW(rebuildWorldBuffers(*m));
}

}  // namespace
}  // namespace tumbits
