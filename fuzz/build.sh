#!/bin/sh
# Builds the configuration fuzzer with clang's libFuzzer and the sanitizers,
# then seeds the corpus from the shipped configuration.
#   fuzz/build.sh && build-fuzz/config_fuzz -max_total_time=600 fuzz/corpus
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" "$root/fuzz/config_fuzz.cpp" \
  "$root/src/core/NrbfReader.cpp" "$root/src/core/NrbfWriter.cpp" "$root/src/core/ConfigCodec.cpp" \
  "$root/src/core/RewardData.cpp" "$root/src/engine/Resources.cpp" "$root/src/engine/NumberText.cpp" \
  "$root/src/engine/JsonText.cpp" \
  $(pkg-config --cflags --libs fmt) -o "$out/config_fuzz"
echo "built $out/config_fuzz"
