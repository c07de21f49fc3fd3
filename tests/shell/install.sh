#!/usr/bin/env bash
# Installed like any program: `cmake --install` into a fresh prefix puts the
# programs, their data, the examples, the desktop entry, the icon, the man
# page and the guide in place; the installed programs then run from there.
# Started from a shell Velmar works in the current folder, started from the
# desktop menu in DOCUMENTS/Velmar, made on first start with the examples;
# bessel.dat is taken from the current folder, else the installed one, else
# computed, and a damaged one is never used.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)
source "$SOURCE/tests/shell/lib/xvfb.sh"
need desktop-file-validate man

P=$WORK/prefix
cmake --install "$BUILD" --prefix "$P" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; fail "cmake --install failed"; }

EXPECTED=(
  bin/velmar bin/velmar-replay libexec/velmar/velmar-window
  share/velmar/bessel.dat
  share/velmar/examples/effect10.vlm share/velmar/examples/four12.vlm
  share/velmar/examples/mirror6mm.vlm share/velmar/examples/mirror8.vlm
  share/applications/velmar.desktop
  share/icons/hicolor/scalable/apps/velmar.svg
  share/man/man1/velmar.1 share/man/man1/velmar-replay.1
  share/doc/velmar/guide.md share/doc/velmar/README.md share/doc/velmar/copyright
)
for f in "${EXPECTED[@]}"; do
  [ -s "$P/$f" ] || fail "cmake --install did not install $f"
done
for f in bin/velmar bin/velmar-replay libexec/velmar/velmar-window; do
  [ -x "$P/$f" ] || fail "$f is not executable"
done
# The command line loads none of the window's libraries; the window does.
ldd "$P/bin/velmar" | grep -q 'libSDL2' && fail "bin/velmar links the window's libraries: $(ldd "$P/bin/velmar")"
ldd "$P/libexec/velmar/velmar-window" | grep -q 'libSDL2' || fail "the window program does not link SDL2"
diff -r "$SOURCE/docs/guide" "$P/share/doc/velmar/guide" >/dev/null || fail "the guide's pictures were not installed"
cmp -s "$SOURCE/examples/bessel.dat" "$P/share/velmar/bessel.dat" || fail "the installed bessel.dat differs"

# The desktop entry is valid and starts the program in its desktop folder;
# the icon is an image; the man page reads without a warning.
out=$(desktop-file-validate "$P/share/applications/velmar.desktop" 2>&1) || fail "the desktop entry is not valid: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
grep -qx 'Exec=velmar --desktop' "$P/share/applications/velmar.desktop" || fail "the desktop entry does not start velmar --desktop"
grep -qx 'Icon=velmar' "$P/share/applications/velmar.desktop" || fail "the desktop entry does not name the icon"
"$CONVERT" "$P/share/icons/hicolor/scalable/apps/velmar.svg" "png:$WORK/icon.png" 2>"$WORK/icon.log" ||
  { cat "$WORK/icon.log"; fail "the icon does not render"; }
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$P/share/man/man1/velmar.1" 2>&1 >"$WORK/man.txt")
[ -z "$warnings" ] || fail "the man page has warnings: $warnings"
for topic in --desktop --shots --version "velmar report" "velmar compare" --history F12 bessel.dat \
             XDG_DOCUMENTS_DIR share/doc/velmar/guide.md; do
  grep -q -- "$topic" "$WORK/man.txt" || fail "the man page does not mention $topic"
done

# The installed replay tool in an empty folder: the load panel offers only
# a new test; a test typed in and left is written there.
empty=$WORK/empty
mkdir -p "$empty"
cat >"$WORK/new-test.keys" <<'EOF'
Space shot load "first" Enter Down Down Down Down "1500" Enter "150" Enter Esc
EOF
result=$(cd "$empty" && timeout 60 "$P/bin/velmar-replay" "$WORK/new-test.keys" --shots "$WORK") ||
  fail "the installed velmar-replay failed: $result"
[ "$result" = ended ] || fail "the installed velmar-replay: $result, not ended"
[ -s "$empty/first.vlm" ] || fail "the test typed in the empty folder was not written there"
[ "$(ls "$empty")" = first.vlm ] || fail "the empty folder holds more than the test: $(ls "$empty")"

# bessel.dat: the current folder's, else the installed one, else computed.
# A table off the computed one beyond rounding (here scaled) is never used,
# in the folder or installed: F6 is then drawn with the computed table.
scaled_table() {
  awk -v f="$1" '{ printf "%.17g\n", $1 * f }' "$SOURCE/examples/bessel.dat"
}
# f6_shot PROGRAM NAME [FACTOR]: the F6 screen of mirror8 in the folder
# WORK/NAME, with a table scaled by FACTOR there; the shot is WORK/NAME/f6.png.
f6_shot() {
  local dir=$WORK/$2
  mkdir -p "$dir"
  cp "$SOURCE/examples/mirror8.vlm" "$dir/"
  [ -n "${3:-}" ] && scaled_table "$3" >"$dir/bessel.dat"
  echo "Space Enter F6 shot f6 Esc" >"$dir/keys"
  (cd "$dir" && timeout 60 "$1" keys --shots . >/dev/null) || fail "$1 failed in $dir"
}
same_picture() {
  [ "$(compare -metric AE "$WORK/$1/f6.png" "$WORK/$2/f6.png" null: 2>&1)" = 0 ]
}
f6_shot "$BUILD/velmar-replay" computed
f6_shot "$P/bin/velmar-replay" installed-table
same_picture installed-table computed || fail "the installed table did not give the computed picture"
scaled_table 2 >"$P/share/velmar/bessel.dat"
f6_shot "$P/bin/velmar-replay" installed-scaled
same_picture installed-scaled computed || fail "a damaged installed table was used"
f6_shot "$P/bin/velmar-replay" local-scaled 3
same_picture local-scaled computed || fail "a damaged table in the current folder was used"
rm "$P/share/velmar/bessel.dat"
f6_shot "$P/bin/velmar-replay" no-table
same_picture no-table computed || fail "without any table the installed program did not compute it"
cp "$SOURCE/examples/bessel.dat" "$P/share/velmar/bessel.dat"

