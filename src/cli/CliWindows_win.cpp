#include "cli/CliWindows.h"

#include "capture/LiveWindowSource.h"
#include "cli/CliRun.h"
#include "cli/CliSteps.h"
#include "cli/CommandLine.h"
#include "cli/Listing.h"
#include "text/MarkupText.h"
#include "resource.h"

int FindCaptureWindow(const std::u16string& selector, CliOutput& output, HWND& target) {
  const std::optional<WindowSelector> parsed = ParseWindowSelector(selector);
  if (!parsed) {
    output.Err(
        Utf8FromUtf16(FillMessage(LoadResourceText(IDS_CLI_BAD_VALUE), u"--window", selector)) +
        "\n");
    output.Err(Utf8FromUtf16(UsageText()));
    return kCliUsage;
  }
  const std::vector<WindowFacts> windows = ListCaptureWindows();
  const std::vector<size_t> matches = MatchWindows(*parsed, windows);
  if (matches.size() == 1) {
    target = HwndOf(windows[matches.front()].window);
    return kCliDone;
  }
  const int id = matches.empty() ? IDS_CLI_NO_WINDOW : IDS_CLI_SEVERAL_WINDOWS;
  output.Err(Utf8FromUtf16(FillMessage(LoadResourceText(id), selector)) + "\n");
  std::vector<WindowFacts> listed;
  for (size_t i : matches) listed.push_back(windows[i]);
  output.Err(WindowListText(listed));
  return kCliNotFound;
}
