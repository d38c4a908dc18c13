#pragma once
// An allocator for the large blocks the cycle reads all over (the world
// surface): they start on a 2 MiB boundary and the system is asked to back
// them with large pages. A surface of a few megabytes then takes one or two
// address translations instead of hundreds, and a Tumbit's read seldom
// waits for a page walk. Only a hint: where the system has no large pages
// the block is an ordinary aligned one.

#include <cstddef>
#include <new>

namespace tumbits {

inline constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Asks the system to back the block at p (kLargePage aligned) with large
// pages; nothing where it has none.
void adviseLargePages(void* p, std::size_t size) noexcept;

template <class T>
struct LargePageAllocator {
  using value_type = T;

  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T) - kLargePage) throw std::bad_alloc();
    const std::size_t align = alignmentFor(n);
    const std::size_t size = roundedSize(n, align);
    // Through operator new, as every other block of the program.
    void* p = ::operator new(size, std::align_val_t(align));
    if (align == kLargePage) adviseLargePages(p, size);
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    // The unsized form: clang offers the sized one only with
    // -fsized-deallocation, and the size buys nothing here.
    ::operator delete(p, std::align_val_t(alignmentFor(n)));
  }

  template <class U>
  friend bool operator==(const LargePageAllocator&, const LargePageAllocator<U>&) {
    return true;
  }

 private:
  // Small blocks (test worlds) are not worth a large page.
  static std::size_t alignmentFor(std::size_t n) {
    return n * sizeof(T) >= kLargePage / 2 ? kLargePage : alignof(std::max_align_t);
  }
  static std::size_t roundedSize(std::size_t n, std::size_t align) {
    const std::size_t bytes = n * sizeof(T);
    return bytes == 0 ? align : (bytes + align - 1) / align * align;
  }
};

}  // namespace tumbits
