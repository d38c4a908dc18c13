#include "core/memory_problems.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "core/model.h"
#include "core/tumbit_setup.h"
#include "model_fixture.h"

// The program's allocations go through here so that a test can make the
// next large request fail, as it would on a machine out of memory.
namespace {
std::size_t failAtOrAbove = 0;  // 0: never fail
}  // namespace

void* operator new(std::size_t n) {
  if (failAtOrAbove != 0 && n >= failAtOrAbove) {
    failAtOrAbove = 0;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tumbits {
namespace {

// The next request of at least this many bytes fails.
void failNextAllocationOf(std::size_t bytes) {
  failAtOrAbove = bytes;
}

TEST(MemoryProblems, TextsOfTheWarningBox) {
  EXPECT_STREQ(BlockCreationFailed::title(), "Memory Problems!");
  EXPECT_STREQ(BlockCreationFailed(BlockKind::Small).what(), "Failure in LocalAlloc!");
  EXPECT_STREQ(BlockCreationFailed(BlockKind::Large).what(), "Failure in GlobalAlloc!");
}

TEST(MemoryProblems, ModelThatDoesNotFitFailsAsTumbitRecords) {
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

TEST(MemoryProblems, StartUpWithoutRoomForTheSurfaceFailsAsGlobal) {
  auto m = createModel();
  // The world surface of a 1010 x 700 screen is about 3 MB.
  failNextAllocationOf(1 << 20);
  try {
    startUp(*m, testing::kScreen, 5);
    ADD_FAILURE() << "start-up went through";
  } catch (const BlockCreationFailed& e) {
    EXPECT_STREQ(e.what(), "Failure in GlobalAlloc!");
  }
  EXPECT_EQ(failAtOrAbove, 0u);
}

TEST(MemoryProblems, SwitchingTo3dWithoutRoomForThePoolFailsAsGlobal) {
  auto m = testing::startedModel();
  m->world.threeD = 1;
  failNextAllocationOf(256 * 1024);
  try {
    rebuildWorldBuffers(*m);
    ADD_FAILURE() << "the 3D blocks were created";
  } catch (const BlockCreationFailed& e) {
    EXPECT_EQ(e.kind(), BlockKind::Large);
  }
  // With memory to spare the same rebuild succeeds.
  EXPECT_NO_THROW(rebuildWorldBuffers(*m));
}

}  // namespace
}  // namespace tumbits
