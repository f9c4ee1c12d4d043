#pragma once
// Mesa's software rasteriser allocates the bins of each frame afresh (some
// megabytes with the potential map's 40,000 triangles) and frees them when
// the frame is done. By default the C library hands that memory back to the
// kernel at once and the next frame faults it in again page by page: several
// milliseconds a frame. Keeping freed memory in the heap for the next frame
// saves that. The setting is the whole process's: it is made where the
// process starts (the program's main, and the benchmarks and tests that run
// the program's frames), before any window exists.

namespace quelmar {

// Raises the heap's trim and mmap thresholds; a no-op where the C library
// has no such settings.
void KeepFreedHeapForReuse();

}  // namespace quelmar
