#include "app/Settings.h"

#include "geometry/Truncation.h"

namespace {

enum RecordIndex {
  kMainLeft,
  kMainTop,
  kMainWidth,
  kMainHeight,
  kSelLeft,
  kSelTop,
  kSplitterPos,
  kDispBits,
  kOptions,
  kBkColor,
  kSaveType,
  kLanguage,
  kAccessible,
};

constexpr std::array<SettingRecord, 13> kRecords{{
    {"Window", "MainLeft", 0},
    {"Window", "MainTop", 0},
    {"Window", "MainWidth", 640},
    {"Window", "MainHeight", 480},
    {"Window", "SelLeft", 0},
    {"Window", "SelTop", 0},
    {"Window", "SplitterPos", 100},
    {"Window", "DispBits1", 1},
    {"Option", "OptionDW1", 0},
    {"Option", "BkColor", 0xFFFFFF},
    {"Option", "SaveType", 0},
    {"Option", "Language", 0},
    {"Option", "Accessible", 1},
}};

// Values are stored as 32-bit words; the flags and the colour keep their bits either way.
int32_t AsStored(uint32_t bits) {
  // 0x80000001 is stored as -2147483647, and AsBits turns that back into the same word.
  return static_cast<int32_t>(bits);
}
uint32_t AsBits(int32_t stored) {
  return static_cast<uint32_t>(stored);
}

}  // namespace

const std::array<SettingRecord, 13>& SettingRecords() {
  return kRecords;
}

Settings LoadSettings(ProfileStore& store) {
  int32_t values[kRecords.size()];
  for (size_t i = 0; i < kRecords.size(); ++i) {
    values[i] = store.GetInt(kRecords[i].section, kRecords[i].name, kRecords[i].defaultValue);
  }
  Settings s;
  // Hand-edited values may be anything; an edge beyond the 32-bit range sticks at its end
  // (the placement then finds the frame off the screen) instead of wrapping round.
  s.m_rcMainWnd.left = values[kMainLeft];
  s.m_rcMainWnd.top = values[kMainTop];
  s.m_rcMainWnd.right = ClampToInt32(int64_t{values[kMainLeft]} + values[kMainWidth]);
  s.m_rcMainWnd.bottom = ClampToInt32(int64_t{values[kMainTop]} + values[kMainHeight]);
  s.m_ptSelDlg = Point{values[kSelLeft], values[kSelTop]};
  s.m_nSplitterPos = values[kSplitterPos];
  s.m_dwDispBits = AsBits(values[kDispBits]);
  s.m_dwOptions = AsBits(values[kOptions]);
  s.m_crBkColor = AsBits(values[kBkColor]);
  s.m_dwSaveType = AsBits(values[kSaveType]);
  s.m_nLanguage = AsBits(values[kLanguage]);
  s.m_bAccessible = AsBits(values[kAccessible]);
  return s;
}

void SaveSettings(const Settings& s, ProfileStore& store) {
  const int32_t values[kRecords.size()] = {
      s.m_rcMainWnd.left,
      s.m_rcMainWnd.top,
      ClampToInt32(s.m_rcMainWnd.Width()),
      ClampToInt32(s.m_rcMainWnd.Height()),
      s.m_ptSelDlg.x,
      s.m_ptSelDlg.y,
      s.m_nSplitterPos,
      AsStored(s.m_dwDispBits),
      AsStored(s.m_dwOptions),
      AsStored(s.m_crBkColor),
      AsStored(s.m_dwSaveType),
      AsStored(s.m_nLanguage),
      AsStored(s.m_bAccessible),
  };
  for (size_t i = 0; i < kRecords.size(); ++i) {
    store.SetInt(kRecords[i].section, kRecords[i].name, values[i]);
  }
}
