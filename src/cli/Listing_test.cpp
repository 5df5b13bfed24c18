/*
 * Checks the exact bytes of the window and control listings in both text and JSON, using
 * hand-built data, so no real window is needed. The text cases pin column padding and how line
 * breaks are flattened; the JSON cases pin escaping.
 */
#include "cli/Listing.h"

#include <gtest/gtest.h>

TEST(Listing, WindowLinesCarryTheSelectorsThatPickThem) {
  // The second window starts left of the screen and has a line break and quotes in its title. Its
  // edges -5 and 395 must come out as a width of 400.
  const WindowFacts windows[] = {
      {0x10010, true, u"", u"#32769", 8, Rect{0, 0, 1280, 1024}},
      {0x2004a, false, u"Sample\nwindow \"1\"", u"#32770", 300, Rect{-5, 10, 395, 310}},
  };
  EXPECT_EQ(
      WindowListText(windows),
      "hwnd=0x10010      pid=8      rect=0,0,1280,1024        class=#32769  desktop\n"
      "hwnd=0x2004a      pid=300    rect=-5,10,400,300        class=#32770  Sample window \"1\"\n");
  EXPECT_EQ(
      WindowListJson(windows),
      "{\n  \"windows\": [\n"
      "    {\"hwnd\": \"0x10010\", \"desktop\": true, \"title\": \"\", \"class\": \"#32769\", "
      "\"pid\": 8, \"rect\": {\"x\": 0, \"y\": 0, \"width\": 1280, \"height\": 1024}},\n"
      "    {\"hwnd\": \"0x2004a\", \"desktop\": false, \"title\": \"Sample\\nwindow \\\"1\\\"\", "
      "\"class\": \"#32770\", \"pid\": 300, \"rect\": {\"x\": -5, \"y\": 10, \"width\": 400, "
      "\"height\": 300}}\n  ]\n}\n");
}

TEST(Listing, TreeLinesShowPathsThatCanBeTypedBack) {
  ControlSnapshot s;
  // Each item names its parent by position, or -1 for the root. Item 3 lies inside the group box
  // and has a line break in its text, so its text line falls back to #3.
  s.items = {ControlItem{-1, u"\"Main\":#32770", CTLKIND_DIALOG, 0},
             ControlItem{0, u"\"OK\":Button", CTLKIND_PUSHBUTTON, 1, 1},
             ControlItem{0, u"\"Group\":Button", CTLKIND_GROUPBOX, 2, 1001},
             ControlItem{2, u"\"two\nlines\":Static", CTLKIND_STATIC, 3, -1}};
  s.controlRects = {Rect{0, 0, 300, 200}, Rect{30, 50, 90, 75}, Rect{10, 20, 160, 120},
                    Rect{-4, 30, 40, 50}};
  EXPECT_EQ(ControlTreeText(s),
            "#0     dialog                 0,0,300,200          -            \"Main\":#32770\n"
            "#1     push-button            30,50,60,25          id=1           \"OK\":Button\n"
            "#2     group-box              10,20,150,100        id=1001        \"Group\":Button\n"
            "#3     static                 -4,30,44,20          -                #3\n");
  // JSON can escape the line break, so the full path through the group box survives here.
  const std::string json = ControlTreeJson(s);
  EXPECT_NE(json.find("\"path\": \"\\\"Group\\\":Button/\\\"two\\nlines\\\":Static\""),
            std::string::npos)
      << "JSON keeps the real path";
  EXPECT_NE(json.find("\"rect\": {\"x\": -4, \"y\": 30, \"width\": 44, \"height\": 20}"),
            std::string::npos)
      << "capture coordinates, not clipped";
}
