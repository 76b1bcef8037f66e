#!/usr/bin/env bash
# Kills a playing game with SIGKILL at seeded random moments (mid-game, at stage clears and game
# ends, whatever store write is under way), then starts it again on the same data folder: the
# store must open clean and no record may go back. Usage: kill9.sh JELLYBOX DIR [ROUNDS] [SEED]
# (CI runs a short campaign; a long one is e.g. ROUNDS=300).
set -euo pipefail
jellybox=$1
dir=$2
rounds=${3:-6}
RANDOM=${4:-18}
rm -rf "$dir"
mkdir -p "$dir"
data="$dir/data"
fail() { echo "FAIL (round $round): $*" >&2; exit 1; }
record() { grep -oE "\"$1\": \"?[0-9]+" "$dir/report.json" | grep -oE '[0-9]+$' || echo 0; }
keys=(BestScore BestScore_TimeAttack BestScore_Infinite HighestPlayLevel TotalScore_Infinite)
declare -A before
for k in "${keys[@]}"; do before[$k]=0; done
modes=(classic timeattack infinite)

for round in $(seq "$rounds"); do
  mode=${modes[$((round % 3))]}
  "$jellybox" --headless --skip-consent --autoplay "$mode" --seed "$round" --data-dir "$data" 2>/dev/null &
  pid=$!
  # 0.2 to 2.7 s in: the early rounds die mid-stage, the later ones after clears and game ends.
  sleep "$((RANDOM % 3)).$((RANDOM % 10))$((RANDOM % 10))"
  sleep 0.2
  kill -KILL "$pid"
  wait "$pid" 2>/dev/null || true

  "$jellybox" --headless --skip-consent --frames 2 --data-dir "$data" --report "$dir/report.json" 2>"$dir/restart.err" ||
    fail "the restart failed: $(tail -3 "$dir/restart.err")"
  if grep -q "\[Error\] store:" "$dir/restart.err"; then fail "the store did not open clean: $(grep store: "$dir/restart.err")"; fi
  if ls "$data" | grep -q damaged; then fail "the store was moved aside as damaged"; fi
  for k in "${keys[@]}"; do
    now=$(record "$k")
    [ "$now" -ge "${before[$k]}" ] || fail "$k went back from ${before[$k]} to $now"
    before[$k]=$now
  done
done
echo "$rounds kills: the store opened clean each time; records: $(for k in "${keys[@]}"; do printf '%s=%s ' "$k" "${before[$k]}"; done)"
