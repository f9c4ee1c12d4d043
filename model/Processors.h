#pragma once
// How many processors the solver's threads can count on. Reading them is
// Linux-specific (the process's affinity mask, the kernel's load figures in
// /proc/loadavg and its account of each processor's time in /proc/stat);
// elsewhere every processor counts as usable and free.

namespace quelmar {

// The processors this process may run on.
unsigned UsableProcessors();

// The usable processors less those that other processes keep busy, at least
// one: a thread that has to share a processor falls behind. A guess from
// the recent past: work that begins now is not in it.
unsigned ProcessorsFree();

}  // namespace quelmar
