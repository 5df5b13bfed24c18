/*
 * Runs the application object's settings through a scratch registry key: values are put in the key
 * or left out, ReadSettings loads them into settings() and the two globals, and WriteSettings puts
 * them back as DWORDs under the sections Window and Option. The main window is held as a rectangle
 * with edges but stored as left, top, width and height, so the expected numbers differ between the
 * two forms. g_dwOptions and g_crBkColor outlive an application object, so tests that depend on a
 * fresh load overwrite them first.
 */
#include "app/App.h"

#include <gtest/gtest.h>

#include "app/Globals.h"
#include "app/ScratchRegistryKey.h"

namespace {

// One expected registry value. Signed settings travel as their 32-bit pattern, so -8 is listed as
// static_cast<DWORD>(-8), which is 0xFFFFFFF8.
struct StoredValue {
  const wchar_t* section;
  const wchar_t* name;
  DWORD value;
};

void ExpectStored(const ScratchRegistryKey& scratch, const std::vector<StoredValue>& values) {
  for (const StoredValue& v : values) {
    // Narrows the name one character at a time for the failure message, which works because the
    // names listed here are plain ASCII.
    SCOPED_TRACE(std::string(v.name, v.name + wcslen(v.name)));
    const auto stored = scratch.Read(v.section, v.name);
    EXPECT_TRUE(stored.exists);
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(stored.bytes, ScratchRegistryKey::DwordBytes(v.value));
  }
}

}  // namespace

TEST(AppSettings, FirstStartTakesTheDefaultsAndWritesAllTenAtExit) {
  ScratchRegistryKey scratch;
  // Marker values unlike the defaults: if ReadSettings left the globals alone, the checks for 0
  // and 0xFFFFFF below would fail.
  g_dwOptions = 0xDEAD;
  g_crBkColor = 0xBEEF;
  CZEPHICApp app(SettingsKey{scratch.root(), scratch.path()});
  app.ReadSettings();
  EXPECT_EQ(app.settings().m_rcMainWnd, (Rect{0, 0, 640, 480}));
  EXPECT_EQ(app.settings().m_ptSelDlg, (Point{0, 0}));
  EXPECT_EQ(app.settings().m_nSplitterPos, 100);
  EXPECT_EQ(app.settings().m_dwDispBits, 1u);
  EXPECT_EQ(g_dwOptions, 0u);
  EXPECT_EQ(g_crBkColor, 0xFFFFFFu);

  app.WriteSettings();
  // SaveType and Language are checked only here, through what is written, as no member or global
  // is compared for them above.
  ExpectStored(scratch, {{L"Window", L"MainLeft", 0},
                         {L"Window", L"MainTop", 0},
                         {L"Window", L"MainWidth", 640},
                         {L"Window", L"MainHeight", 480},
                         {L"Window", L"SelLeft", 0},
                         {L"Window", L"SelTop", 0},
                         {L"Window", L"SplitterPos", 100},
                         {L"Window", L"DispBits1", 1},
                         {L"Option", L"OptionDW1", 0},
                         {L"Option", L"BkColor", 0xFFFFFF},
                         {L"Option", L"SaveType", 0},
                         {L"Option", L"Language", 0}});
}

