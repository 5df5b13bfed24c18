#pragma once
// File-type filters are written as one readable text, "description|patterns|...|", and handed
// to the system's file dialogs, which want every part ended by a NUL and the list ended by one
// more.

#include <string>
#include <string_view>

// Every '|' becomes a NUL. "(*.ico)|*.ico||" gives "(*.ico)\0*.ico\0\0".
std::u16string FileDialogFilter(std::u16string_view barSeparated);
