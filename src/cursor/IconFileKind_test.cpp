/*
 * Runs a table of paths through IconFileKindOf and compares the kind each one gets. The rows cover
 * mixed case, extensions one letter short or long, a dot in a folder name and an empty path, so
 * the fallback to IconsByIndex is tested as well as the two cursor kinds.
 */
#include "cursor/IconFileKind.h"

#include <gtest/gtest.h>

TEST(IconFileKind, ExtensionDecidesHowImagesAreOpened) {
  struct Case {
    std::u16string path;
    IconFileKind kind;
  };
  const Case cases[] = {
      {u"C:\\cursors\\busy.ani", IconFileKind::AnimatedCursor},
      {u"C:\\cursors\\BUSY.ANI", IconFileKind::AnimatedCursor},
      {u"C:\\cursors\\busy.AnI", IconFileKind::AnimatedCursor},
      {u"C:\\cursors\\arrow.cur", IconFileKind::Cursor},
      {u"C:\\cursors\\ARROW.Cur", IconFileKind::Cursor},
      {u"C:\\icons\\app.ico", IconFileKind::IconsByIndex},
      {u"C:\\bin\\tool.exe", IconFileKind::IconsByIndex},
      {u"C:\\bin\\shell.dll", IconFileKind::IconsByIndex},
      // Only the last extension counts, and only in the file name.
      {u"C:\\cursors\\busy.ani.bak", IconFileKind::IconsByIndex},
      {u"C:\\cursors\\old.cur.ani", IconFileKind::AnimatedCursor},
      {u"C:\\set.ani\\arrow", IconFileKind::IconsByIndex},
      {u"C:\\cursors\\ani", IconFileKind::IconsByIndex},
      {u"C:\\cursors\\busy.anim", IconFileKind::IconsByIndex},
      {u"C:\\cursors\\busy.an", IconFileKind::IconsByIndex},
      {u"C:\\cursors\\busy.", IconFileKind::IconsByIndex},
      {u"", IconFileKind::IconsByIndex},
  };
  for (const Case& c : cases) {
    // Narrowing each char16_t to char keeps the text intact because every path here is ASCII.
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    EXPECT_EQ(IconFileKindOf(c.path), c.kind);
  }
}
