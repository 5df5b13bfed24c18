/*
 * Pins down the map's numbers and the text its writers give, using small snapshots built in
 * memory. The scope and control tests compare rectangles worked out by hand; the orientation test
 * sends a control's rectangle and a marked pixel through the same steps and expects them to meet.
 * The JSON test compares the whole output, while the HTML tests mostly look for fragments and
 * their order. The URL cases need no snapshot.
 */
#include "capture/ControlMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/DibTestPictures.h"
#include "image/Transform.h"

namespace {

// The picture line and column of the one non-zero pixel of a 24-bit block.
Rect MarkedPixel(const PackedDib& block) {
  DibLayout layout;
  if (!DibLayoutOf(block, layout)) return Rect{};
  for (uint32_t y = 0; y < layout.height; ++y) {
    // MemoryRowOf turns a picture line, counted from the top, into the row in memory, so bottom-up
    // blocks are read the right way.
    const uint8_t* row =
        block.data() + layout.pixelOffset + layout.MemoryRowOf(y) * layout.rowBytes;
    for (int32_t x = 0; x < layout.width; ++x) {
      // Looks at the first of a pixel's three bytes only; a pixel that differs just in the other
      // two would be passed over. The result is a one-pixel rectangle with exclusive right and
      // bottom edges.
      if (row[3 * x] != 0) return Rect{x, int32_t(y), x + 1, int32_t(y) + 1};
    }
  }
  return Rect{};
}

// A failed step is reported through EXPECT_TRUE but does not stop the test; the later pixel
// comparison then runs on whatever out holds.
PackedDib ApplyStep(const PackedDib& block, OrientationStepKind step) {
  PackedDib out;
  switch (step) {
    case OrientationStepKind::kMirror: EXPECT_TRUE(DibMirror(block, out, nullptr)); break;
    case OrientationStepKind::kFlip: EXPECT_TRUE(DibFlip(block, out, nullptr)); break;
    case OrientationStepKind::kRotateClockwise:
      // DibRotate counts angles counter-clockwise, so a clockwise turn is -90.
      EXPECT_TRUE(DibRotate(block, -90, out, nullptr));
      break;
    case OrientationStepKind::kRotateCounterClockwise:
      EXPECT_TRUE(DibRotate(block, 90, out, nullptr));
      break;
    case OrientationStepKind::kRotate180: EXPECT_TRUE(DibRotate(block, 180, out, nullptr)); break;
  }
  return out;
}

// A 300 x 200 capture: the root, a group box (10, 20)-(160, 120) holding a button
// (30, 50)-(90, 75), and a status bar along the bottom.
ControlSnapshot SampleSnapshot() {
  ControlSnapshot s;
  // The captions carry what the writers must cope with: markup characters in the root's, a quote
  // inside the button's, nothing in the status bar's. The fourth value picks the rectangle in
  // controlRects; the fifth, 7 and 1 here, comes out in the identifier paths as id=7 and id=1.
  s.items = {ControlItem{-1, u"\"Sample <&>\":#32770", CTLKIND_DIALOG, 0},
             ControlItem{0, u"\"Group\":Button", CTLKIND_GROUPBOX, 1, 7},
             ControlItem{1, u"\"O\"K\":Button", CTLKIND_PUSHBUTTON, 2, 1},
             ControlItem{0, u"\"\":msctls_statusbar32", CTLKIND_STATUSBAR, 3}};
  s.controlRects = {Rect{0, 0, 300, 200}, Rect{10, 20, 160, 120}, Rect{30, 50, 90, 75},
                    Rect{0, 180, 300, 200}};
  return s;
}

ControlMapHtmlLabels Labels() {
  return ControlMapHtmlLabels{u"Map",   u"%1: %2", u"#", u"parent", u"kind", u"caption",
                              u"class", u"x",      u"y", u"w",      u"h",    u"path"};
}

}  // namespace

