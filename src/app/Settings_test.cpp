#include "app/Settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Call {
  std::string section;
  std::string name;
  int32_t value;  // the default of a read, the value of a write
  friend bool operator==(const Call&, const Call&) = default;
};

// Lets gtest print a mismatching call as Window/MainLeft=0 instead of raw bytes; it must stay in
// the namespace of Call to be found.
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << c.section << "/" << c.name << "=" << c.value;
}

// Keeps values in memory and logs every call in order.
class FakeStore : public ProfileStore {
 public:
  // Keyed by "section/name" as Key builds it, which is the form the tests use when they fill the
  // map directly.
  std::map<std::string, int32_t> values;
  std::vector<Call> reads;
  std::vector<Call> writes;
  bool failWrites = false;

  int32_t GetInt(const char* section, const char* name, int32_t defaultValue) override {
    // The log takes the default that was asked for, even when a stored value is returned instead.
    reads.push_back({section, name, defaultValue});
    const auto it = values.find(Key(section, name));
    return it == values.end() ? defaultValue : it->second;
  }
  bool SetInt(const char* section, const char* name, int32_t value) override {
    // Logged before the failure check, so refused writes can still be compared although the map
    // stays as it was.
    writes.push_back({section, name, value});
    if (failWrites) return false;
    values[Key(section, name)] = value;
    return true;
  }

 private:
  static std::string Key(const char* section, const char* name) {
    return std::string(section) + "/" + name;
  }
};

}  // namespace

TEST(Settings, FirstStartReadsEveryValueInOrderWithItsDefault) {
  FakeStore store;
  const Settings s = LoadSettings(store);
  const std::vector<Call> expected{
      {"Window", "MainLeft", 0},       {"Window", "MainTop", 0},   {"Window", "MainWidth", 640},
      {"Window", "MainHeight", 480},   {"Window", "SelLeft", 0},   {"Window", "SelTop", 0},
      {"Window", "SplitterPos", 100},  {"Window", "DispBits1", 1}, {"Option", "OptionDW1", 0},
      {"Option", "BkColor", 0xFFFFFF}, {"Option", "SaveType", 0},
      {"Option", "Language", 0},       {"Option", "Accessible", 1}};
  EXPECT_EQ(store.reads, expected);
  EXPECT_EQ(s.m_rcMainWnd, (Rect{0, 0, 640, 480}));
  EXPECT_EQ(s.m_ptSelDlg, (Point{0, 0}));
  EXPECT_EQ(s.m_nSplitterPos, 100);
  EXPECT_EQ(s.m_dwDispBits, kDispBitRectSelVisible);
  EXPECT_EQ(s.m_dwOptions, 0u);
  EXPECT_EQ(s.m_crBkColor, 0xFFFFFFu);
  EXPECT_EQ(s.m_dwSaveType, 0u) << "PNG";
  EXPECT_EQ(s.m_bAccessible, 1u) << "elements are asked for until turned off";
}

TEST(Settings, StoredSizeIsAddedToTheStoredCorner) {
  struct Case {
    const char* name;
    int32_t left, top, width, height;
    Rect frame;
  };
  // In the second case -8 + 1936 gives 1928 and -8 + 1056 gives 1048. In the last, both sums leave
  // the 32-bit range, one at each end, and must stop at INT32_MAX and INT32_MIN.
  const Case cases[] = {
      {"ordinary", 10, 20, 300, 200, {10, 20, 310, 220}},
      {"maximised frame", -8, -8, 1936, 1056, {-8, -8, 1928, 1048}},
      {"edited beyond the integer range",
       INT32_MAX - 10,
       INT32_MIN + 5,
       100,
       -100,
       {INT32_MAX - 10, INT32_MIN + 5, INT32_MAX, INT32_MIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeStore store;
    store.values = {{"Window/MainLeft", c.left},
                    {"Window/MainTop", c.top},
                    {"Window/MainWidth", c.width},
                    {"Window/MainHeight", c.height}};
    EXPECT_EQ(LoadSettings(store).m_rcMainWnd, c.frame);
  }
}

// The words carry bits beyond the one named flag of each: 6 has bit 0 clear and two others set,
// and all of them must come through loading.
TEST(Settings, FlagWordsKeepTheBitsTheyWereGiven) {
  FakeStore store;
  store.values = {{"Window/DispBits1", 6}, {"Option/OptionDW1", 3}, {"Option/BkColor", 0x00123456},
                  {"Window/SelLeft", -50}, {"Window/SelTop", 40},   {"Window/SplitterPos", 250}};
  const Settings s = LoadSettings(store);
  EXPECT_EQ(s.m_dwDispBits, 6u);
  EXPECT_EQ(s.m_dwOptions, 3u);
  EXPECT_EQ(s.m_crBkColor, 0x00123456u);
  EXPECT_EQ(s.m_ptSelDlg, (Point{-50, 40}));
  EXPECT_EQ(s.m_nSplitterPos, 250);
}

TEST(Settings, SaveWritesEveryValueInOrderWithTheDerivedSize) {
  Settings s;
  s.m_rcMainWnd = {-8, -8, 1928, 1048};
  s.m_ptSelDlg = {700, 30};
  s.m_nSplitterPos = 180;
  s.m_dwDispBits = 0;
  s.m_dwOptions = 0x80000001u;
  s.m_crBkColor = 0x00C0C0C0;
  s.m_dwSaveType = 1;
  s.m_nLanguage = 2;
  s.m_bAccessible = 0;
  FakeStore store;
  store.failWrites = true;  // a failed write does not stop the others
  SaveSettings(s, store);
  const std::vector<Call> expected{{"Window", "MainLeft", -8},
                                   {"Window", "MainTop", -8},
                                   {"Window", "MainWidth", 1936},
                                   {"Window", "MainHeight", 1056},
                                   {"Window", "SelLeft", 700},
                                   {"Window", "SelTop", 30},
                                   {"Window", "SplitterPos", 180},
                                   {"Window", "DispBits1", 0},
                                   {"Option", "OptionDW1", INT32_MIN + 1},
                                   {"Option", "BkColor", 0x00C0C0C0},
                                   {"Option", "SaveType", 1},
                                   {"Option", "Language", 2},
                                   {"Option", "Accessible", 0}};
  EXPECT_EQ(store.writes, expected);
}

TEST(Settings, WhatIsSavedLoadsBackUnchanged) {
  Settings s;
  s.m_rcMainWnd = {30, 40, 830, 640};
  s.m_ptSelDlg = {-5, 17};
  s.m_nSplitterPos = 123;
  s.m_dwDispBits = 0xFFFFFFFEu;
  s.m_dwOptions = 2;
  s.m_crBkColor = 0x00FF8000;
  s.m_dwSaveType = 1;
  s.m_nLanguage = 1;
  s.m_bAccessible = 0;
  FakeStore store;
  SaveSettings(s, store);
  EXPECT_EQ(LoadSettings(store), s);
}
