#pragma once
// The help the help command opens. The help file of old is the program's path with the
// extension ".HLP"; where the system cannot show it, the user guide beside the program opens,
// in the language the program speaks: zephic-guide.html in Japanese, zephic-guide-en.html in
// English. Paths are UTF-16, as the platform hands over the program's own path.

#include <string>
#include <vector>

#include "app/UiLanguage.h"

// The help file of the program at `programPath`: the path with its extension (a dot after the
// last backslash) replaced by ".HLP", or with ".HLP" appended when the name has none.
std::u16string HelpFilePath(const std::u16string& programPath);

// The guides to open for the program at `programPath`, the first that exists wins: the guide
// in `language`, then the Japanese one, which every installation has. They lie in the program's
// folder ("." when the path names no folder).
std::vector<std::u16string> GuidePaths(const std::u16string& programPath, UiLanguage language);
