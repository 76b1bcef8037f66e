#!/usr/bin/env python3
"""Plays Classic stages headless with the scripted player and reports the clear rate per stage.

Every attempt starts the stage on a fresh board and ends at its first clear or game over. A
process plays a few attempts of one stage in a row (its own seed and data folder), so the
start-up of the program is paid once per process rather than once per attempt.

Usage: balance.py [--stages 1-40] [--attempts 40] [--per-process 5] [--jobs N] [--seed 1]
                  [--jellybox build/app/jellybox] [--assets DIR] [--markdown docs/balance.md]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor, as_completed
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
END_LINE = re.compile(r"Autoplay classic: (stage cleared|game over), stage (\d+), score (\d+), drops (\d+)")
BEGIN_MARK = "<!-- balance:begin -->"
END_MARK = "<!-- balance:end -->"
# A safety cap on a process: ten minutes of game time per attempt.
FRAMES_PER_ATTEMPT = 60 * 600


def parse_stages(text):
    stages = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        stages.update(range(int(first), int(last or first) + 1))
    return sorted(stages)


def stage_rows(assets):
    doc = json.loads((assets / "json" / "stageClearJson.json").read_text(encoding="utf-8"))
    return {row["stageLevel"]: row for row in doc["stageClearGroup"]}


def goal_text(row):
    if row is None:
        return "?"
    if row["jellyLevel"] == 0:
        return f"break {row['clearCount']} barrels"
    return f"{row['clearCount']} x level {row['jellyLevel']}"


def play(jellybox, assets, stage, attempts, seed, timeout):
    """Runs one process; returns (stage, [(cleared, score, drops)], seconds, problem or None)."""
    env = dict(os.environ, JELLYBOX_AUTOPLAY_STAGE=str(stage), JELLYBOX_AUTOPLAY_ATTEMPTS=str(attempts),
               SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="jellybox-balance-") as data:
        cmd = [str(jellybox), "--headless", "--skip-consent", "--seed", str(seed), "--autoplay", "classic",
               "--frames", str(FRAMES_PER_ATTEMPT * attempts), "--data-dir", data]
        if assets:
            cmd += ["--assets", str(assets)]
        try:
            proc = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=timeout, check=False)
            output, problem = proc.stdout, None if proc.returncode == 0 else f"exit status {proc.returncode}"
        except subprocess.TimeoutExpired as e:
            output, problem = e.stdout or b"", f"no result within {timeout} s"
    results = []
    for m in END_LINE.finditer(output.decode("utf-8", "replace")):
        if int(m.group(2)) != stage:
            problem = f"played stage {m.group(2)}, not {stage}"
            break
        results.append((m.group(1) == "stage cleared", int(m.group(3)), int(m.group(4))))
    if problem is None and len(results) != attempts:
        problem = f"{len(results)} of {attempts} attempts ended"
    return stage, results[:attempts], time.monotonic() - started, problem


def median(values):
    return f"{statistics.median(values):.0f}" if values else "-"


def table(stages, rows, outcomes):
    lines = ["| stage | goal | barrels | bubbles | attempts | cleared | clear rate | drops to clear (median) | score at game over (median) |",
             "|---:|---|---:|---:|---:|---:|---:|---:|---:|"]
    for s in stages:
        row = rows.get(s)
        results = outcomes[s]
        clears = [r for r in results if r[0]]
        fails = [r for r in results if not r[0]]
        rate = f"{100 * len(clears) / len(results):.0f} %" if results else "-"
        lines.append(f"| {s} | {goal_text(row)} | {row['barrel'] if row else '?'} | "
                     f"{str(row['bubble']) + ' %' if row else '?'} | {len(results)} | {len(clears)} | {rate} | "
                     f"{median([r[2] for r in clears])} | {median([r[1] for r in fails])} |")
    return "\n".join(lines)


def summary(stages, outcomes):
    def rate(group):
        played = [r for s in group for r in outcomes[s]]
        return 100 * sum(r[0] for r in played) / len(played) if played else 0

    first = [s for s in stages if s <= 10]
    never = [s for s in stages if outcomes[s] and not any(r[0] for r in outcomes[s])]
    below = [s for s in first if outcomes[s] and rate([s]) < 50]
    lines = []
    if first:
        lines.append(f"- Stages {first[0]}-{first[-1]}: {rate(first):.0f} % of the attempts clear"
                     + (f"; below half: {', '.join(map(str, below))}." if below else "; every one clears more often than not."))
    lines.append(f"- All {len(stages)} stages: {rate(stages):.0f} % of the attempts clear.")
    lines.append("- Never cleared: " + (", ".join(map(str, never)) + "." if never else "none."))
    return "\n".join(lines)


def write_markdown(path, command, text):
    section = f"{BEGIN_MARK}\nMade by `{command}`\n(after `cmake --build build`).\n\n{text}\n{END_MARK}"
    if path.exists():
        old = path.read_text(encoding="utf-8")
        if BEGIN_MARK in old and END_MARK in old:
            head, rest = old.split(BEGIN_MARK, 1)
            path.write_text(head + section + rest.split(END_MARK, 1)[1], encoding="utf-8")
            return
    path.write_text(f"# Classic balance\n\n{section}\n", encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--stages", default="1-40", help="e.g. 1-40 or 3,7,12-15")
    parser.add_argument("--attempts", type=int, default=40, help="attempts per stage")
    parser.add_argument("--per-process", type=int, default=5, help="attempts one process plays in a row")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) - 1), help="processes at once")
    parser.add_argument("--seed", type=int, default=1, help="first seed; every process gets its own")
    parser.add_argument("--jellybox", type=Path, default=ROOT / "build" / "app" / "jellybox")
    parser.add_argument("--assets", type=Path, help="assets folder to play (default: the program's own)")
    parser.add_argument("--timeout", type=int, default=1800, help="seconds one process may take")
    parser.add_argument("--markdown", type=Path, help="write the table into this file")
    args = parser.parse_args()
    if args.attempts < 1 or args.per_process < 1 or args.jobs < 1:
        parser.error("--attempts, --per-process and --jobs must be positive")
    try:
        stages = parse_stages(args.stages)
    except ValueError:
        parser.error(f"--stages {args.stages}: give numbers and ranges such as 1-40 or 3,7,12-15")
    if not stages or stages[0] < 1:
        parser.error("stages are numbered from 1")
    if not args.jellybox.exists():
        parser.error(f"{args.jellybox} does not exist; build it first (cmake --build build)")

    rows = stage_rows(args.assets or ROOT / "assets")
    # Later stages take longer: start them first so the last processes to finish are short.
    work = []
    for s in sorted(stages, reverse=True):
        for first in range(0, args.attempts, args.per_process):
            work.append((s, min(args.per_process, args.attempts - first), args.seed + s * 1000 + first))
    outcomes = {s: [] for s in stages}
    problems = []
    started = time.monotonic()
    with ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(play, args.jellybox, args.assets, s, n, seed, args.timeout) for s, n, seed in work]
        for done, f in enumerate(as_completed(futures), 1):
            stage, results, seconds, problem = f.result()
            outcomes[stage].extend(results)
            if problem:
                problems.append(f"stage {stage}: {problem}")
            print(f"[{done}/{len(work)}] stage {stage}: {sum(r[0] for r in results)}/{len(results)} cleared "
                  f"in {seconds:.0f} s", file=sys.stderr)
    elapsed = time.monotonic() - started

    text = table(stages, rows, outcomes) + "\n\n" + summary(stages, outcomes)
    text += f"\n\n{sum(map(len, outcomes.values()))} attempts in {elapsed / 60:.1f} minutes with {args.jobs} processes."
    if problems:
        text += "\n\nProblems:\n" + "\n".join(f"- {p}" for p in problems)
    print(text)
    if args.markdown:
        command = (f"tools/balance/balance.py --stages {args.stages} --attempts {args.attempts} "
                   f"--per-process {args.per_process} --seed {args.seed}")
        write_markdown(args.markdown, command, text)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