TEST(ControlMap, RectanglesFollowTheScope) {
  const ControlSnapshot s = SampleSnapshot();
  // The whole picture keeps every rectangle.
  ControlMap whole = BuildControlMap(s, kIdentityOrientation, Rect{0, 0, 300, 200});
  ASSERT_EQ(whole.entries.size(), 4u);
  EXPECT_EQ(whole.width, 300);
  EXPECT_EQ(whole.entries[2].rect, (Rect{30, 50, 90, 75}));
  EXPECT_EQ(whole.entries[2].caption, u"O\"K");
  EXPECT_EQ(whole.entries[2].className, u"Button");
  EXPECT_EQ(whole.entries[2].depth, 2u);
  EXPECT_EQ(whole.entries[2].parent, 1);

  // Cropped to the group box: the status bar is left out, the others are clipped and moved.
  ControlMap group = BuildControlMap(s, kIdentityOrientation, Rect{10, 20, 160, 120});
  EXPECT_EQ(group.width, 150);
  EXPECT_EQ(group.height, 100);
  ASSERT_EQ(group.entries.size(), 3u);
  EXPECT_EQ(group.entries[0].rect, (Rect{0, 0, 150, 100})) << "the root, clipped";
  EXPECT_EQ(group.entries[1].rect, (Rect{0, 0, 150, 100}));
  // 30 - 10, 50 - 20, 90 - 10 and 75 - 20: only the scope's corner is taken off, as the button
  // lies wholly inside.
  EXPECT_EQ(group.entries[2].rect, (Rect{20, 30, 80, 55}));
  EXPECT_EQ(group.entries[2].index, 2u);

  // A range cutting through the button.
  ControlMap range = BuildControlMap(s, kIdentityOrientation, Rect{60, 60, 200, 190});
  ASSERT_EQ(range.entries.size(), 4u);
  // The button is cut to (60, 60)-(90, 75) and the status bar to (60, 180)-(200, 190); taking 60
  // off each edge gives the two rectangles.
  EXPECT_EQ(range.entries[2].rect, (Rect{0, 0, 30, 15}));
  EXPECT_EQ(range.entries[3].rect, (Rect{0, 120, 140, 130}));
}

