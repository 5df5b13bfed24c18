#!/usr/bin/env python3
"""Checks that the folders of src/ depend on each other in one direction only.

Each folder may include itself and the folders listed for it below; every other include of a
project header is reported. The order, lowest first:

    geometry                rectangles, points, the orientation mapping
    text                    path parts and size texts
    ui                      the platform layer: windows, dialogs, handle owners
    image                   the packed DIB, its GDI bridge, the kernels
    marks                   numbers, frames, spotlights and redaction drawn over a picture
    capture, transfer, cursor   grabbing and the control snapshot; files and clipboard;
                            cursor images (siblings: none includes another)
    shot, report            a shot: its scope, its steps, the files it writes; the shot list;
                            the change report: pictures and control maps compared, the report
                            files (siblings: neither includes the other)
    document                the picture document: every picture step, no window
    view                    the picture view and the selection-frame window
    cli                     the command line
    app                     the application, the main frame, settings

Besides, portable files (those that include no Windows header and do not end in _win.cpp or
_wintest.cpp) outside app and cli never include res/resource.h: dialog and control identifiers
are the Windows side's; the portable rules of app and cli speak of the program's command and
message identifiers.
Test-support headers of ui may read picture blocks (image), and the command line's Win32 tests
may drive the window program (app). Exits 1 when anything is reported.
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SRC = os.path.join(ROOT, "src")

BASE = {"text", "geometry"}
ALLOWED = {
    "geometry": set(),
    "text": {"geometry"},
    "ui": BASE,
    "image": BASE | {"ui"},
    "marks": BASE | {"ui", "image"},
    "capture": BASE | {"ui", "image", "marks"},
    "transfer": BASE | {"ui", "image", "marks"},
    "cursor": BASE | {"ui", "image", "marks"},
    "shot": BASE | {"ui", "image", "marks", "capture", "transfer", "cursor"},
    "report": BASE | {"ui", "image", "marks", "capture", "transfer"},
    "document": BASE | {"ui", "image", "marks", "capture", "transfer", "cursor", "shot", "report"},
    "view": BASE | {"ui", "image", "marks", "capture", "transfer", "cursor", "shot", "report",
                    "document"},
    "cli": BASE | {"ui", "image", "marks", "capture", "transfer", "cursor", "shot", "report",
                   "document"},
    "app": BASE | {"ui", "image", "marks", "capture", "transfer", "cursor", "shot", "report",
                   "document", "view", "cli"},
}
# Test support shared by every folder's Win32 tests.
EXCEPTIONS = {
    ("ui", "image"): re.compile(r"TestSupport\.h$"),
    # The command line's tests compare its files with what the window program saves.
    ("cli", "app"): re.compile(r"_wintest\.cpp$"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
WINDOWS_HEADER = re.compile(r'^\s*#\s*include\s+<windows\.h>', re.M)


def is_portable(path, text):
    name = os.path.basename(path)
    return not (name.endswith("_win.cpp") or name.endswith("_wintest.cpp")
                or WINDOWS_HEADER.search(text))


def check():
    problems = []
    folders = sorted(d for d in os.listdir(SRC) if os.path.isdir(os.path.join(SRC, d)))
    for folder in folders:
        if folder not in ALLOWED:
            problems.append(f"src/{folder}: a folder without a place in the order")
            continue
        for dirpath, _, files in os.walk(os.path.join(SRC, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, ROOT)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    if included in ("resource.h", "res/resource.h"):
                        if folder not in ("app", "cli") and is_portable(path, text):
                            problems.append(f"{rel}: portable file includes {included}")
                        continue
                    target = included.split("/")[0] if "/" in included else None
                    if target is None or target == folder or target not in ALLOWED:
                        continue
                    if target in ALLOWED[folder]:
                        continue
                    exception = EXCEPTIONS.get((folder, target))
                    if exception and exception.search(name):
                        continue
                    problems.append(f"{rel}: {folder} may not include {included}")
    return problems


def main():
    problems = check()
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the folder order")
        return 1
    print("folders depend on each other in one direction")
    return 0


if __name__ == "__main__":
    sys.exit(main())
