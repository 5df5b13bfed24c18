#!/usr/bin/env python3
"""Checks the Windows workflow, which no machine here can run: it must parse as YAML, have the
shape a CI service expects (a trigger, jobs on Windows runners with steps that each use an
action or run a command), and do what the README's "Building on Windows" says: every package
of its pacman line is installed, and each of its commands starts one of the steps' commands.

  python3 tools/check_workflow.py [WORKFLOW] [README]
"""

import re
import sys
from pathlib import Path

import yaml

ROOT = Path(__file__).resolve().parent.parent


def readme_section(text, title):
    """The lines of a '## title' section."""
    match = re.search(r"^## " + re.escape(title) + r"\n(.*?)(?=^## |\Z)", text, re.S | re.M)
    return match.group(1) if match else ""


def problems(workflow_text, readme_text):
    try:
        workflow = yaml.safe_load(workflow_text)
    except yaml.YAMLError as error:
        return [f"not YAML: {error}"]
    if not isinstance(workflow, dict):
        return ["not a mapping at the top"]
    found = []
    # YAML 1.1 reads a bare `on` key as true.
    if "on" not in workflow and True not in workflow:
        found.append("no trigger (on:)")
    jobs = workflow.get("jobs")
    if not isinstance(jobs, dict) or not jobs:
        return found + ["no jobs"]
    runs, installed = [], set()
    for name, job in jobs.items():
        if not isinstance(job, dict):
            found.append(f"job {name} is not a mapping")
            continue
        if not str(job.get("runs-on", "")).startswith("windows"):
            found.append(f"job {name} does not run on Windows")
        steps = job.get("steps")
        if not isinstance(steps, list) or not steps:
            found.append(f"job {name} has no steps")
            continue
        for i, step in enumerate(steps):
            if not isinstance(step, dict) or ("uses" in step) == ("run" in step):
                found.append(f"job {name}, step {i + 1}: needs either uses or run")
                continue
            if "run" in step:
                runs += [line.strip() for line in str(step["run"]).splitlines() if line.strip()]
            with_ = step.get("with") or {}
            if isinstance(with_, dict):
                for key in ("install", "pacboy"):
                    installed.update(str(with_.get(key, "")).split())
    section = readme_section(readme_text, "Building on Windows")
    if not section:
        return found + ['the README has no "Building on Windows" section']
    pacman = re.search(r"pacman -S ([^`)]*)", section)
    if not pacman:
        found.append("the README names no pacman packages")
    else:
        for package in pacman.group(1).split():
            if package not in installed:
                found.append(f"the workflow does not install {package}")
    commands = [line.strip() for line in section.splitlines() if line.startswith("    ")]
    if not commands:
        found.append("the README shows no commands")
    for command in commands:
        if not any(run == command or run.startswith(command + " ") for run in runs):
            found.append(f"no step runs the README's: {command}")
    return found


def main(argv):
    workflow = Path(argv[1]) if len(argv) > 1 else ROOT / ".github/workflows/windows.yml"
    readme = Path(argv[2]) if len(argv) > 2 else ROOT / "README.md"
    found = problems(workflow.read_text(encoding="utf-8"), readme.read_text(encoding="utf-8"))
    for problem in found:
        print(f"{workflow.name}: {problem}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
