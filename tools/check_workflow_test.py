#!/usr/bin/env python3
"""Tests of check_workflow.py on small workflows and README sections, and on the real files.

Run with: python3 tools/check_workflow_test.py
"""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_workflow  # noqa: E402

README = """# X

## Building on Windows

Install them (`pacman -S pkg-a pkg-b`), then:

    cmake -S . -B build
    ctest --test-dir build

## Source tree
"""

GOOD = """on: push
jobs:
  test:
    runs-on: windows-latest
    steps:
      - uses: msys2/setup-msys2@v2
        with:
          install: >-
            pkg-a
            pkg-b
      - run: cmake -S . -B build -DEXTRA=ON
      - run: |
          ctest --test-dir build
"""


class Problems(unittest.TestCase):
    def test_cases(self):
        cases = [
            ("the good one", GOOD, README, []),
            ("not YAML", "on: [push\njobs: {", README, ["not YAML"]),
            ("no trigger", GOOD.replace("on: push\n", ""), README, ["no trigger"]),
            ("no jobs", "on: push\njobs: {}\n", README, ["no jobs"]),
            ("a Linux runner", GOOD.replace("windows-latest", "ubuntu-latest"), README,
             ["does not run on Windows"]),
            ("a step with neither", GOOD.replace("      - run: |\n", "      - name: x\n        ok: |\n"),
             README, ["needs either uses or run", "no step runs the README's: ctest"]),
            ("a package missing", GOOD.replace("            pkg-b\n", ""), README,
             ["does not install pkg-b"]),
            ("a README command not run", GOOD, README.replace("ctest --test-dir build",
                                                             "ctest --test-dir build -j4"),
             ["no step runs the README's: ctest --test-dir build -j4"]),
            ("a longer command is not a shorter one", GOOD.replace("-B build -D", "-B buildx -D"),
             README, ["no step runs the README's: cmake -S . -B build"]),
            ("no section", GOOD, README.replace("Building on Windows", "Elsewhere"),
             ['no "Building on Windows" section']),
        ]
        for name, workflow, readme, wanted in cases:
            with self.subTest(name):
                found = check_workflow.problems(workflow, readme)
                self.assertEqual(len(found), len(wanted), found)
                for problem, part in zip(found, wanted):
                    self.assertIn(part, problem)

    def test_the_repository_workflow(self):
        self.assertEqual(check_workflow.main(["check_workflow.py"]), 0)


if __name__ == "__main__":
    unittest.main()
