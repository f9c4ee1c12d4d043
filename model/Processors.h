#pragma once
// How many processors the solver's threads can count on. Reading them is
// Linux-specific (the process's affinity mask, the kernel's load figures in
// /proc/loadavg); elsewhere every processor counts as usable and free.

namespace quelmar {

// The processors this process may run on.
unsigned UsableProcessors();

// The usable processors less those that other processes keep busy, at least
// one: a thread that has to share a processor falls behind.
unsigned ProcessorsFree();

}  // namespace quelmar
