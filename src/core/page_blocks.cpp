#include "core/page_blocks.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tumbits {

void adviseLargePages(void* p, std::size_t size) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Only a hint: a refusal leaves ordinary pages.
  (void)madvise(p, size, MADV_HUGEPAGE);
#else
  (void)p;
  (void)size;
#endif
}

}  // namespace tumbits
