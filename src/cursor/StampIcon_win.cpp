#include "cursor/StampIcon.h"

#include "ui/DeviceContext.h"

bool StampIcon(HDC refDC, HBITMAP picture, HICON icon, int x, int y) {
  if (refDC == nullptr || picture == nullptr || icon == nullptr) return false;
  MemoryDc memoryDC(CreateCompatibleDC(refDC));
  if (!memoryDC) return false;
  SelectGuard select(memoryDC.get(), picture);
  if (!select.ok()) return false;
  // DrawIcon draws at the platform's icon size; centring by that size keeps the pressed pixel
  // under the image's centre where icons are not 32 pixels.
  const int left = x - GetSystemMetrics(SM_CXICON) / 2;
  const int top = y - GetSystemMetrics(SM_CYICON) / 2;
  return DrawIcon(memoryDC.get(), left, top, icon) != FALSE;
}
