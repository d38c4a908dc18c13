#pragma once
// Asking the cache for a line ahead of its use. __builtin_prefetch counts as
// having no effect, and the optimiser may drop it together with the branch
// it stands under; a prefetch of the cycle's hot path was found compiled
// away so. On x86 the instruction is therefore written out.

namespace tumbits {

inline void prefetchLine(const void* p) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p);
#endif
}

}  // namespace tumbits