# Started from the desktop menu, without a display: the folder is made
# under the documents folder and the examples are copied, whatever the
# current folder; the program then says there is no display.
no_display() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "$@" </dev/null 2>&1
}
home=$WORK/home
mkdir -p "$home"
out=$(cd "$WORK" && no_display HOME="$home" XDG_CONFIG_HOME="$home/none" timeout 20 "$P/bin/velmar" --desktop)
desk=$home/Documents/Velmar
[ -d "$desk" ] || fail "velmar --desktop did not make $desk: $out"
[ "$(cd "$desk" && ls | tr '\n' ' ')" = "effect10.vlm four12.vlm mirror6mm.vlm mirror8.vlm " ] ||
  fail "the desktop folder holds $(ls "$desk"), not the four examples"
# A later start keeps what the user did there.
rm "$desk/four12.vlm"
echo changed >>"$desk/mirror8.vlm"
no_display HOME="$home" XDG_CONFIG_HOME="$home/none" timeout 20 "$P/bin/velmar" --desktop >/dev/null
[ ! -e "$desk/four12.vlm" ] || fail "a later start copied a removed example again"
tail -n1 "$desk/mirror8.vlm" | grep -qx changed || fail "a later start replaced a changed example"
# A folder that holds no test, as an earlier start from elsewhere may have
# left it, gets the examples.
mkdir -p "$WORK/home2/Documents/Velmar"
no_display HOME="$WORK/home2" XDG_CONFIG_HOME="$home/none" timeout 20 "$P/bin/velmar" --desktop >/dev/null
[ -s "$WORK/home2/Documents/Velmar/mirror8.vlm" ] || fail "an empty desktop folder did not get the examples"
# The documents folder that user-dirs.dirs names.
mkdir -p "$home/config"
echo 'XDG_DOCUMENTS_DIR="$HOME/Dokumente"' >"$home/config/user-dirs.dirs"
no_display HOME="$home" XDG_CONFIG_HOME="$home/config" timeout 20 "$P/bin/velmar" --desktop >/dev/null
[ -s "$home/Dokumente/Velmar/mirror8.vlm" ] || fail "velmar --desktop did not use XDG_DOCUMENTS_DIR"
# A home folder where no folder can be made: a clear message, status 1.
touch "$WORK/not-a-folder"
out=$(no_display HOME="$WORK/not-a-folder" XDG_CONFIG_HOME="$home/none" timeout 20 "$P/bin/velmar" --desktop)
status=$?
[ "$status" -eq 1 ] || fail "velmar --desktop with no place for its folder exited with $status: $out"
case $out in
  "velmar: cannot make the folder $WORK/not-a-folder/Documents/Velmar: "*) ;;
  *) fail "velmar --desktop with no place for its folder said: $out" ;;
esac

# In the window: from the desktop the load panel lists the examples of the
# desktop folder; from a shell, the tests of the current folder.
start_xvfb
window_load_panel() {  # window_load_panel FOLDER VELMAR-ARGS...: the load panel as the replay shows it in FOLDER
  local folder=$1
  shift
  launch "$WORK/velmar.out" env HOME="$home" XDG_CONFIG_HOME="$home/none" "$P/bin/velmar" "$@"
  local pid=$LAUNCHED
  find_window
  xdotool key space
  echo "Space shot load Esc" >"$WORK/load.keys"
  local shots=$WORK/load-shots-$RANDOM
  mkdir -p "$shots"
  (cd "$folder" && timeout 60 "$P/bin/velmar-replay" "$WORK/load.keys" --shots "$shots" >/dev/null) ||
    fail "velmar-replay failed in $folder"
  wait_shows "$shots/load.png" 2
  xdotool key Escape
  wait_exit "$pid" 10
  [ "$STATUS" -eq 0 ] || { cat "$WORK/velmar.out"; fail "velmar $* exited with status $STATUS"; }
}
rm -rf "$desk"
cd "$WORK"
window_load_panel "$desk" --desktop
[ -s "$desk/effect10.vlm" ] || fail "the window's start from the desktop made no folder"
shell_folder=$WORK/shell-folder
mkdir -p "$shell_folder"
cp "$SOURCE/examples/four12.vlm" "$shell_folder/"
cd "$shell_folder"
window_load_panel "$shell_folder"
cd "$WORK"
[ "$(ls "$shell_folder")" = four12.vlm ] || fail "started from a shell velmar changed its folder: $(ls "$shell_folder")"

echo "PASS: ${#EXPECTED[@]} files installed; installed programs run in an empty folder, from the desktop and from a shell; a damaged bessel.dat never used"
