#!/usr/bin/env python3
"""Checks that every GDI/USER object and global block the program creates goes straight into an
owner of the platform layer (src/ui/Handles.h), so the owners' live counts cannot miss one.

A creating call must stand in a statement that hands its result to an owner: an owner type's
constructor, `.reset(`, or a `return` of a function whose result is an owner. A call that is
deliberately left to the system (a menu given to a window, which destroys it) carries the
comment `owned-by:` with the reason on the same line. Exits 1 and lists the offenders otherwise.
"""
import pathlib
import re
import sys

CREATORS = [
    "CreateCompatibleDC", "CreateCompatibleBitmap", "CreateDIBSection", "CreateBitmap",
    "CreatePalette", "CreateSolidBrush", "CreatePen", "CreateFontW", "CreateFontIndirectW",
    "CreateIconFromResourceEx", "CreateIconIndirect", "CopyIcon", "CopyImage", "LoadImageW",
    "GlobalAlloc", "ImageList_Create", "ImageList_LoadImageW", "ImageList_LoadBitmap",
    "LoadMenuW", "CreatePopupMenu", "CreateMappedBitmap", "RegCreateKeyExW", "RegOpenKeyExW",
    "CreateFileW", "ExtractIconW", "CreateRectRgn", "CreateFileMappingW", "MapViewOfFile",
]
OWNERS = [
    "GdiBitmap", "GdiPalette", "GdiBrush", "GdiPen", "GdiFont", "MemoryDc", "IconHandle",
    "MenuHandle", "ImageListHandle", "GlobalMemory", "RegistryKey", "FileHandle", "GdiRegion", "MappedView",
]
CALL = re.compile(r"\b(" + "|".join(CREATORS) + r")\s*\(")


def statement_around(text, pos):
    start = max(text.rfind(";", 0, pos), text.rfind("{", 0, pos), text.rfind("}", 0, pos)) + 1
    end = text.find(";", pos)
    return text[start:end if end >= 0 else len(text)]


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / "src"
    offenders = []
    for path in sorted(root.rglob("*_win.cpp")):
        text = path.read_text(encoding="utf-8")
        for match in CALL.finditer(text):
            statement = statement_around(text, match.start())
            line_start = text.rfind("\n", 0, match.start()) + 1
            line_end = text.find("\n", match.start())
            line = text[line_start:line_end]
            if "owned-by:" in line:
                continue
            if any(re.search(r"\b" + owner + r"\b", statement) for owner in OWNERS):
                continue
            if ".reset(" in statement:
                continue
            line_no = text.count("\n", 0, match.start()) + 1
            offenders.append(f"{path.relative_to(root.parent)}:{line_no}: {match.group(1)} "
                             "does not hand its result to an owner")
    for offender in offenders:
        print(offender)
    return 1 if offenders else 0


if __name__ == "__main__":
    sys.exit(main())
