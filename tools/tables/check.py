#!/usr/bin/env python3
"""Checks the authored level tables and the string tables under assets/json (and the consent's).

Usage: check.py [--assets DIR] [--curve]
Prints every problem found and exits with status 1 when there is any.
"""
import argparse
import json
import math
import re
import struct
import sys
from decimal import Decimal
from pathlib import Path

MAX_LEVEL = 11
CLASSIC_TABLES = ["createJson_1", "createJson_2", "createJson_3"]
OTHER_TABLES = ["createJson_TimeAttack", "createJson_Infinite"]
# Classic looks up creation rows only while the highest level is at most this.
CLASSIC_ROW_LIMIT = 10
MIN_STAGES = 40
# Hard limits the game's loader refuses a table for (game/play/LevelTables.h keeps the same).
MAX_CLEAR_COUNT = 100
MAX_BARRELS = 20  # what the barrel band of the box holds
EASY_STAGES = 10
EASY_GOAL_LEVELS = range(5, 8)
EASY_GOAL_COUNTS = range(1, 3)
EARLY_ROWS = 3
EARLY_MAX_DRAWN = 4
MAX_DRAWN = 7

# Box and jelly sizes in world units. A goal pile may fill this share of the box height: the
# rest is for the jellies still being merged, the barrels and the end zone above.
BOX_WIDTH = 9.4
BOX_HEIGHT = 13.0
GOAL_PILE_SHARE = 0.6

FORMAT_IDS = {4, 5, 6, 20, 23}
CONSENT_TABLE = "../Text Assets/GDPRLocalizationText"
REQUIRED_IDS = {4, 5, 6, 8, 20, 23, 36, 39, 20001, 20102, 20103, 20118, 20122, 20123, 20124, 20125}
FRAMEWORK_IDS = {4, 36, 39, 20001, 20102, 20103, 20118, 20122, 20123, 20124, 20125}
LANGUAGES = ("kr", "jp", "en")
# Japanese texts mark where their lines may break with zero-width spaces; the game then wraps
# them only there (and at spaces), keeping words whole. A longer text without marks would break
# between any two characters.
BREAK_MARK = "\u200b"
UNMARKED_JP_MAX = 8
PLACEHOLDER = re.compile(r"\{(\d+)(?:,-?\d+)?(?::[^{}]*)?\}")


def jelly_radius(level):
    return 0.4 + (2.6 - 0.4) * (level - 1) / (MAX_LEVEL - 1)


