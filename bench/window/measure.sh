#!/bin/bash
# Window figures under Xvfb: CPU per frame, resident memory, unfocused CPU and
# the first frame, on a stage-5 save (every product at level 25). CPU per
# frame is the game's CPU time over the frames it showed, not an assumed rate.
#   bench/window/measure.sh BINARY [play options...]
# The save was last played long ago, so the offline earnings stay open over
# the shop; SHOP=1 makes it a save played a moment ago: the shop alone.
# Needs xvfb, python3 and a C compiler with libx11-dev (for unfocus.c).
set -euo pipefail
bin=$(realpath "$1"); shift
here=$(cd "$(dirname "$0")" && pwd)
content="$here/../../content"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; [ -n "${KEEP_LOG:-}" ] && cp "$work/log" "$KEEP_LOG"; rm -rf "$work"' EXIT
cc -O1 -o "$work/unfocus" "$here/unfocus.c" -lX11
python3 - "$content" "$work/data" "${SHOP:-0}" <<'PY'
import json, os, sys, time
content, out = sys.argv[1], sys.argv[2]
last = int(time.time()) if sys.argv[3] == "1" else 0
cfg = json.load(open(os.path.join(content, "Configs/Stages/5.json")))
products = [{"ProductType": p["product"], "ProductName": p["productName"], "ProductLevel": 25,
             "ProductCost": p["startCost"], "ProductTime": p["startProductionTime"],
             "ProductUpgradeCost": 1e300, "upgradeCost": 1e300} for p in cfg["products"]]
save = {"StageId": 5, "TutorialStep": 5000, "LastTime": last,
        "CurrentStage": {"Gold": 0, "CurrentProducts": products, "CurrentUpgradeIds": [u["id"] for u in cfg["upgrades"]]}}
os.makedirs(out, exist_ok=True)
json.dump(save, open(os.path.join(out, "data.json"), "w"))
PY
disp=:$((90 + RANDOM % 9))
Xvfb "$disp" -screen 0 1280x1024x24 -nolisten tcp &
sleep 1
export DISPLAY=$disp
# The game logs its own figures on SIGUSR1: frames shown, frames played, CPU
# seconds (all its threads) and seconds since start. Prints them as
# "shown played cpu wall".
figures() {
  local n; n=$(grep -c "Window figures" "$work/log" || true)
  kill -USR1 "$pid"
  for _ in $(seq 50); do
    [ "$(grep -c "Window figures" "$work/log" || true)" -gt "$n" ] && break
    sleep 0.02
  done
  grep "Window figures" "$work/log" | tail -1 | sed -E 's/.*: ([0-9]+) frames shown, ([0-9]+) frames played, ([0-9.]+) s CPU, ([0-9.]+) s since start.*/\1 \2 \3 \4/'
}
"$bin" play --content "$content" --data-dir "$work/data" "$@" 2>"$work/log" &
pid=$!
sleep 8  # splash, loading screen, the shop open and busy
a=$(figures); sleep 10; b=$(figures)
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
"$work/unfocus" & uf=$!
sleep 2
c=$(figures); sleep 10; d=$(figures)
kill $uf
kill -TERM $pid; wait $pid || true
echo "$a $b $c $d $rss" | awk '{
  shown = $5 - $1; cpu = $7 - $3; wall = $8 - $4;
  printf "focused:   %.1f fps shown (%.1f played), %.1f %% CPU, %.2f ms CPU per frame shown\n", shown / wall, ($6 - $2) / wall, cpu / wall * 100, cpu / shown * 1000;
  ushown = $13 - $9; ucpu = $15 - $11; uwall = $16 - $12;
  printf "unfocused: %.1f fps shown (%.1f played), %.1f %% CPU\n", ushown / uwall, ($14 - $10) / uwall, ucpu / uwall * 100;
  printf "RSS:       %.0f MiB\n", $17 / 1024 }'
grep -h "first frame" "$work/log" || true
