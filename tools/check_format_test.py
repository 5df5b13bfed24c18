#!/usr/bin/env python3
"""Tests of check_format.py: the changed-line ranges, the choice of base, and whole runs on a
scratch repository (a badly formatted changed line fails, old unformatted lines do not).

Run with: python3 tools/check_format_test.py
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_format  # noqa: E402

SCRIPT = Path(__file__).resolve().parent / "check_format.py"
STYLE = Path(__file__).resolve().parent.parent / ".clang-format"

OLD_UNFORMATTED = "int  Old( ) ;\n"
FORMATTED = "int Added(int x);\n"
UNFORMATTED = "int   Added( int x ) ;\n"


class ChangedRanges(unittest.TestCase):
    def test_hunks(self):
        cases = [
            ("one line added", "@@ -3,0 +4 @@\n+x\n", [(4, 4)]),
            ("a block replaced", "@@ -3,2 +3,5 @@\n-a\n-b\n+1\n+2\n+3\n+4\n+5\n", [(3, 7)]),
            ("lines removed only", "@@ -7,3 +6,0 @@\n-a\n-b\n-c\n", []),
            ("a new file", "--- /dev/null\n+++ b/x.cpp\n@@ -0,0 +1,12 @@\n", [(1, 12)]),
            ("several hunks", "@@ -1 +1 @@\n-a\n+b\n@@ -9,0 +10,2 @@ int f()\n+c\n+d\n",
             [(1, 1), (10, 11)]),
            ("a changed line that looks like a hunk", "@@ -1 +1 @@\n+@@ -1 +1 @@\n", [(1, 1)]),
        ]
        for name, diff, want in cases:
            with self.subTest(name):
                self.assertEqual(check_format.changed_ranges(diff), want)


@unittest.skipUnless(shutil.which("clang-format") and shutil.which("git"), "needs clang-format")
class Runs(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.git("init", "-q", "-b", "main")
        self.git("config", "user.email", "test@example.com")
        self.git("config", "user.name", "test")
        shutil.copy(STYLE, os.path.join(self.dir, ".clang-format"))
        self.write("a.cpp", OLD_UNFORMATTED)
        self.git("add", ".")
        self.git("commit", "-q", "-m", "first")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def git(self, *args):
        subprocess.run(["git", "-C", self.dir, *args], check=True, capture_output=True)

    def write(self, name, text):
        Path(self.dir, name).write_text(text)

    def commit(self, name, text, message):
        self.write(name, text)
        self.git("add", name)
        self.git("commit", "-q", "-m", message)

    def run_check(self, *args):
        result = subprocess.run([sys.executable, str(SCRIPT), "--root", self.dir, *args],
                                capture_output=True, text=True)
        return result.returncode, result.stdout

    def test_only_changed_lines_count(self):
        cases = [
            ("a formatted line after an old unformatted one", "a.cpp",
             OLD_UNFORMATTED + FORMATTED, 0),
            ("an unformatted line", "a.cpp", OLD_UNFORMATTED + UNFORMATTED, 1),
            ("an unformatted new file", "b.h", UNFORMATTED, 1),
            ("a file that is not C++", "notes.txt", UNFORMATTED, 0),
        ]
        for name, file, text, want in cases:
            with self.subTest(name):
                self.git("checkout", "-q", "-B", "topic", "main")
                self.commit(file, text, name)
                code, out = self.run_check()
                self.assertEqual(code, want, out)
                self.assertIn("merge-base with main", out)

    def test_main_checks_its_last_commit_and_the_work_tree(self):
        self.commit("a.cpp", OLD_UNFORMATTED + UNFORMATTED, "bad")
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn("commit before HEAD", out)
        self.commit("c.cpp", FORMATTED, "good after bad")
        self.assertEqual(self.run_check()[0], 0)
        self.write("c.cpp", FORMATTED + UNFORMATTED)
        self.assertEqual(self.run_check()[0], 1, "uncommitted changes are checked")
        self.assertEqual(self.run_check("--base", "main")[0], 1)

    def test_a_lone_commit_has_nothing_to_compare_with(self):
        code, out = self.run_check()
        self.assertEqual(code, 2, out)
        self.assertEqual(self.run_check("--base", "no-such-commit")[0], 2)


if __name__ == "__main__":
    unittest.main()
