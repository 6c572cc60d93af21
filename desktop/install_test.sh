#!/usr/bin/env bash
# Installs the build as a person would (cmake --install into a fresh prefix, one with a space in
# its path), checks what went where and validates the desktop entries; then, on a virtual display
# and with a fresh home, starts each program through its entry's Exec line from inside the prefix,
# quits it through its menu, and checks that its data folder was made and holds its INI file while
# nothing was written into the prefix; last, removes the installation with its manifest.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
prefix="$work/the prefix"
manifest="$build/install_manifest.txt"
xvfb_pid=""

# A test run must not replace the manifest of the person's own installation.
kept_manifest=""
if [ -f "$manifest" ]; then
  kept_manifest="$work/kept_manifest"
  cp "$manifest" "$kept_manifest"
fi
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ -n "$kept_manifest" ]; then cp "$kept_manifest" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in desktop-file-validate xdotool Xvfb; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

cmake --install "$build" --prefix "$prefix" >"$work/install.log" ||
  fail "cmake --install failed: $(cat "$work/install.log")"
installed_copy="$work/installed"
cp "$manifest" "$installed_copy"

# ---- What went where ---------------------------------------------------------------------------
[ -x "$prefix/bin/tpstool" ] || fail "bin/tpstool is not installed"
"$prefix/bin/tpstool" >/dev/null 2>&1 && fail "tpstool without arguments should refuse"
help=$("$prefix/bin/tpstool" --help 2>&1) || true
grep -q "dump TABLE > FILE.csv" <<<"$help" || fail "the installed tpstool does not run: $help"

declare -A title=([quillet]="Demostración de Quillet Optimisado"
                  [brassol]="Crear Quillet desde el dicionario a partit de cero")
declare -A quit_keys=([quillet]="alt+a s" [brassol]="alt+f x")
declare -A ini=([quillet]="Quillet.INI" [brassol]="Brassol.INI")

for p in quillet brassol; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not installed"
  [ -x "$prefix/bin/$p-start" ] || fail "bin/$p-start is not installed"
  icon="$prefix/share/icons/hicolor/scalable/apps/$p.svg"
  grep -q "<svg" "$icon" || fail "$icon is not an SVG icon"
  entry="$prefix/share/applications/$p.desktop"
  [ -f "$entry" ] || fail "$entry is not installed"
  desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
  grep -qx "Icon=$p" "$entry" || fail "$entry does not name the icon $p"
  for f in "$prefix/bin/$p" "$prefix/bin/$p-start" "$icon" "$entry"; do
    grep -qxF "$f" "$installed_copy" || fail "$f is missing from the manifest"
  done
done

# ---- Starting from the menu --------------------------------------------------------------------
# The command of an entry's Exec line, as a desktop runs it: the value's escapes undone, then the
# line split into words by its quoting (a shell's double-quote rules are the same here).
exec_words() {
  local line
  line=$(sed -n 's/^Exec=//p' "$1")
  line=${line//\\\\/\\}
  eval "exec_argv=($line)"
}

files_in_prefix() { find "$prefix" -type f -o -type l | sort; }
files_in_prefix >"$work/prefix.before"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the virtual display did not start: $(cat "$work/xvfb.log")"
display=":$(head -1 "$work/display")"

# Starts program $1 through its entry with a fresh home and XDG_DATA_HOME $2 (empty: unset), quits
# it through its menu and checks its INI file landed in data folder $3.
start_from_menu() {
  local p=$1 xdg=$2 data=$3 home="$work/home-$p-${2:+xdg}"
  mkdir -p "$home"
  exec_words "$prefix/share/applications/$p.desktop"
  [ "${exec_argv[0]}" = "$prefix/bin/$p-start" ] ||
    fail "$p's entry runs '${exec_argv[0]}', not its launcher"
  (
    cd "$prefix/bin"  # were the launcher to stay here, the program would write into the prefix
    unset QT_QPA_PLATFORM XDG_DATA_HOME
    [ -n "$xdg" ] && export XDG_DATA_HOME="$xdg"
    HOME="$home" DISPLAY="$display" exec "${exec_argv[@]}"
  ) >"$work/$p.log" 2>&1 &
  local pid=$! win=""
  for _ in $(seq 200); do
    win=$(DISPLAY="$display" xdotool search --onlyvisible --name "^${title[$p]}\$" 2>/dev/null |
          head -1) || true
    [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || fail "$p ended before showing its frame: $(cat "$work/$p.log")"
    sleep 0.1
  done
  [ -n "$win" ] || fail "$p's frame did not show"
  # The frame's own menu quits the program, so it shuts down as when a person does it.
  for _ in $(seq 20); do
    DISPLAY="$display" xdotool windowfocus "$win" 2>/dev/null || true
    sleep 0.3
    # shellcheck disable=SC2086
    DISPLAY="$display" xdotool key --delay 150 ${quit_keys[$p]} 2>/dev/null || true
    for _ in $(seq 10); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null || break
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "$p did not end through its menu: $(cat "$work/$p.log")"
  fi
  wait "$pid" || fail "$p ended with status $?: $(cat "$work/$p.log")"
  [ -f "$data/${ini[$p]}" ] || fail "$p did not write ${ini[$p]} into $data: $(ls -la "$data" 2>&1)"
}

for p in quillet brassol; do
  start_from_menu "$p" "" "$work/home-$p-/.local/share/$p"
  start_from_menu "$p" "$work/xdg data" "$work/xdg data/$p"
done
grep -q "^\[Main\]" "$work/xdg data/brassol/Brassol.INI" ||
  fail "Brassol did not keep its frame's placement: $(cat "$work/xdg data/brassol/Brassol.INI")"

files_in_prefix >"$work/prefix.after"
diff "$work/prefix.before" "$work/prefix.after" >&2 || fail "a program wrote into the prefix"

# A data folder that cannot be made: the launcher says so and starts nothing.
touch "$work/a file"
if out=$(HOME="$work" XDG_DATA_HOME="$work/a file" "$prefix/bin/quillet-start" 2>&1); then
  fail "the launcher started quillet without its data folder"
fi
grep -q "cannot use the data folder $work/a file/quillet" <<<"$out" || fail "launcher said: $out"

# ---- Removing it, as the README says -----------------------------------------------------------
xargs -d '\n' rm -f <"$installed_copy"
left=$(find "$prefix" -type f -o -type l)
[ -z "$left" ] || fail "left after removal: $left"
echo "installed, started from the menu and removed: quillet, brassol, tpstool"
