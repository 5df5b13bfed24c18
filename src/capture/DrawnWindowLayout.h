#pragma once
// The window of the element tests: one window that draws its own tabs, buttons, check box and
// list, and describes them through an accessible object of its own (DrawnWindowMain_win.cpp,
// a program of its own). The tests compare what a capture records with this table.

#include <cstdint>

// Client size of the drawn window; it has a one-pixel border and no caption.
inline constexpr int kDrawnWidth = 420;
inline constexpr int kDrawnHeight = 300;
// With the option that fills the list with many items, the window is larger.
inline constexpr int kDrawnManyWidth = 840;
inline constexpr int kDrawnManyHeight = 620;

inline constexpr wchar_t kDrawnClass[] = L"ZephicDrawnWindow";

struct DrawnElement {
  int parent;  // index in kDrawnElements; -1 for the window's own children
  uint32_t role;
  const wchar_t* name;
  int left, top, right, bottom;  // client coordinates
  uint32_t state;
};

// Accessible roles and states as the system numbers them.
inline constexpr uint32_t kDrawnRolePageTabList = 0x3C;
inline constexpr uint32_t kDrawnRolePageTab = 0x25;
inline constexpr uint32_t kDrawnRolePushButton = 0x2B;
inline constexpr uint32_t kDrawnRoleCheckButton = 0x2C;
inline constexpr uint32_t kDrawnRoleList = 0x21;
inline constexpr uint32_t kDrawnRoleListItem = 0x22;
inline constexpr uint32_t kDrawnUnavailable = 0x1;
inline constexpr uint32_t kDrawnSelected = 0x2;
inline constexpr uint32_t kDrawnFocused = 0x4;
inline constexpr uint32_t kDrawnChecked = 0x10;
inline constexpr uint32_t kDrawnInvisible = 0x8000;

inline constexpr DrawnElement kDrawnElements[] = {
    {-1, kDrawnRolePageTabList, L"", 10, 10, 210, 34, 0},
    {0, kDrawnRolePageTab, L"General", 10, 10, 80, 34, kDrawnSelected},
    {0, kDrawnRolePageTab, L"Advanced", 80, 10, 160, 34, 0},
    {-1, kDrawnRolePushButton, L"Save", 10, 50, 90, 76, kDrawnUnavailable},
    {-1, kDrawnRolePushButton, L"Open", 100, 50, 180, 76, kDrawnFocused},
    {-1, kDrawnRoleCheckButton, L"Wrap", 190, 50, 270, 76, kDrawnChecked},
    {-1, kDrawnRoleList, L"Files", 10, 90, 210, 190, 0},
    {6, kDrawnRoleListItem, L"a.txt", 12, 92, 208, 110, kDrawnSelected},
    {6, kDrawnRoleListItem, L"b.txt", 12, 110, 208, 128, 0},
    {6, kDrawnRoleListItem, L"b.txt", 12, 128, 208, 146, 0},
    // Left out: invisible, and wholly outside the window.
    {-1, kDrawnRolePushButton, L"Hidden", 300, 10, 380, 36, kDrawnInvisible},
    {-1, kDrawnRolePushButton, L"Outside", -60, -60, -20, -30, 0},
};
inline constexpr int kDrawnElementCount = sizeof(kDrawnElements) / sizeof(kDrawnElements[0]);
// The index of the list, whose items the option for many items replaces.
inline constexpr int kDrawnList = 6;

// The real child window among the drawn controls: a button, also one of the accessible
// object's children.
inline constexpr int kDrawnButtonLeft = 300, kDrawnButtonTop = 250;
inline constexpr int kDrawnButtonWidth = 80, kDrawnButtonHeight = 30;

// The items of the option for many items: cells of this size filling the list from the left,
// in columns of kDrawnManyRows.
inline constexpr int kDrawnManyCellWidth = 20, kDrawnManyCellHeight = 10;
inline constexpr int kDrawnManyRows = 50;
