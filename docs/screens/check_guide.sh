#!/usr/bin/env bash
# Runs both programs' tours into a temporary folder and checks the guide's pictures: every picture
# a page of the guide (DOCS_DIR/*.md) links as images/NAME.png must have been written by a tour (so
# a window change that breaks a tour fails here), be a real picture of some size, and be committed
# under DOCS_DIR/images/ with the same size (a picture of today's windows).
# Usage: check_guide.sh SCREENSHOTS_EXECUTABLE DOCS_DIR
set -euo pipefail
tool=$1
docs=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for program in quillet brassol; do
  if ! QT_QPA_PLATFORM=offscreen "$tool" "$program" "$out" >/dev/null 2>"$out/$program.log"; then
    grep -v "^This plugin does not support" "$out/$program.log" >&2
    fail "the $program tour failed"
  fi
done

# A PNG's width and height ("W H"), from its header; empty when the file is no PNG.
png_size() {
  local head
  head=$(od -An -tx1 -N24 "$1" | tr -d ' \n')
  [ "${head:0:16}" = "89504e470d0a1a0a" ] || return 0
  echo "$((16#${head:32:8})) $((16#${head:40:8}))"
}

mapfile -t linked < <(grep -ho 'images/[A-Za-z0-9_.-]*\.png' "$docs"/*.md | sort -u)
[ ${#linked[@]} -gt 0 ] || fail "the guide links no pictures"
for link in "${linked[@]}"; do
  name=${link#images/}
  [ -f "$out/$name" ] || fail "$link is linked by the guide but no tour writes it"
  size=$(png_size "$out/$name")
  [ -n "$size" ] || fail "the tour wrote $name, but it is no PNG"
  read -r w h <<<"$size"
  [ "$w" -ge 200 ] && [ "$h" -ge 100 ] || fail "$name is only ${w}x${h}"
  [ -f "$docs/$link" ] || fail "$link is not committed (run scripts/screenshots.sh)"
  [ "$(png_size "$docs/$link")" = "$size" ] ||
    fail "$link is not the size of today's window ($size); run scripts/screenshots.sh"
done
echo "the guide's ${#linked[@]} pictures are written by the tours and committed"
