#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` builds it with its dependencies
# declared, `apt install ./velmar_VERSION_ARCH.deb` installs it, the
# programs run from /usr/bin, and removing it takes away every file it
# brought.  It installs on this machine, so it runs only when
# VELMAR_PACKAGE_TEST=1 (scripts/test.sh sets it) and as root or with sudo
# that asks no password; otherwise it is skipped (status 77).  It never
# touches a velmar that it did not install itself.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$(cd "$2" && pwd)

skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}

[ "${VELMAR_PACKAGE_TEST:-}" = 1 ] ||
  skip "set VELMAR_PACKAGE_TEST=1 to install the package on this machine and remove it again"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "installing a package needs root or sudo without a password"
  as_root=(sudo -n)
fi
for tool in cpack dpkg-deb dpkg-query apt apt-get dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || fail "$tool not found (scripts/setup.sh installs it)"
done
if dpkg-query -W -f='${Status}' velmar 2>/dev/null | grep -q installed; then
  fail "a velmar package is already installed here; this check installs and removes its own, so remove that one first (apt purge velmar)"
fi
for path in /usr/bin/velmar /usr/bin/velmar-replay /usr/share/velmar; do
  [ -e "$path" ] && fail "$path exists outside any package; this check would overwrite it"
done

WORK=$(mktemp -d)
installed=0
apt_get() {
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@"
}
cleanup() {
  [ "$installed" = 1 ] && apt_get purge velmar >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT

# The package, its name, its dependencies and its files.
(cd "$BUILD" && cpack -G DEB -B "$WORK/pkg") >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; fail "cpack -G DEB failed"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
deb_name=velmar_${version}_$(dpkg --print-architecture).deb
[ -s "$WORK/pkg/$deb_name" ] || fail "cpack made $(ls "$WORK/pkg"), not $deb_name"
depends=$(dpkg-deb -f "$WORK/pkg/$deb_name" Depends)
# Every package that holds a library the programs link against.
needed_packages() {
  local b lib path
  for b in velmar velmar-replay velmar-window; do
    for lib in $(readelf -d "$BUILD/$b" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
      path=$(ldd "$BUILD/$b" | awk -v l="$lib" '$1 == l { print $3 }')
      [ -n "$path" ] || fail "$b needs $lib, which ldd does not find"
      dpkg -S "$(readlink -f "$path")" 2>/dev/null || dpkg -S "$path" || fail "no package holds $path"
    done
  done | cut -d: -f1 | sort -u
}
for pkg in $(needed_packages); do
  [[ ", $depends," == *", $pkg "* || ", $depends," == *", $pkg,"* ]] ||
    fail "the package does not depend on $pkg: Depends: $depends"
done
dpkg-deb -c "$WORK/pkg/$deb_name" | awk '{print $6}' >"$WORK/contents"
for f in ./usr/bin/velmar ./usr/bin/velmar-replay ./usr/libexec/velmar/velmar-window \
         ./usr/share/velmar/bessel.dat \
         ./usr/share/velmar/examples/mirror8.vlm ./usr/share/applications/velmar.desktop \
         ./usr/share/icons/hicolor/scalable/apps/velmar.svg ./usr/share/man/man1/velmar.1 \
         ./usr/share/doc/velmar/guide.md ./usr/share/doc/velmar/README.md \
         ./usr/share/doc/velmar/copyright; do
  grep -qx "$f" "$WORK/contents" || fail "the package lacks $f"
done

# Installed as the user installs it.
(cd "$WORK/pkg" && "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt install -y -q \
   -o DPkg::Lock::Timeout=300 "./$deb_name") >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt install ./$deb_name failed"; }
installed=1
dpkg-query -L velmar >"$WORK/files" || fail "dpkg does not list the installed package"

# The programs from /usr/bin: the replay tool in a folder without a table
# draws what the built one draws with the examples' table; the program in a
# window says it has no display here, and tells its version.
run=$WORK/run
mkdir -p "$run/built"
cp "$SOURCE/examples/mirror8.vlm" "$run/"
cp "$SOURCE/examples/mirror8.vlm" "$SOURCE/examples/bessel.dat" "$run/built/"
echo "Space Enter F6 shot f6 Esc" >"$WORK/keys"
result=$(cd "$run" && timeout 60 /usr/bin/velmar-replay "$WORK/keys" --shots .) || fail "/usr/bin/velmar-replay failed: $result"
[ "$result" = ended ] || fail "/usr/bin/velmar-replay: $result, not ended"
(cd "$run/built" && timeout 60 "$BUILD/velmar-replay" "$WORK/keys" --shots . >/dev/null) || fail "build/velmar-replay failed"
cmp -s "$run/f6.png" "$run/built/f6.png" || fail "/usr/bin/velmar-replay draws F6 otherwise than the build"
out=$(cd "$run" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
      timeout 20 /usr/bin/velmar </dev/null 2>&1)
[ "$out" = "velmar: no display found; velmar-replay runs without one." ] || fail "/usr/bin/velmar said: $out"
out=$(/usr/bin/velmar --version 2>&1) || fail "/usr/bin/velmar --version failed: $out"
[ "$out" = "velmar $version" ] || fail "/usr/bin/velmar --version said: $out"
man -w velmar >/dev/null 2>&1 || fail "man does not find the velmar page"

# Removed: every file it brought is gone, and its own folders.
apt_get remove --purge velmar >"$WORK/remove.log" 2>&1 || { cat "$WORK/remove.log"; fail "apt-get remove --purge velmar failed"; }
installed=0
dpkg-query -W -f='${Status}' velmar 2>/dev/null | grep -q "ok installed" && fail "velmar is still installed"
while read -r f; do
  [ -d "$f" ] && continue
  [ -e "$f" ] && fail "$f is left after the package was removed"
done <"$WORK/files"
for d in /usr/share/velmar /usr/share/doc/velmar; do
  [ -e "$d" ] && fail "$d is left after the package was removed"
done
echo "PASS: $deb_name built with Depends: $depends; installed with apt, run from /usr/bin, removed without a trace"