def goal_fits(level, count):
    """Whether `count` jellies of `level` can rest in the box together: rows of discs, each row
    nested into the gaps of the one below when a row holds two or more."""
    d = 2 * jelly_radius(level)
    per_row = int(BOX_WIDTH // d)
    if per_row == 0:
        return False
    rows = math.ceil(count / per_row)
    step = d * math.sqrt(3) / 2 if per_row > 1 else d
    return d + (rows - 1) * step <= BOX_HEIGHT * GOAL_PILE_SHARE


def goal_work(level, count):
    """Level-1 jellies it takes to build the goal."""
    return count * 2 ** (level - 1)


def classic_table_for(stage):
    return CLASSIC_TABLES[0] if stage <= 5 else CLASSIC_TABLES[1] if stage <= 9 else CLASSIC_TABLES[2]


class Checker:
    def __init__(self, folder):
        self.folder = folder
        self.problems = []

    def fail(self, where, text):
        self.problems.append(f"{where}: {text}")

    def load(self, name):
        path = self.folder / f"{name}.json"

        def no_duplicates(pairs):
            keys = [k for k, _ in pairs]
            for k in set(keys):
                if keys.count(k) > 1:
                    self.fail(path.name, f'key "{k}" appears twice in one object')
            return dict(pairs)

        try:
            text = path.read_text(encoding="utf-8")
            return json.loads(text, parse_float=Decimal, object_pairs_hook=no_duplicates)
        except OSError as e:
            self.fail(path.name, f"cannot read ({e.strerror})")
        except json.JSONDecodeError as e:
            self.fail(path.name, f"not JSON ({e})")
        return None

    # Creation tables -----------------------------------------------------------------------

    def creation_table(self, name, min_rows):
        doc = self.load(name)
        if doc is None:
            return None
        rows = doc.get("levelGroup") if isinstance(doc, dict) else None
        if not isinstance(rows, list):
            self.fail(name, 'needs an object with the array "levelGroup"')
            return None
        if len(rows) < min_rows:
            self.fail(name, f"has {len(rows)} rows, needs at least {min_rows}")
        table = []
        prev_top = 0
        for i, row in enumerate(rows):
            where = f"{name} row {i}"
            weights = self.creation_row(where, i, row)
            table.append(weights)
            if weights is None:
                continue
            top = max((k + 1 for k, w in enumerate(weights) if w > 0), default=0)
            if i < EARLY_ROWS and top > EARLY_MAX_DRAWN:
                self.fail(where, f"an early row draws level {top}, at most {EARLY_MAX_DRAWN} expected")
            if top > MAX_DRAWN:
                self.fail(where, f"draws level {top}, at most {MAX_DRAWN} expected")
            if top < prev_top:
                self.fail(where, f"draws at most level {top}, less than the row before ({prev_top})")
            prev_top = max(prev_top, top)
        return table

    def creation_row(self, where, index, row):
        if not isinstance(row, dict):
            self.fail(where, "is not an object")
            return None
        if row.get("level") != index + 1 or isinstance(row.get("level"), bool):
            self.fail(where, f'"level" is {row.get("level")!r}, expected {index + 1}')
        values = row.get("multiValue")
        if not isinstance(values, list) or not values:
            self.fail(where, '"multiValue" must be a non-empty array')
            return None
        if not all(isinstance(v, (int, Decimal)) and not isinstance(v, bool) for v in values):
            self.fail(where, '"multiValue" holds something other than numbers')
            return None
        if len(values) > MAX_LEVEL:
            self.fail(where, f"has {len(values)} entries, at most {MAX_LEVEL}")
        if any(v < 0 for v in values):
            self.fail(where, "has a negative chance")
        total = sum(Decimal(v) for v in values)
        if total > 100:
            self.fail(where, f"adds up to {total}, more than 100")
        elif total != 100:
            self.fail(where, f"adds up to {total}: draws above it choose no jelly")
        else:
            # The game sums in single precision; a draw of exactly 100 must still find a jelly.
            running = 0.0
            for v in values:
                running = struct.unpack("f", struct.pack("f", running + float(v)))[0]
            if running < 100.0:
                self.fail(where, f"sums to {running!r} in single precision, below 100")
        if values[0] <= 0:
            self.fail(where, "never draws level 1")
        return [float(v) for v in values]

    # Stage table ---------------------------------------------------------------------------

    def stage_table(self, classic):
        name = "stageClearJson"
        doc = self.load(name)
        if doc is None:
            return []
        rows = doc.get("stageClearGroup") if isinstance(doc, dict) else None
        if not isinstance(rows, list):
            self.fail(name, 'needs an object with the array "stageClearGroup"')
            return []
        if len(rows) < MIN_STAGES:
            self.fail(name, f"has {len(rows)} stages, needs at least {MIN_STAGES}")
        fields = ("stageLevel", "jellyLevel", "clearCount", "barrel", "bubble")
        stages = []
        for i, row in enumerate(rows):
            where = f"{name} stage {i + 1}"
            if not isinstance(row, dict) or not all(
                    isinstance(row.get(f), int) and not isinstance(row.get(f), bool) for f in fields):
                self.fail(where, f"needs the whole numbers {', '.join(fields)}")
                continue
            stage, goal, count, barrels, bubble = (row[f] for f in fields)
            if stage != i + 1:
                self.fail(where, f"is numbered {stage}")
            if not 0 <= goal <= MAX_LEVEL:
                self.fail(where, f"goal level {goal} is outside 0..{MAX_LEVEL}")
                continue
            if not 1 <= count <= MAX_CLEAR_COUNT:
                self.fail(where, f"clear count {count} is outside 1..{MAX_CLEAR_COUNT}")
            if not 0 <= barrels <= MAX_BARRELS:
                self.fail(where, f"barrel count {barrels} is outside 0..{MAX_BARRELS}")
            if not 0 <= bubble <= 100:
                self.fail(where, f"bubble chance {bubble} is outside 0..100")
            if goal == 0:
                if count > barrels:
                    self.fail(where, f"bonus stage asks for {count} barrels but places {barrels}")
            else:
                self.goal_reachable(where, stage, goal, count, classic)
            if i < EASY_STAGES and (goal not in EASY_GOAL_LEVELS or count not in EASY_GOAL_COUNTS):
                self.fail(where, f"goal {count} x level {goal} is not an easy opening stage")
            stages.append((stage, goal, count, barrels, bubble))
        if stages and stages[-1][1] == 0:
            self.fail(name, "the last stage repeats past the end of the table and must not be a bonus stage")
        self.rising_difficulty(name, stages)
        return stages

    def goal_reachable(self, where, stage, goal, count, classic):
        if not goal_fits(goal, count):
            self.fail(where, f"{count} jellies of level {goal} do not fit in the box together")
        if goal == MAX_LEVEL and count > 1:
            self.fail(where, "after the first level-11 jelly Classic draws no more jellies")
        table_name = classic_table_for(stage)
        table = classic.get(table_name)
        if table is None:
            return
        for r in range(1, min(goal, CLASSIC_ROW_LIMIT) + 1):
            weights = table[r - 1] if r - 1 < len(table) else None
            if weights is None:
                self.fail(where, f"{table_name} has no usable row for highest level {r}")
                continue
            drawn = max(k + 1 for k, w in enumerate(weights) if w > 0)
            if drawn >= goal:
                self.fail(where, f"{table_name} row {r - 1} drops level {drawn} jellies, the goal is level {goal}")

    def rising_difficulty(self, name, stages):
        blocks = {}
        for stage, goal, count, _, _ in stages:
            if goal > 0:
                blocks.setdefault((stage - 1) // 10, []).append(goal_work(goal, count))
        prev = 0
        for b in sorted(blocks):
            avg = sum(blocks[b]) / len(blocks[b])
            if avg < prev:
                self.fail(name, f"stages {b * 10 + 1}-{b * 10 + 10} are easier on average than the ten before")
            prev = avg

    # Fall speeds ---------------------------------------------------------------------------

    def speeds(self):
        name = "m_ListJellySpeed"
        doc = self.load(name)
        if doc is None:
            return
        if not isinstance(doc, list) or len(doc) != MAX_LEVEL:
            self.fail(name, f"must be an array of {MAX_LEVEL} numbers, one per level")
            return
        for i, v in enumerate(doc):
            if isinstance(v, bool) or not isinstance(v, (int, Decimal)) or not 0 < v <= 5:
                self.fail(name, f"level {i + 1}: gravity scale {v!r} is not a number in (0, 5]")

    # String table --------------------------------------------------------------------------

    def strings(self, name="LocalizationText", required=REQUIRED_IDS, taken=frozenset()):
        doc = self.load(name)
        if doc is None:
            return set()
        entries = doc.get("StringList") if isinstance(doc, dict) else None
        if not isinstance(entries, list):
            self.fail(name, 'needs an object with the array "StringList"')
            return set()
        ids = set()
        for n, entry in enumerate(entries):
            if not isinstance(entry, dict):
                self.fail(name, f"entry {n} is not an object")
                continue
            sid = entry.get("String_id")
            if isinstance(sid, str) and re.fullmatch(r"-?\d+", sid):
                sid = int(sid)
            if not isinstance(sid, int) or isinstance(sid, bool):
                self.fail(name, f"entry {n} has no whole-number String_id")
                continue
            where = f"{name} id {sid}"
            if sid in ids or sid in taken:
                self.fail(where, "appears twice")
            ids.add(sid)
            extra = set(entry) - {"String_id", *LANGUAGES}
            if extra:
                self.fail(where, f"has unknown keys {sorted(extra)}")
            for lang in ("jp", "en"):
                if not isinstance(entry.get(lang), str) or not entry[lang].strip():
                    self.fail(where, f'has no "{lang}" text')
            if "kr" in entry and (not isinstance(entry["kr"], str) or not entry["kr"].strip()):
                self.fail(where, 'has an empty "kr" text; leave the key out instead')
            if sid in FRAMEWORK_IDS and "kr" not in entry:
                self.fail(where, 'is shown by the framework and needs a "kr" text')
            self.text_format(where, sid, {l: entry[l] for l in LANGUAGES if isinstance(entry.get(l), str)})
            if isinstance(entry.get("jp"), str):
                self.break_marks(where, entry["jp"])
        missing = required - ids
        if missing:
            self.fail(name, f"lacks the ids {sorted(missing)}")
        return ids

    def text_format(self, where, sid, texts):
        slots = {}
        for lang, text in texts.items():
            if text != text.strip():
                self.fail(where, f'"{lang}" text has spaces at its ends')
            if "{" in PLACEHOLDER.sub("", text) or "}" in PLACEHOLDER.sub("", text):
                self.fail(where, f'"{lang}" text has a brace that is not a placeholder')
            slots[lang] = {int(m.group(1)) for m in PLACEHOLDER.finditer(text)}
        if len({frozenset(s) for s in slots.values()}) > 1:
            self.fail(where, f"languages use different placeholders {slots}")
        if sid in FORMAT_IDS and any(0 not in s for s in slots.values()):
            self.fail(where, "is used as a format and needs {0} in every language")

    def break_marks(self, where, text):
        plain = PLACEHOLDER.sub("0", text)
        if BREAK_MARK not in text:
            if len(plain) > UNMARKED_JP_MAX and " " not in plain:
                self.fail(where, f'"jp" text of {len(plain)} characters marks no line breaks (U+200B)')
            return
        pieces = text.split(BREAK_MARK)
        if any(not p or p != p.strip() for p in pieces):
            self.fail(where, '"jp" text has a break mark at an end, beside a space or beside another')

    def readme_ids(self, ids):
        path = self.folder / "README.md"
        try:
            text = path.read_text(encoding="utf-8")
        except OSError:
            self.fail("README.md", "is missing; it documents the text ids")
            return
        listed = [int(m) for m in re.findall(r"^\|\s*(\d+)\s*\|", text, re.MULTILINE)]
        for sid in sorted(set(listed) - ids):
            self.fail("README.md", f"lists id {sid}, which the string table lacks")
        for sid in sorted(ids - set(listed)):
            self.fail("README.md", f"does not explain id {sid}")
        for sid in sorted({s for s in listed if listed.count(s) > 1}):
            self.fail("README.md", f"lists id {sid} twice")


def main():
    default = Path(__file__).resolve().parents[2] / "assets" / "json"
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", type=Path, default=default, help="folder of the tables (assets/json)")
    parser.add_argument("--curve", action="store_true", help="print the stage difficulty curve")
    args = parser.parse_args()

    c = Checker(args.assets)
    classic = {n: c.creation_table(n, CLASSIC_ROW_LIMIT) for n in CLASSIC_TABLES}
    for n in OTHER_TABLES:
        c.creation_table(n, MAX_LEVEL)
    stages = c.stage_table({n: t for n, t in classic.items() if t is not None})
    c.speeds()
    ids = c.strings()
    # The consent package's own table, which its settings add to the framework's texts.
    c.readme_ids(ids | c.strings(CONSENT_TABLE, frozenset(), ids))

    if args.curve:
        for stage, goal, count, barrels, bubble in stages:
            goal_text = f"break {count} barrels" if goal == 0 else f"{count} x level {goal}"
            work = "" if goal == 0 else f"  work {goal_work(goal, count)}"
            print(f"stage {stage:3}: {goal_text:18} barrels {barrels}  bubbles {bubble:3}%{work}")
    for p in c.problems:
        print(p)
    if c.problems:
        print(f"{len(c.problems)} problem(s)")
        return 1
    print(f"tables in {args.assets} are consistent ({len(stages)} stages)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
