#pragma once
// Small text routines of copy and save: the parts of a path the save command needs, and the
// size text put on the clipboard.
//
// Paths are UTF-16, as the platform's wide file dialog hands them over. In UTF-16 a backslash
// or a dot is always a whole code unit, so a Japanese name whose Shift-JIS form has 0x5C as
// its second byte (ソ, 表, 能, 十) can never be split at a false backslash here.

#include <cstdint>
#include <string>

#include "geometry/Rect.h"

// Everything after the last dot of the path when that dot lies after the last backslash,
// else the empty string. A name ending in a dot has an empty extension; a dot in a folder
// name is no extension.
std::u16string GetFileExtension(const std::u16string& path);

// The path before its last backslash (a file at a drive's root gives "C:"); a path without
// a backslash comes back whole. A UNC path naming only a server or a share ("\\server",
// "\\server\share") also comes back whole, since no shorter prefix is a folder.
std::u16string GetDirectoryPart(const std::u16string& path);

// The path with ".bmp" appended when its extension is empty ("shot." becomes "shot..bmp");
// any other extension is kept, so "shot.png" stays as it is.
std::u16string AppendBmpExtensionIfMissing(const std::u16string& path);

// The formats a picture can be saved in; the values are what the save-type setting stores.
enum class PictureFileType : uint32_t { kPng = 0, kBmp = 1 };

// A stored save-type setting as a type; a value written by hand that means nothing reads as PNG.
PictureFileType PictureFileTypeFromSetting(uint32_t stored);

struct PictureSavePlan {
  std::u16string path;
  PictureFileType type;
};

// The file a save writes for the path confirmed in the dialog and the type chosen there. A
// name ending in ".png" or ".bmp" (any case) is written in that format under that name; any
// other name gets the chosen type's extension appended: "shot" becomes "shot.png", "shot."
// "shot..png", "notes.v2" "notes.v2.png".
PictureSavePlan PlanPictureSave(const std::u16string& path, PictureFileType chosen);

// width="W" height="H" with the rectangle's width and height, or the empty string for an
// empty rectangle. Both are computed in 64 bits, so edges far apart cannot wrap.
std::string FormatSizeText(const Rect& rect);