TEST(ControlMap, RectanglesTurnAsThePixelsDo) {
  // Each orientation step moves a marked pixel; the control covering exactly that pixel must
  // land on the pixel's new place.
  ControlSnapshot s;
  s.items = {ControlItem{-1, u"\"\":W", CTLKIND_WINDOW, 0},
             ControlItem{0, u"\"\":P", CTLKIND_STATIC, 1}};
  s.controlRects = {Rect{0, 0, 7, 5}, Rect{2, 1, 3, 2}};
  struct Case {
    const char* name;
    std::vector<OrientationStepKind> steps;
    Rect expected;
  };
  // Worked out for pixel (2, 1) of a 7 x 5 picture: mirroring gives x = 7 - 1 - 2 = 4, flipping y
  // = 5 - 1 - 1 = 3. A clockwise turn gives x = 5 - 1 - 1 = 3, y = 2; counter-clockwise x = 1, y =
  // 7 - 1 - 2 = 4. Mirroring the clockwise result, now 5 wide, moves x to 5 - 1 - 3 = 1.
  const Case cases[] = {
      {"mirror", {OrientationStepKind::kMirror}, Rect{4, 1, 5, 2}},
      {"flip", {OrientationStepKind::kFlip}, Rect{2, 3, 3, 4}},
      {"clockwise", {OrientationStepKind::kRotateClockwise}, Rect{3, 2, 4, 3}},
      {"counter-clockwise", {OrientationStepKind::kRotateCounterClockwise}, Rect{1, 4, 2, 5}},
      {"half turn", {OrientationStepKind::kRotate180}, Rect{4, 3, 5, 4}},
      {"clockwise then mirror",
       {OrientationStepKind::kRotateClockwise, OrientationStepKind::kMirror},
       Rect{1, 2, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrientationMapping m = kIdentityOrientation;
    int32_t w = 7;
    int32_t h = 5;
    // A bottom-up 7 x 5 picture, black but for picture pixel (2, 1).
    std::vector<uint8_t> rows(5 * 24, 0);
    rows[(5 - 1 - 1) * 24 + 2 * 3] = 0xFF;
    PackedDib picture = MakeTestDib(7, 5, 24, kBiRgb, rows);
    for (OrientationStepKind step : c.steps) {
      // The step must be described with the size before it is applied, so w and h are swapped only
      // after the composition and only for quarter turns.
      m = ComposeOrientation(m, OrientationStepFor(step, w, h));
      picture = ApplyStep(picture, step);
      if (step == OrientationStepKind::kRotateClockwise ||
          step == OrientationStepKind::kRotateCounterClockwise) {
        std::swap(w, h);
      }
    }
    const ControlMap map = BuildControlMap(s, m, Rect{0, 0, w, h});
    ASSERT_EQ(map.entries.size(), 2u);
    EXPECT_EQ(map.entries[0].rect, (Rect{0, 0, w, h}));
    EXPECT_EQ(map.entries[1].rect, c.expected);
    EXPECT_EQ(MarkedPixel(picture), c.expected) << "where the kernels put the pixel";
  }
}

TEST(ControlMap, JsonIsFixedAndEscaped) {
  // The scope is the group box, so the status bar drops out, and the root, clipped to it, gets the
  // same rectangle as the group.
  const ControlMap map =
      BuildControlMap(SampleSnapshot(), kIdentityOrientation, Rect{10, 20, 160, 120});
  const std::string json = ControlMapJson(map);
  EXPECT_EQ(json,
            "{\n"
            "  \"format\": \"zephic-control-map\",\n"
            "  \"version\": 2,\n"
            "  \"picture\": {\"width\": 150, \"height\": 100},\n"
            "  \"controls\": [\n"
            "    {\"index\": 0, \"parent\": -1, \"depth\": 0, \"path\": \"\", \"ids\": \"\", "
            "\"kind\": \"dialog\", "
            "\"caption\": \"Sample <&>\", \"class\": \"#32770\", "
            "\"rect\": {\"x\": 0, \"y\": 0, \"width\": 150, \"height\": 100}},\n"
            "    {\"index\": 1, \"parent\": 0, \"depth\": 1, \"path\": \"\\\"Group\\\":Button\", "
            "\"ids\": \"id=7\", "
            "\"kind\": \"group-box\", \"caption\": \"Group\", \"class\": \"Button\", "
            "\"rect\": {\"x\": 0, \"y\": 0, \"width\": 150, \"height\": 100}},\n"
            "    {\"index\": 2, \"parent\": 1, \"depth\": 2, "
            "\"path\": \"\\\"Group\\\":Button/\\\"O\\\"K\\\":Button\", "
            "\"ids\": \"id=7/id=1\", \"kind\": \"push-button\", "
            "\"caption\": \"O\\\"K\", \"class\": \"Button\", "
            "\"rect\": {\"x\": 20, \"y\": 30, \"width\": 60, \"height\": 25}}\n"
            "  ]\n"
            "}\n");
  EXPECT_EQ(ControlMapJson(ControlMap{}),
            "{\n  \"format\": \"zephic-control-map\",\n  \"version\": 2,\n"
            "  \"picture\": {\"width\": 0, \"height\": 0},\n  \"controls\": []\n}\n");
}

TEST(ControlMap, HtmlHasOneAreaPerControlInnermostFirst) {
  const ControlMap map =
      BuildControlMap(SampleSnapshot(), kIdentityOrientation, Rect{0, 0, 300, 200});
  const std::string html = ControlMapHtml(map, u"shot & co.png", Labels());
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Sample &lt;&amp;&gt;</title>",
                       0),
            0u);
  EXPECT_NE(html.find("<img src=\"shot &amp; co.png\" width=\"300\" height=\"200\" "
                      "alt=\"Sample &lt;&amp;&gt;\" usemap=\"#controls\">"),
            std::string::npos);
  // The quote in the button's caption must be escaped inside the attributes, or it would end them
  // early.
  const size_t button = html.find(
      "<area shape=\"rect\" coords=\"30,50,90,75\" href=\"#control-2\" "
      "title=\"push-button \xE2\x80\x9CO&quot;K\xE2\x80\x9D\" "
      "alt=\"push-button \xE2\x80\x9CO&quot;K\xE2\x80\x9D\">");
  const size_t group = html.find("coords=\"10,20,160,120\"");
  const size_t root = html.find("coords=\"0,0,300,200\"");
  ASSERT_NE(button, std::string::npos);
  EXPECT_LT(button, group);
  EXPECT_LT(group, root);
  size_t areas = 0;
  for (size_t at = html.find("<area "); at != std::string::npos; at = html.find("<area ", at + 1))
    ++areas;
  EXPECT_EQ(areas, 4u);
  EXPECT_NE(html.find("<tr id=\"control-0\"><td>0</td><td></td><td>dialog</td>"
                      "<td>Sample &lt;&amp;&gt;</td><td>#32770</td>"),
            std::string::npos);
  EXPECT_EQ(html, ControlMapHtml(map, u"shot & co.png", Labels())) << "the same bytes again";
}

