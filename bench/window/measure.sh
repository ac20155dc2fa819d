#!/bin/bash
# Window figures under Xvfb: CPU per frame, resident memory, unfocused CPU and
# the first frame, on a stage-5 save (every product at level 25).
#   bench/window/measure.sh BINARY [play options...]
# Needs xvfb, python3 and a C compiler with libx11-dev (for unfocus.c).
set -euo pipefail
bin=$(realpath "$1"); shift
here=$(cd "$(dirname "$0")" && pwd)
content="$here/../../content"
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O1 -o "$work/unfocus" "$here/unfocus.c" -lX11
python3 - "$content" "$work/data" <<'PY'
import json, os, sys
content, out = sys.argv[1], sys.argv[2]
cfg = json.load(open(os.path.join(content, "Configs/Stages/5.json")))
products = [{"ProductType": p["product"], "ProductName": p["productName"], "ProductLevel": 25,
             "ProductCost": p["startCost"], "ProductTime": p["startProductionTime"],
             "ProductUpgradeCost": 1e300, "upgradeCost": 1e300} for p in cfg["products"]]
save = {"StageId": 5, "TutorialStep": 5000, "LastTime": 0,
        "CurrentStage": {"Gold": 0, "CurrentProducts": products, "CurrentUpgradeIds": [u["id"] for u in cfg["upgrades"]]}}
os.makedirs(out, exist_ok=True)
json.dump(save, open(os.path.join(out, "data.json"), "w"))
PY
disp=:$((90 + RANDOM % 9))
Xvfb "$disp" -screen 0 1280x1024x24 -nolisten tcp &
sleep 1
export DISPLAY=$disp
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # clock ticks
tick=$(getconf CLK_TCK)
"$bin" play --data-dir "$work/data" "$@" 2>"$work/log" &
pid=$!
sleep 8  # splash, loading screen, the shop open and busy
a=$(cpu $pid); sleep 10; b=$(cpu $pid)
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
"$work/unfocus" & uf=$!
sleep 2
c=$(cpu $pid); sleep 10; d=$(cpu $pid)
kill $uf
kill -TERM $pid; wait $pid || true
awk -v a=$a -v b=$b -v c=$c -v d=$d -v t=$tick -v rss=$rss 'BEGIN {
  printf "focused:   %.1f %% CPU, %.2f ms CPU per frame at 70 fps\n", (b-a)/t*10, (b-a)/t/700*1000;
  printf "unfocused: %.1f %% CPU\n", (d-c)/t*10;
  printf "RSS:       %.0f MiB\n", rss/1024 }'
grep -h "first frame" "$work/log" || true
