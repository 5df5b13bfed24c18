#pragma once
// The persisted settings (the ten of old, then the save type, the language of the interface
// and whether captures ask for elements without a window of their own): where each lives in
// the profile, its default, and loading and saving them through a profile store in one fixed
// order. The registry adapter only has to implement ProfileStore.

#include <array>
#include <cstdint>

#include "geometry/Rect.h"

struct Settings {
  Rect m_rcMainWnd;            // main frame, screen pixels; width and height are stored
  Point m_ptSelDlg;            // top-left corner of the selection-frame window
  int32_t m_nSplitterPos = 0;  // width of the tree pane
  uint32_t m_dwDispBits = 0;   // bit 0: the selection-frame window is shown
  uint32_t m_dwOptions = 0;    // bit 0: captures leave the mouse cursor out
  uint32_t m_crBkColor = 0;    // background of the picture view, a COLORREF
  uint32_t m_dwSaveType = 0;   // the file type last chosen in the save dialog (PictureFileType)
  uint32_t m_nLanguage = 0;    // language of the interface, a UiLanguageChoice (app/UiLanguage.h)
  uint32_t m_bAccessible = 1;  // not 0: captures list the elements accessible objects describe
  friend bool operator==(const Settings&, const Settings&) = default;
};

inline constexpr uint32_t kDispBitRectSelVisible = 1u << 0;
inline constexpr uint32_t kOptionNoCursor = 1u << 0;

// One value of the profile.
struct SettingRecord {
  const char* section;
  const char* name;
  int32_t defaultValue;
};

// The records in the order they are read and written.
const std::array<SettingRecord, 13>& SettingRecords();

class ProfileStore {
 public:
  virtual ~ProfileStore() = default;
  // The stored value, or `defaultValue` when there is none or it cannot be read.
  virtual int32_t GetInt(const char* section, const char* name, int32_t defaultValue) = 0;
  // False when the value could not be written.
  virtual bool SetInt(const char* section, const char* name, int32_t value) = 0;
};

// Reads every record in order, each with its default. The frame's right and bottom edges
// are its left and top plus the stored width and height.
Settings LoadSettings(ProfileStore& store);

// Writes every record in order; the frame's width and height are derived from its edges.
// Write failures are ignored: nothing can be done about them at exit.
void SaveSettings(const Settings& settings, ProfileStore& store);
