#!/usr/bin/env bash
# Checks that the game works once installed, away from the source tree:
#   1. `cmake --install` to a fresh prefix; the installed binary plays a
#      minute with the greedy bot and draws a screenshot, started from an
#      empty folder; the desktop entry and AppStream metadata validate.
#   2. `cpack -G DEB`; lintian reports no errors.
#   3. As root: `dpkg -i`, the installed game runs, `dpkg --purge` removes
#      every file it brought and leaves the player's save alone.
# Usage: packaging/check-package.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
work=$(mktemp -d /tmp/whiskerdom-package-XXXXXX)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
unset WHISKERDOM_CONTENT XDG_DATA_HOME

step() { echo "== package check: $*"; }
fail() { echo "package check FAILED: $*" >&2; exit 1; }

# Runs the game from an empty folder with a home of its own, so nothing of
# the source tree or the developer's save can be picked up by accident.
run_game() {
  local exe=$1 name=$2
  shift 2
  local rc=0
  mkdir -p "$work/$name/cwd" "$work/$name/home"
  (cd "$work/$name/cwd" && HOME="$work/$name/home" "$exe" "$@") > "$work/$name.log" 2>&1 || rc=$?
  ((rc == 0)) || { cat "$work/$name.log" >&2; fail "$exe $* exited with $rc"; }
  [[ -z $(ls -A "$work/$name/cwd" | grep -v '^shot.png$' || true) ]] || fail "$exe $* wrote into the folder it started in"
}

play_installed() {
  local exe=$1 share=$2 tag=$3
  run_game "$exe" "$tag-check" config check
  grep -q "configuration ok: $share" "$work/$tag-check.log" || fail "$exe did not run on $share: $(cat "$work/$tag-check.log")"
  run_game "$exe" "$tag-sim" simulate --minutes 1 --bot greedy
  [[ -s $work/$tag-sim/home/.local/share/whiskerdom/data.json ]] || fail "simulate kept no save in the player's data folder"
  run_game "$exe" "$tag-shot" screenshot --out shot.png
  [[ $(head -c 8 "$work/$tag-shot/cwd/shot.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "screenshot wrote no PNG"
}

step "install to a temporary prefix"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }
desktop=("$prefix"/share/applications/*.desktop)
metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
appid=$(basename "${desktop[0]}" .desktop)
for f in "$prefix/bin/whiskerdom" "$prefix/share/whiskerdom/Managers/GameManager.json" \
         "$prefix/share/icons/hicolor/scalable/apps/$appid.svg" "$prefix/share/man/man6/whiskerdom.6.gz"; do
  [[ -e $f ]] || fail "missing after install: $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
  [[ -s $prefix/share/icons/hicolor/${size}x${size}/apps/$appid.png ]] || fail "no ${size}x${size} icon"
done

step "run the installed game from an empty folder"
play_installed "$prefix/bin/whiskerdom" "$prefix/share/whiskerdom" prefix

step "desktop-file-validate and appstreamcli validate"
desktop-file-validate "${desktop[@]}" || fail "desktop-file-validate"
appstreamcli validate --no-net "${metainfo[@]}" || fail "appstreamcli validate"

step "cpack -G DEB"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=("$work"/deb/whiskerdom_*.deb)
[[ -f ${deb[0]} ]] || fail "cpack made no .deb"

step "lintian $(basename "${deb[0]}")"
rc=0
lintian --fail-on error "${deb[0]}" > "$work/lintian.log" 2>&1 || rc=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
((rc == 0)) || fail "lintian reports errors"

if [[ $(id -u) -ne 0 ]]; then
  step "SKIPPED dpkg -i / purge: installing a package needs root"
  exit 0
fi

# dpkg works on the machine's one package database: take turns with other
# checks on this machine and wait out a running apt.
exec 9> /tmp/whiskerdom-package-check.lock
flock 9
dpkg_retry() {
  local tries=0
  until dpkg "$@" > "$work/dpkg.log" 2>&1; do
    grep -q 'lock' "$work/dpkg.log" && ((++tries < 60)) || { cat "$work/dpkg.log" >&2; fail "dpkg $*"; }
    sleep 5
  done
}

step "dpkg -i"
dpkg_retry -i "${deb[0]}"
trap 'dpkg --purge whiskerdom > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
files=$(dpkg -L whiskerdom)
# /usr/games for players, a link in /usr/bin for root and scripts.
[[ -x /usr/games/whiskerdom && $(readlink -f /usr/bin/whiskerdom) == /usr/games/whiskerdom ]] ||
  fail "dpkg -i put no /usr/games/whiskerdom with its /usr/bin link"
play_installed /usr/bin/whiskerdom /usr/share/whiskerdom deb

step "dpkg --purge"
dpkg_retry --purge whiskerdom
trap 'rm -rf "$work"' EXIT
while IFS= read -r f; do
  [[ -f $f || -L $f ]] && fail "purge left $f"
done <<< "$files"
[[ -s $work/deb-sim/home/.local/share/whiskerdom/data.json ]] || fail "purge took the player's save"
step "all passed"
