#pragma once
// The system's default beep. Every beep of the program goes through here, so
// that it can be counted.
namespace quelmar {

void DefaultBeep();

// For tests only: how many times DefaultBeep has sounded in this run.
int BeepCount();

}  // namespace quelmar
