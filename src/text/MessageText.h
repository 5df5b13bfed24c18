#pragma once
// Filling the program's message templates, and captions as a user reads them.

#include <string>
#include <string_view>

// `text` with %1 and %2 replaced by the arguments; "%%" gives one percent sign. Other
// sequences stay as they are. Arguments are inserted as they are, never read as templates.
std::u16string FillMessage(std::u16string_view text, std::u16string_view first,
                           std::u16string_view second = {});

// A control's caption as the user sees it on screen: the access-key markers taken out ("&File"
// reads "File", "&&" reads "&"). A control that shows its ampersands as they are cannot be told
// from the caption alone; the rule of buttons, labels and menus is the one users meet most.
std::u16string WithoutAccessKeys(std::u16string_view caption);
