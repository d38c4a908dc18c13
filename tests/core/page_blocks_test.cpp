/*
 * Checks the allocator through vectors on both sides of its size threshold, then through the world
 * surface that startUp creates.
 */
#include "core/page_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "commands/start_up.h"
#include "core/model.h"

namespace tumbits {
namespace {

using Block = std::vector<uint32_t, LargePageAllocator<uint32_t>>;

bool alignedTo(const void* p, std::size_t a) {
  return reinterpret_cast<std::uintptr_t>(p) % a == 0;
}

TEST(LargePageAllocator, LargeBlocksStartOnALargePageSmallOnesAsUsual) {
  // With 4-byte elements, kLargePage / 8 of them fill exactly half a large page, the smallest size
  // that must be page-aligned; one fewer falls 4 bytes short.
  const std::size_t sizes[] = {1, 1000, kLargePage / 8 - 1, kLargePage / 8, 3 * kLargePage / 4};
  for (std::size_t n : sizes) {
    SCOPED_TRACE(n);
    Block b(n, 7u);
    ASSERT_EQ(b.size(), n);
    EXPECT_TRUE(alignedTo(b.data(), alignof(std::max_align_t)));
    if (n * sizeof(uint32_t) >= kLargePage / 2) {
      EXPECT_TRUE(alignedTo(b.data(), kLargePage));
    }
    // The whole block is usable and keeps what is written.
    b.back() = 9u;
    // With one element front and back are the same, so the write shows in both.
    EXPECT_EQ(b.front(), n == 1 ? 9u : 7u);
    EXPECT_EQ(b.back(), 9u);
  }
}

TEST(LargePageAllocator, BlocksCompareAndCopyLikeAnyVector) {
  Block a(kLargePage / 2, 1u);
  Block b = a;
  EXPECT_EQ(a, b);
  b[12345] = 2u;
  EXPECT_NE(a, b);
  b.assign(10, 3u);
  EXPECT_EQ(b.size(), 10u);
}

TEST(LargePageAllocator, ASizeBeyondMemoryIsRefused) {
  LargePageAllocator<uint32_t> alloc;
  // The byte count is just under the top of size_t: multiplying does not overflow, but rounding it
  // up to a page would.
  EXPECT_THROW((void)alloc.allocate(static_cast<std::size_t>(-1) / sizeof(uint32_t)),
               std::bad_alloc);
}

TEST(LargePageAllocator, TheWorldSurfaceUsesIt) {
  auto m = std::make_unique<Model>();
  startUp(*m, {1010, 700}, 1234);
  const WorldSurface& s = m->behaviour.surface;
  ASSERT_EQ(s.pixels.size(), static_cast<std::size_t>(s.width) * s.height);
  EXPECT_TRUE(alignedTo(s.pixels.data(), kLargePage));
}

}  // namespace
}  // namespace tumbits
