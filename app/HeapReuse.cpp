#include "app/HeapReuse.h"

#include <cstdlib>  // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quelmar {

void KeepFreedHeapForReuse() {
#if defined(__GLIBC__)
  // Up to 64 MB of free memory stays at the top of the heap; blocks below
  // 32 MB (the most the library would adapt to by itself) come from the heap
  // too, not from a mapping of their own that is unmapped when freed.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

}  // namespace quelmar
