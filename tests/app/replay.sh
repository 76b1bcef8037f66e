#!/usr/bin/env bash
# Two headless runs of one seed, side by side, past a Time Attack game's end (its score posted to
# the game's own ranking service, the next game started): the same frames, so the same report.
# Usage: replay.sh JELLYBOX DIR
set -euo pipefail
jellybox=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
for run in a b; do
  "$jellybox" --headless --autoplay timeattack --seed 5 --frames 8000 --data-dir "$dir/$run" \
    --report "$dir/$run.json" 2>"$dir/$run.log" &
done
status=0
for job in $(jobs -p); do wait "$job" || status=$?; done
[ "$status" -eq 0 ] || { echo "FAIL: a run exited with $status" >&2; tail -3 "$dir"/*.log >&2; exit 1; }
grep -q "Autoplay timeattack: game over" "$dir/a.log" || { echo "FAIL: no game ended" >&2; exit 1; }
grep -q "ranking/simple/myscore" "$dir/a.log" || { echo "FAIL: no score was posted" >&2; exit 1; }
if ! cmp -s "$dir/a.json" "$dir/b.json"; then
  echo "FAIL: the two runs' reports differ:" >&2
  diff "$dir/a.json" "$dir/b.json" | head -20 >&2
  exit 1
fi
echo "the two runs' reports are the same"
