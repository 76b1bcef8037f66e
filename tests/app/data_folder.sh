#!/usr/bin/env bash
# The data folder: each run writes its log there (the run before kept), a damaged store moved aside
# is on record in it, and a second instance on the same folder is refused while the first runs.
set -euo pipefail
jellybox=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/data"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$jellybox" --headless --frames 5 --data-dir "$dir/data" 2>/dev/null
[ -s "$dir/data/jellybox.log" ] || fail "no log file after the first run"
printf 'not a database at all, not at all' > "$dir/data/prefs.sqlite3"
"$jellybox" --headless --frames 5 --data-dir "$dir/data" 2>/dev/null
[ -s "$dir/data/jellybox.log.old" ] || fail "the first run's log was not kept"
grep -q "is damaged.*moved it to" "$dir/data/jellybox.log" || fail "the moved-aside store is not in the log"

"$jellybox" --headless --frames 100000000 --data-dir "$dir/data" 2>"$dir/first.err" &
first=$!
trap 'kill $first 2>/dev/null || true' EXIT
# Until the first one holds the folder's lock (a loaded machine may take long to start it).
held=0
for _ in $(seq 1800); do
  if ! flock -n "$dir/data/jellybox.lock" true; then
    held=1
    break
  fi
  if ! kill -0 "$first" 2>/dev/null; then
    status=0
    wait "$first" || status=$?
    fail "the first instance ended (status $status) before taking the lock: $(tail -5 "$dir/first.err")"
  fi
  sleep 0.05
done
[ "$held" = 1 ] || fail "the first instance never took the data folder's lock: $(tail -5 "$dir/first.err")"
status=0
"$jellybox" --headless --frames 5 --data-dir "$dir/data" 2>"$dir/second.err" || status=$?
[ "$status" = 1 ] || fail "a second instance exited with $status"
grep -q "another jellybox is running on the data folder" "$dir/second.err" || fail "no clear message: $(cat "$dir/second.err")"
kill "$first"
wait "$first" 2>/dev/null || true
trap - EXIT
echo "data folder checks passed"
