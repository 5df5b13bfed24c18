#!/usr/bin/env python3
"""Checks that the C++ lines changed since a base commit are formatted as .clang-format says.

Only the changed lines are checked (clang-format --dry-run -Werror --lines=...): much of the
older code predates the formatter settings, and reformatting it all at once would collide with
every branch in flight. The base, first match wins:
  --base COMMIT (or ZEPHIC_FORMAT_BASE)   as given;
  a branch other than main                its merge-base with main;
  main itself, or a clean clone of it     the commit before HEAD (its first parent, so after a
                                          merge: everything the merge brought in).
Uncommitted changes in the work tree are checked with the rest. A clone without the commit
before HEAD (shallow, or one commit) has nothing to compare with: exit status 2, nothing
checked.

  python3 tools/check_format.py [--base COMMIT] [--clang-format PROGRAM]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

EXTENSIONS = (".cpp", ".h")
HUNK = re.compile(r"^@@ -\d+(?:,\d+)? \+(\d+)(?:,(\d+))? @@")


def changed_ranges(diff_text):
    """The 1-based, inclusive line ranges of the new file that a `git diff -U0` adds."""
    ranges = []
    for line in diff_text.splitlines():
        match = HUNK.match(line)
        if not match:
            continue
        start = int(match.group(1))
        count = 1 if match.group(2) is None else int(match.group(2))
        if count > 0:
            ranges.append((start, start + count - 1))
    return ranges


def git(root, *args):
    result = subprocess.run(["git", "-C", root, *args], capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else None


def choose_base(root, given):
    """The commit to compare with and why, or (None, reason) when there is none."""
    if given:
        commit = git(root, "rev-parse", "--verify", "-q", given + "^{commit}")
        return (commit, "the given base " + given) if commit else (None, "no commit " + given)
    head = git(root, "rev-parse", "--verify", "-q", "HEAD")
    if head is None:
        return None, "not a git work tree"
    main = git(root, "rev-parse", "--verify", "-q", "main^{commit}")
    if main is not None:
        base = git(root, "merge-base", "HEAD", main)
        if base is not None and base != head:
            return base, "the merge-base with main"
    parent = git(root, "rev-parse", "--verify", "-q", "HEAD~1")
    if parent is not None:
        return parent, "the commit before HEAD"
    return None, "no commit before HEAD (a shallow clone?)"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--base", default=os.environ.get("ZEPHIC_FORMAT_BASE", ""))
    parser.add_argument("--clang-format", default=os.environ.get("CLANG_FORMAT", ""))
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    root = args.root
    program = args.clang_format or shutil.which("clang-format") or shutil.which("clang-format-14")
    if not program:
        print("clang-format is not installed", file=sys.stderr)
        return 1
    base, why = choose_base(root, args.base)
    if base is None:
        print(f"format check: nothing to compare with ({why})")
        return 2
    names = git(root, "diff", "--name-only", "--diff-filter=AMR", base, "--")
    files = [n for n in (names or "").splitlines() if n.endswith(EXTENSIONS)]
    failed = []
    for name in files:
        ranges = changed_ranges(git(root, "diff", "-U0", base, "--", name) or "")
        if not ranges:
            continue
        command = [program, "--dry-run", "-Werror", "--style=file"]
        command += [f"--lines={a}:{b}" for a, b in ranges]
        result = subprocess.run(command + [name], cwd=root, capture_output=True, text=True)
        if result.returncode != 0:
            failed.append(name)
            sys.stdout.write(result.stderr[:4000])
    print(f"format check against {why} ({base[:12]}): {len(files)} changed C++ files, "
          f"{len(failed)} not formatted")
    if failed:
        print(f"Format the changed lines with:  git clang-format -f {base[:12]}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