// Stored values come back into the members and globals, and a run that changes nothing
// writes back exactly what it read: flag bits the program does not use included.
TEST(AppSettings, StoredValuesComeBackAndUnusedFlagBitsSurvive) {
  // The rectangle expected below comes from adding sizes to positions: right is -8 + 1000 = 992
  // and bottom is 20 + 700 = 720. Writing must undo this to give back a width of 1000 and a height
  // of 700.
  const std::vector<StoredValue> stored{{L"Window", L"MainLeft", static_cast<DWORD>(-8)},
                                        {L"Window", L"MainTop", 20},
                                        {L"Window", L"MainWidth", 1000},
                                        {L"Window", L"MainHeight", 700},
                                        {L"Window", L"SelLeft", 300},
                                        {L"Window", L"SelTop", 400},
                                        {L"Window", L"SplitterPos", 250},
                                        {L"Window", L"DispBits1", 0x80000006},
                                        {L"Option", L"OptionDW1", 0xFFFFFFFF},
                                        {L"Option", L"BkColor", 0x00336699},
                                        {L"Option", L"SaveType", 1}};
  ScratchRegistryKey scratch;
  for (const StoredValue& v : stored) scratch.StoreDword(v.section, v.name, v.value);

  {
    CZEPHICApp app(SettingsKey{scratch.root(), scratch.path()});
    app.ReadSettings();
    EXPECT_EQ(app.settings().m_rcMainWnd, (Rect{-8, 20, 992, 720}));
    EXPECT_EQ(app.settings().m_ptSelDlg, (Point{300, 400}));
    EXPECT_EQ(app.settings().m_nSplitterPos, 250);
    EXPECT_EQ(app.settings().m_dwDispBits, 0x80000006u);
    EXPECT_EQ(g_dwOptions, 0xFFFFFFFFu);
    EXPECT_EQ(g_crBkColor, 0x00336699u);
  }
  // The values are written afresh, not left standing: remove them between reading and writing.
  CZEPHICApp app(SettingsKey{scratch.root(), scratch.path()});
  app.ReadSettings();
  // After this, whatever ExpectStored finds must have come from WriteSettings, which also has to
  // create the section keys again.
  RegDeleteTreeW(scratch.root(), scratch.path().c_str());
  app.WriteSettings();
  ExpectStored(scratch, stored);
}

TEST(AppSettings, ChangedSettingsReachTheNextRun) {
  ScratchRegistryKey scratch;
  {
    CZEPHICApp app(SettingsKey{scratch.root(), scratch.path()});
    app.ReadSettings();
    app.settings().m_rcMainWnd = Rect{100, 50, 900, 650};
    // A negative coordinate has to survive being stored as an unsigned DWORD and read back as
    // signed.
    app.settings().m_ptSelDlg = Point{-20, 30};
    app.settings().m_nSplitterPos = 180;
    // Zero differs from the default of 1, so a stored 0 must not be mistaken for a missing value.
    app.settings().m_dwDispBits = 0;
    g_dwOptions = 3;
    g_crBkColor = 0x0000FF;
    app.WriteSettings();
  }
  // Clears what the first run left in the globals, so the 3 and 0x0000FF expected below can only
  // come from the registry.
  g_dwOptions = 0;
  g_crBkColor = 0;
  CZEPHICApp next(SettingsKey{scratch.root(), scratch.path()});
  next.ReadSettings();
  EXPECT_EQ(next.settings().m_rcMainWnd, (Rect{100, 50, 900, 650}));
  EXPECT_EQ(next.settings().m_ptSelDlg, (Point{-20, 30}));
  EXPECT_EQ(next.settings().m_nSplitterPos, 180);
  EXPECT_EQ(next.settings().m_dwDispBits, 0u);
  EXPECT_EQ(g_dwOptions, 3u);
  EXPECT_EQ(g_crBkColor, 0x0000FFu);
}

TEST(AppSettings, ValuesOfTheWrongSizeReadAsTheirDefaults) {
  ScratchRegistryKey scratch;
  // Eight bytes where four are expected. Taking just the low four would give 50, so the expected
  // 100 shows that the value is rejected whole.
  scratch.Store(L"Window", L"SplitterPos", REG_QWORD, {50, 0, 0, 0, 0, 0, 0, 0});
  scratch.Store(L"Option", L"BkColor", REG_BINARY, {1, 2, 3, 4, 5, 6});
  // The size decides and not the type: four binary bytes are accepted and read with the low byte
  // first, 0x0320 = 800. MainLeft is not stored and defaults to 0, so the right edge is 800 too.
  scratch.Store(L"Window", L"MainWidth", REG_BINARY, {0x20, 0x03, 0, 0});  // fits: 800
  CZEPHICApp app(SettingsKey{scratch.root(), scratch.path()});
  app.ReadSettings();
  EXPECT_EQ(app.settings().m_nSplitterPos, 100);
  EXPECT_EQ(g_crBkColor, 0xFFFFFFu);
  EXPECT_EQ(app.settings().m_rcMainWnd.right, 800);
}

TEST(AppSettings, CurrentNamesTheLiveApplicationObject) {
  ScratchRegistryKey scratch;
  {
    CZEPHICApp app(SettingsKey{scratch.root(), scratch.path()});
    EXPECT_EQ(CZEPHICApp::Current(), &app);
  }
  // The destructor must clear the pointer, or Current would go on naming a dead object.
  EXPECT_EQ(CZEPHICApp::Current(), nullptr);
}
