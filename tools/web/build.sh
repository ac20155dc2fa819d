#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/ (libraries first, once).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
"$here/deps.sh"
game=$WEB_ROOT/game
if [[ ! -f $game/CMakeCache.txt ]]; then
    emcmake cmake -S "$here/../.." -B "$game" -G "Unix Makefiles" \
        -DCMAKE_BUILD_TYPE=Release \
        -DWHISKERDOM_WEB_DEPS="$WEB_PREFIX" \
        -DWEB_SITE="$WEB_ROOT/site" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
fi
cmake --build "$game" -j "${WEB_JOBS:-6}"
echo "web: the game is in $WEB_ROOT/site"
