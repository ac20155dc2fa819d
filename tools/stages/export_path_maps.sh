#!/bin/sh
# Re-exports the shipped path maps after the stage templates changed.
# Usage: tools/stages/export_path_maps.sh [path to the whiskerdom binary]
set -e
bin=${1:-build/whiskerdom}
out=content/Stages/Paths
mkdir -p "$out"
for stage in 1 2 3 4 5 6 7; do
    for graph in customer employee casher; do
        if [ "$graph" = casher ] && [ "$stage" -lt 5 ]; then continue; fi
        name=$(echo "$graph" | sed 's/^./\U&/')
        "$bin" pathmap export --stage "$stage" --graph "$graph" -o "$out/Stage${stage}_${name}.json"
    done
done
