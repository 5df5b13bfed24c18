#pragma once
// Another program's window as a shot needs it: in front of the others, and done with what it
// was asked to do.

#include <windows.h>

#include <cstdint>

// Raises `window` to the top of the z-order; with `activate` it also becomes the foreground
// window (the title bar drawn active). False when the system refused: the window is gone or
// minimised, or another program keeps the foreground.
bool BringToFront(HWND window, bool activate);

// Waits until the thread of `window` has handled what is queued for it: `rounds` round trips of
// a message that does nothing, each answered only once the thread reads its queue again, then
// the process waiting for input. Every input event and every message it causes costs the
// thread one more trip to its queue, so a caller that sent N events asks for a little more
// than 2N rounds. False when the time ran out or the window went.
bool WaitUntilIdle(HWND window, uint32_t timeoutMilliseconds, int rounds = 4);

// The milliseconds left until `deadline` (a GetTickCount value), 0 once it has passed.
uint32_t RemainingUntil(DWORD deadline);
