#pragma once
// What the message entry points caught. Exceptions never unwind through the system's window
// procedures, so each entry point catches everything; this records it where a developer and
// the tests can see it: a line on the debugger's output and a count.

#include <windows.h>

// Records the exception being handled (call only inside a catch block): the kind of entry
// point, the message, and the exception's text when it has one.
void RecordHandlerFailure(const char* entryPoint, UINT message) noexcept;

// How many failures were recorded since the program started.
long HandlerFailureCount() noexcept;
