#include "shot/ShotRender.h"

#include <gtest/gtest.h>

#include <random>

#include "image/PngEncode.h"
#include "image/RandomPictures.h"

TEST(ShotRender, ThePictureAndEveryMapAskedForInOrder) {
  std::mt19937 rng(7);
  const PackedDib crop = MakeRandomPicture(rng, PictureFormat{"24", 24, 0, {}}, 7, 5);
  ControlMap map;
  map.width = 7;
  map.height = 5;
  map.window = u"Sample";
  map.entries.push_back(
      ControlMapEntry{0, -1, 0, u"", u"", CTLKIND_DIALOG, u"Sample", u"#32770", Rect{0, 0, 7, 5}});
  ControlMapHtmlLabels labels;
  labels.title = u"Map";
  const ShotMapRequest maps[] = {{MapFileType::kHtml, u"img/a.png"}, {MapFileType::kJson, u""}};
  RenderedShot png;
  ASSERT_TRUE(RenderShot(crop, PictureFileType::kPng, map, maps, labels, png));
  std::vector<uint8_t> expected;
  ASSERT_TRUE(DibEncodePng(crop, expected));
  EXPECT_EQ(png.picture, expected);
  ASSERT_EQ(png.maps.size(), 2u);
  EXPECT_EQ(png.maps[0], ControlMapHtml(map, u"img/a.png", labels));
  EXPECT_EQ(png.maps[1], ControlMapJson(map));

  RenderedShot bmp;
  ASSERT_TRUE(RenderShot(crop, PictureFileType::kBmp, map, {}, labels, bmp));
  ASSERT_TRUE(DibEncodeBmpFile(crop, expected));
  EXPECT_EQ(bmp.picture, expected);
  EXPECT_TRUE(bmp.maps.empty());

  RenderedShot broken;
  broken.maps.push_back("stale");
  EXPECT_FALSE(RenderShot(PackedDib{}, PictureFileType::kPng, map, maps, labels, broken));
  EXPECT_TRUE(broken.picture.empty() && broken.maps.empty()) << "a failure leaves nothing";
}

TEST(ShotRender, MapTypesComeFromTheFileName) {
  EXPECT_EQ(MapFileTypeOf(u"a.json"), MapFileType::kJson);
  EXPECT_EQ(MapFileTypeOf(u"docs\\A.HTML"), MapFileType::kHtml);
  EXPECT_EQ(MapFileTypeOf(u"a.htm"), MapFileType::kHtml);
  EXPECT_EQ(MapFileTypeOf(u"a.xml"), std::nullopt);
  EXPECT_EQ(MapFileTypeOf(u"maps.json/a"), std::nullopt);
  EXPECT_EQ(MapFileTypeOf(u"json"), std::nullopt);
}
