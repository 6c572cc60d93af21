#!/usr/bin/env bash
# Makes the pictures of the user's guide anew from the programs' real windows: builds the
# screenshots tool and runs each program's tour on the Qt offscreen platform, writing
# docs/images/*.png. Run it after a change to a window the guide shows, and commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
[ -f build/CMakeCache.txt ] || cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target screenshots
mkdir -p docs/images
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for program in quillet brassol; do
  if ! QT_QPA_PLATFORM=offscreen build/docs/screens/screenshots "$program" docs/images 2>"$log"; then
    # The platform's own notices say nothing about the failure.
    grep -v "^This plugin does not support" "$log" >&2
    exit 1
  fi
done
echo "Pictures written to docs/images/." >&2
