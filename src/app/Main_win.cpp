#include <windows.h>

#include "app/App.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  CZEPHICApp app;
  if (!app.InitInstance()) return app.ExitInstance(0);
  return app.ExitInstance(app.Run());
}
