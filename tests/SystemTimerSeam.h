#pragma once

// The test programs that link tests/SystemTimerSeam.cpp bring their own
// platform timers for TUtilityWindow (toolkit/SystemTimer.h): real Qt
// timers, watched from here, which can also be made to run out.
namespace SystemTimerSeam {

// Clears the counts and gives timers again.
void reset();
// While set, every timer asked for fails as if the system had none left.
void setExhausted(bool exhausted);

// Timers started and stopped since the last reset.
int starts();
int stops();
// Timers started and not yet stopped.
int running();
// Timer events delivered to the receivers of the seam's timers since the
// last reset.
int ticks();

} // namespace SystemTimerSeam
