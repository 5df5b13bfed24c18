#pragma once
// An owner-drawn push button that shows one image of an image list centred on a plain raised
// face, for the arrow buttons of the selection-frame window. It is drawn off-screen and copied
// in one piece, so pressing it never flickers. It has no look of its own for the disabled or
// focused state: the arrows are never disabled, and a focus rectangle would cover the arrow.

#include <windows.h>

#include <commctrl.h>

#include "ui/SubclassedControl.h"

class CImageButton : public SubclassedControl {
 public:
  // Shows image `index` of `list`. The list stays its owner's and must outlive its use here;
  // the button forgets it when its window is destroyed. An image the list cannot describe is
  // taken as 0 x 0.
  void SetImageList(HIMAGELIST list, int index);

  void DrawItem(const DRAWITEMSTRUCT& item) override;

 protected:
  // A quick second click must count as another click, not as a double click (which an
  // owner-drawn button reports as BN_DOUBLECLICKED instead of BN_CLICKED). The double-click
  // style lives in the window class, so this changes every button of the process.
  void OnSubclassed() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HIMAGELIST m_pImageList = nullptr;
  int m_nImage = 0;
  int m_cxImage = 0;
  int m_cyImage = 0;
};
