# Settings the Debian emscripten toolchain needs; sourced by the web scripts.
# Its JavaScript helpers (acorn) live in Debian's node folder, and Node's
# experimental fetch breaks the compiler's own downloads check.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export NODE_OPTIONS=--no-experimental-fetch
# Never let emscripten try to download its ports: everything is built here.
export EMCC_SKIP_SANITY_CHECK=1
WEB_ROOT=${WEB_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build-web}
WEB_SRC=$WEB_ROOT/src
WEB_PREFIX=$WEB_ROOT/deps
