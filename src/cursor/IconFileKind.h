#pragma once
// Which way the images of a chosen file are opened, told from its name alone.
//
// The system's icon extraction counts the icons of icon files, executables and libraries, but
// reports none for cursor files on some systems; those are loaded as one cursor image instead.
// Only an animated cursor's steps are taken one by one.

#include <string>

enum class IconFileKind {
  IconsByIndex,    // .ico, .exe, .dll and anything else: extracted by index
  Cursor,          // .cur: one image
  AnimatedCursor,  // .ani: one image with animation steps
};

// From the extension (after the last dot of the file name), compared without regard to case.
IconFileKind IconFileKindOf(const std::u16string& path);