TEST(ControlMap, HtmlShowsEachControlAsAnOutlinedLinkOverThePicture) {
  ControlSnapshot s = SampleSnapshot();
  // One '&' marks the access key and the doubled one is a literal '&', so the shown caption is
  // "Save & close" while the path keeps both forms.
  s.items[2].text = u"\"&Save && close\":Button";
  s.items.push_back(ControlItem{0, u"\"a&b\":Edit", CTLKIND_EDIT, 4});
  s.controlRects.push_back(Rect{200, 20, 280, 40});
  const ControlMap map = BuildControlMap(s, kIdentityOrientation, Rect{0, 0, 300, 200});
  const std::string html = ControlMapHtml(map, u"shot.png", Labels());
  // One link per control, outer before inner so that the inner one lies on top.
  std::vector<size_t> links;
  for (size_t at = html.find("<a href=\"#control-"); at != std::string::npos;
       at = html.find("<a href=\"#control-", at + 1)) {
    links.push_back(at);
  }
  ASSERT_EQ(links.size(), map.entries.size());
  // The closing quote in the search text keeps control-1 from matching control-10 and the like.
  // The first hits are the links, as they are written before the areas and rows.
  EXPECT_LT(html.find("#control-1\""), html.find("#control-2\""));
  EXPECT_NE(
      html.find("<a href=\"#control-2\" style=\"left: 30px; top: 50px; width: 60px; "
                "height: 25px;\" title=\"push-button \xE2\x80\x9CSave &amp; close\xE2\x80\x9D\""),
      std::string::npos)
      << "a button shows its caption without the access-key marker";
  EXPECT_NE(html.find(".picture a:hover, .picture a:focus { outline:"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("<td>Save &amp; close</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>a&amp;b</td>"), std::string::npos) << "an edit shows its text as it is";
  EXPECT_NE(
      html.find("<td>&quot;Group&quot;:Button/&quot;&amp;Save &amp;&amp; close&quot;:Button</td>"),
      std::string::npos)
      << "the path stays exact";
}

TEST(ControlMap, AControlsPictureMapsTheControlAndWhatLiesInIt) {
  const ControlSnapshot s = SampleSnapshot();
  // The group box (index 1) holds the button (2); the root and the status bar are left out.
  const ControlMap map = BuildControlMap(s, kIdentityOrientation, Rect{10, 20, 160, 120}, 1);
  ASSERT_EQ(map.entries.size(), 2u);
  EXPECT_EQ(map.entries[0].index, 1u);
  EXPECT_EQ(map.entries[1].index, 2u);
  EXPECT_EQ(map.control, 1);
  EXPECT_EQ(ControlMapTitle(map, Labels()), u"Sample <&>: group-box \u201CGroup\u201D");
  const std::string html = ControlMapHtml(map, u"g.png", Labels());
  EXPECT_NE(html.find("<title>Sample &lt;&amp;&gt;: group-box"), std::string::npos);
  EXPECT_NE(html.find("alt=\"Sample &lt;&amp;&gt;: group-box"), std::string::npos);
  // The last control has no descendants; a window without a caption takes the labels' title.
  ControlSnapshot untitled = s;
  untitled.items[0].text = u"\"\":#32770";
  // The status bar is the last item, so the search for its descendants ends at the snapshot's
  // size. With no caption of its own, the title names just its kind.
  const ControlMap bar = BuildControlMap(untitled, kIdentityOrientation, Rect{0, 180, 300, 200}, 3);
  ASSERT_EQ(bar.entries.size(), 1u);
  EXPECT_EQ(ControlMapTitle(bar, Labels()), u"Map: status-bar");
  const ControlMap whole = BuildControlMap(untitled, kIdentityOrientation, Rect{0, 0, 300, 200});
  EXPECT_EQ(ControlMapTitle(whole, Labels()), u"Map");
}

TEST(ControlMap, RelativeUrls) {
  struct Case {
    const char* name;
    std::u16string from;
    std::u16string target;
    std::u16string expected;
  };
  // The cases cover the shared prefix, steps up, folder names compared regardless of case, dot
  // names, percent-encoding and both absolute forms. In the dots case maps/.. cancels out, so the
  // file lies in the starting folder itself.
  const Case cases[] = {
      {"same folder", u"C:\\docs", u"C:\\docs\\shot.png", u"shot.png"},
      {"sub-folder", u"C:\\docs", u"C:\\docs\\img\\shot.png", u"img/shot.png"},
      {"sibling folder", u"C:\\docs\\maps", u"c:\\docs\\img\\a b#1.png", u"../img/a%20b%231.png"},
      {"folder case differs", u"C:\\Docs\\maps", u"C:\\docs\\shot.png", u"../shot.png"},
      {"slashes and dots", u"C:/docs/./maps/..", u"C:\\docs\\shot.png", u"shot.png"},
      {"other drive", u"C:\\docs", u"D:\\img\\shot.png", u"file:///D:/img/shot.png"},
      {"share", u"C:\\docs", u"\\\\srv\\share\\s.png", u"file://srv/share/s.png"},
      {"non-ASCII", u"C:\\d", u"C:\\d\\\u753B.png", u"%E7%94%BB.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RelativeFileUrl(c.from, c.target), c.expected);
  }
}
