#pragma once
// An owner-drawn list box showing an icon and a text per item, with a fixed item height that
// fits the system's standard icon. The list box must be LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
// its parent passes WM_DRAWITEM and WM_MEASUREITEM on to this object.

#include <windows.h>

#include <string_view>
#include <vector>

#include "ui/SubclassedControl.h"

class CIconListBox : public SubclassedControl {
 public:
  CIconListBox() = default;
  ~CIconListBox() override;

  // Appends an item; `icon` may be null (no icon is drawn). Returns the item's index, or -1
  // when the list box refuses the item.
  int AddIconItem(std::wstring_view text, HICON icon);

  // Whether the icons are destroyed with the list box window. On by default; off for icons
  // that belong to someone else (other programs' windows).
  void SetOwnsIcons(bool owns) { m_bOwnsIcons = owns; }
  bool OwnsIcons() const { return m_bOwnsIcons; }

  void MeasureItem(MEASUREITEMSTRUCT& measure) override;
  void DrawItem(const DRAWITEMSTRUCT& draw) override;

  static constexpr int kMargin = 4;

 protected:
  // The item height is measured when the list box is created, which is before this object can
  // be attached; it is measured again here so the fixed height is the icon's.
  void OnSubclassed() override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void DestroyOwnedIcons();

  int m_nTextHeight = 0;  // height of "W" in the list's font, measured at the first drawing
  int m_cxIcon = 0;
  int m_cyIcon = 0;
  std::vector<HICON> m_aIcons;  // one per item, in item order
  bool m_bOwnsIcons = true;
};
