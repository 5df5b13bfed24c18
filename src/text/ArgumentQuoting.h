#pragma once
// A program's command line from its arguments, quoted so that the program reads back exactly
// those arguments (the rules CommandLineToArgvW and the C runtime apply): no shell ever sees
// them, so no character in an argument can run anything else.

#include <span>
#include <string>
#include <string_view>

// `argument` as one word of a command line: unchanged when it needs no quotes, else in quotes
// with the backslashes before a quote (and before the closing quote) doubled.
std::u16string QuoteArgument(std::u16string_view argument);

// The program's path, then each argument, each quoted as it needs, joined by spaces.
std::u16string BuildCommandLine(std::u16string_view program,
                                std::span<const std::u16string> arguments);
