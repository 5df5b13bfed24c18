/*
 * Fills the HTML control map's words from the program's string resources.
 */
#include "capture/ControlMapLabels.h"
#include "resource.h"
#include "ui/ResourceLanguage.h"

namespace {

std::u16string Text(UINT id) {
  const std::wstring text = LoadResString(id);
  return std::u16string(text.begin(), text.end());
}

}  // namespace

ControlMapHtmlLabels LoadControlMapLabels() {
  // Aggregate initialisation is positional, so the strings must stand in the order the struct
  // declares its fields.
  return ControlMapHtmlLabels{
      Text(IDS_MAP_TITLE), Text(IDS_MAP_CONTROL_TITLE), Text(IDS_MAP_INDEX),  Text(IDS_MAP_PARENT),
      Text(IDS_MAP_KIND),  Text(IDS_MAP_CAPTION),       Text(IDS_MAP_CLASS),  Text(IDS_MAP_X),
      Text(IDS_MAP_Y),     Text(IDS_MAP_WIDTH),         Text(IDS_MAP_HEIGHT), Text(IDS_MAP_PATH)};
}
