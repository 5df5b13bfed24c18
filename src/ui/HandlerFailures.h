#pragma once
// What the message entry points caught. Exceptions never unwind through the system's window
// procedures, so each entry point catches everything; this records it where a developer and
// the tests can see it: a line on the debugger's output and a count. In the window program the
// user is told as well: the command did not finish, so whatever it should have changed is as
// it was.

#include <windows.h>

// Records the exception being handled (call only inside a catch block): the kind of entry
// point, the message, and the exception's text when it has one. With notices on, the user is
// then told in the program's message box, owned by `window`'s top-level window: for every
// command that fails, once for any other message (a paint that fails fails again behind the
// box, and again after it), and never while a notice is already showing.
void RecordHandlerFailure(const char* entryPoint, UINT message, HWND window) noexcept;

// How many failures were recorded since the program started.
long HandlerFailureCount() noexcept;

// Whether failures are told to the user: the window program turns notices on; a run without a
// window (the command line, a test) keeps them off, so nothing ever waits for an answer.
void SetHandlerFailureNotices(bool on) noexcept;
bool HandlerFailureNoticesOn() noexcept;
