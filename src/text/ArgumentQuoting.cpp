#include "text/ArgumentQuoting.h"

std::u16string QuoteArgument(std::u16string_view argument) {
  if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string_view::npos) {
    return std::u16string(argument);
  }
  std::u16string quoted = u"\"";
  size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless a quote follows them.
    quoted.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, u'\\');
  quoted += u'"';
  return quoted;
}

std::u16string BuildCommandLine(std::u16string_view program,
                                std::span<const std::u16string> arguments) {
  // The program's own name is read up to its closing quote, without backslash rules: a path
  // never holds a quote, so plain quotes suffice.
  std::u16string line;
  line.reserve(program.size() + 2);
  line += u'"';
  line.append(program);
  line += u'"';
  for (const std::u16string& argument : arguments) {
    line += u' ';
    line.append(QuoteArgument(argument));
  }
  return line;
}
