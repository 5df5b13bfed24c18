#pragma once
// Still icons from cursor and icon sources.
//
// Whatever an image is (a cursor, one step of an animated cursor, a true-colour or an
// inverting cursor, an icon of a file or module), it is drawn once over white and once over
// black, and the two renderings become a plain 32 x 32 16-colour icon with a mask and its hot
// spot at its centre (see IconFrame.h). Such an icon can be drawn with its mask and set as the
// mouse pointer like any icon loaded from an icon file.

#include <windows.h>

#include <functional>
#include <string>

#include "cursor/IconFrame.h"
#include "ui/Handles.h"

// The most steps taken from one image of an animated cursor file. A still cursor stored under
// an .ani name ignores the step it is drawn at, so drawing never fails for it; the limit ends
// its loop.
inline constexpr UINT kMaxStepsPerIcon = 256;

// Draws step `step` of `icon` at 32 x 32 into bitmaps compatible with `refDC`, one filled with
// white and one with black, and reads their pixels back as GetPixel reports them. False when
// either drawing fails; the renderings then hold nothing to rely on.
bool RenderIconStep(HICON icon, UINT step, HDC refDC, IconRendering& onWhite,
                    IconRendering& onBlack);

// Writes the 766-byte icon file of the step to `path`, replacing a file already there. False
// when drawing fails (nothing is written) or the file cannot be fully written (nothing is
// left behind).
bool WriteIconFrameFile(HICON icon, UINT step, const std::wstring& path, HDC refDC);

// The still icon of the step, made in memory: the same icon an icon file written by
// WriteIconFrameFile loads as. Null when drawing fails.
IconHandle CreateStaticIconFromFrame(HICON icon, UINT step, HDC refDC);

// How many images CollectIconImages may take from the file: the system's icon count for icon
// files, executables and libraries; 1 for a cursor or animated cursor file the system loads,
// else 0. Icon and cursor files that point outside themselves count 0 and are never handed to
// the system (nor by CollectIconImages).
int IconCount(const std::wstring& path);

using IconSink = std::function<void(IconHandle)>;

// Makes the still icons of the file's first `count` images, in order, and hands each to `add`,
// which takes it over: one per image, and for an animated cursor file (.ani) one per step
// until drawing a further step fails or kMaxStepsPerIcon are taken. Images the system cannot
// open are skipped. Nothing happens for a count of 0 or less.
void CollectIconImages(const std::wstring& path, int count, HDC refDC, const IconSink& add);
