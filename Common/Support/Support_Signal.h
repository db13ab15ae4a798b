// Support_Signal.h: the signals that end a program from outside (SIGINT from Ctrl+C,
// SIGTERM, SIGHUP at a logout), caught so that the program ends as it does when closed:
// its handler only notes the signal and wakes whoever waits on the descriptor; the
// program's own loop does the rest.
#pragma once

namespace common {

// Catches the three signals from now on, save those ignored when it is called, which stay
// ignored (a program started under nohup keeps running when its terminal goes). Each of
// them is caught once: after the first, any of them ends the program at once, as a program
// stuck on its way out should end. A second call without SIGNAL_END in between does nothing.
void SIGNAL_START();
// Puts back what the signals did before and forgets the one caught.
void SIGNAL_END();
// The signal caught first, 0 while none was.
int SIGNAL_CAUGHT();
// A descriptor that turns readable once a signal is caught, for an event loop to wait on;
// -1 before SIGNAL_START.
int SIGNAL_DESCRIPTOR();
// The exit status of a program that a signal ended: 128 and its number (130 after SIGINT,
// 143 after SIGTERM), as shells give it.
int SIGNAL_EXITSTATUS(int signal);

}  // namespace common
