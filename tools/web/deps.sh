#!/usr/bin/env bash
# Builds the libraries the game needs as WebAssembly static libraries, from
# Debian's own source packages (tools/web/deps.lock), into build-web/deps/.
# Runs once: a stamp of the lock file, these scripts and the compiler version
# keeps the result until one of them changes.
#
# Only what the game uses is switched on: SDL2, FreeType, SDL2_ttf without
# HarfBuzz, SDL2_mixer with its own Ogg Vorbis decoder, SDL2_image for saving
# PNG pictures, and fmt.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/env.sh"
source "$here/sources.sh"

jobs=${WEB_JOBS:-6}
stamp_file=$WEB_PREFIX/.stamp
# The whole of emcc's answer is read: cutting it short would kill it mid-write.
compiler=$(emcc --version)
stamp=$( (cat "$here/deps.lock" "$here/deps.sh" "$here/sources.sh" "$here/env.sh"; echo "${compiler%%$'\n'*}") | sha256sum | cut -d' ' -f1)
if [[ -f $stamp_file && $(cat "$stamp_file") == "$stamp" ]]; then
    exit 0
fi

rm -rf "$WEB_PREFIX" "$WEB_ROOT/deps-build"
mkdir -p "$WEB_PREFIX" "$WEB_SRC" "$WEB_ROOT/deps-build"
log_dir=$WEB_ROOT/deps-build/logs
mkdir -p "$log_dir"

pinned() { awk -v p="$1" '$1 == p { print $2 }' "$here/deps.lock"; }

# emcmake configure, build and install of source package $1 with extra options.
cmake_lib() {
    local pkg=$1
    shift
    local version
    version=$(web_fetch_source "$pkg" "$(pinned "$pkg")" | tail -n1)
    echo "web: building $pkg $version"
    local build=$WEB_ROOT/deps-build/$pkg
    local log=$log_dir/$pkg.log
    if ! {
        emcmake cmake -S "$WEB_SRC/$pkg" -B "$build" -G "Unix Makefiles" \
            -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" \
            -DCMAKE_PREFIX_PATH="$WEB_PREFIX" \
            -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
            -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
            -DBUILD_SHARED_LIBS=OFF \
            -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
            "$@" &&
            cmake --build "$build" -j "$jobs" &&
            cmake --install "$build"
    } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "web: building $pkg failed (log: $log)" >&2
        exit 1
    fi
    echo "$pkg $version" >>"$WEB_PREFIX/versions.txt"
}

cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake_lib freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
cmake_lib libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
cmake_lib libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
cmake_lib fmtlib -DFMT_DOC=OFF -DFMT_TEST=OFF -DFMT_INSTALL=ON

echo "$stamp" >"$stamp_file"
echo "web: libraries ready in $WEB_PREFIX"
