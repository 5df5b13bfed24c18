#include <windows.h>

#include "app/App.h"
#include "ui/ResourceLanguage.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  CZEPHICApp app;
  // The language is fixed for the run before the first window or text is made.
  app.ReadSettings();
  SetResourceLanguage(app.ChosenLanguageId());
  if (!app.InitInstance()) return app.ExitInstance(0);
  return app.ExitInstance(app.Run());
}
