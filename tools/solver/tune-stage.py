#!/usr/bin/env python3
"""Tries variants of one stomp-puzzle stage with the solver and prints the figure of each.

    tools/solver/tune-stage.py easy_10 --step 6,7,8 --holder "red,red" --holder "green,stone,red"
    tools/solver/tune-stage.py hard_01 --picture /tmp/hard_01_wider.txt --step 5,6

Every combination of the given stomp intervals (`--step`, default the stage's own), bullet queues (`--holder`,
default the stage's own; "-" for none) and pictures (`--picture`, whole stage files; default the committed one) is
written into a scratch copy of tools/stages, turned into maps by pellomar_stages and played by pellomar_solver
(the release build is much faster: cmake --preset release && cmake --build build/release --target pellomar_solver
pellomar_stages). Nothing under tools/ or assets/ is changed: copy the variant you keep into the stage file.
"""
import argparse
import concurrent.futures
import itertools
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def with_header(text, key, value):
    """The stage text with `key: value` set (added after the caption when absent)."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if line.startswith(key + ":"):
            if value is None:
                del lines[i]
            else:
                lines[i] = f"{key}: {value}"
            return "\n".join(lines)
        if line == "":
            break
    if value is None:
        return text
    for i, line in enumerate(lines):
        if line.startswith("caption:"):
            lines.insert(i + 1, f"{key}: {value}")
            return "\n".join(lines)
    raise SystemExit("no caption line")


def play(args, stage, text, label):
    difficulty, number = stage.split("_")
    with tempfile.TemporaryDirectory(prefix="tune-stage-") as work:
        stages = os.path.join(work, "stages")
        shutil.copytree(os.path.join(ROOT, "tools/stages"), stages, ignore=shutil.ignore_patterns("src", "*.sh"))
        with open(os.path.join(stages, "puzzle", stage + ".txt"), "w") as out:
            out.write(text)
        assets = os.path.join(work, "assets")
        os.mkdir(assets)
        for entry in os.listdir(os.path.join(ROOT, "assets")):
            if entry != "data":
                os.symlink(os.path.join(ROOT, "assets", entry), os.path.join(assets, entry))
        shutil.copytree(os.path.join(ROOT, "assets/data"), os.path.join(assets, "data"))
        made = subprocess.run([args.stages_tool, stages, os.path.join(ROOT, "assets"), assets],
                              capture_output=True, text=True)
        if made.returncode != 0:
            return label, "pellomar_stages: " + made.stderr.strip()
        cmd = [args.solver, "--difficulty", difficulty, "--stage", str(int(number)), "--assets", assets,
               "--seeds", str(args.seeds), "--seed", str(args.seed), "--data", os.path.join(work, "data")]
        solved = subprocess.run(cmd, capture_output=True, text=True)
        rows = [l for l in solved.stdout.splitlines() if l.startswith(f"{difficulty}_stage_")]
        return label, rows[0] if rows else "solver: " + solved.stderr.strip()[-300:]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("stage", help="easy_01 .. hard_12")
    parser.add_argument("--step", help="stomp intervals, comma-separated")
    parser.add_argument("--holder", action="append", help="a bullet queue ('-' for none); repeatable")
    parser.add_argument("--picture", action="append", help="a whole stage file to try; repeatable")
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--solver", default=os.path.join(ROOT, "build/release/bin/pellomar_solver"))
    parser.add_argument("--stages-tool", default=os.path.join(ROOT, "build/release/bin/pellomar_stages"))
    args = parser.parse_args()
    if not re.fullmatch(r"(easy|normal|hard)_\d\d", args.stage):
        raise SystemExit("stage: easy_01 .. hard_12")

    pictures = args.picture or [os.path.join(ROOT, "tools/stages/puzzle", args.stage + ".txt")]
    steps = [s.strip() for s in args.step.split(",")] if args.step else [None]
    holders = args.holder or [None]
    variants = []
    for picture, step, holder in itertools.product(pictures, steps, holders):
        with open(picture) as f:
            text = f.read()
        label = os.path.basename(picture)
        if step is not None:
            text = with_header(text, "stepFall", step)
            label += f" step {step}"
        if holder is not None:
            text = with_header(text, "holder", None if holder == "-" else holder)
            label += f" holder {holder}"
        variants.append((text, label))
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for label, row in pool.map(lambda v: play(args, args.stage, v[0], v[1]), variants):
            print(f"{label}\n    {row}", flush=True)


if __name__ == "__main__":
    sys.exit(main())
