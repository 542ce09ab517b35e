#!/usr/bin/env bash
# The install tree and the Debian package: exactly the three programs, their
# desktop entries and the icon; version 1.0.0.0 and its dependencies; apt can
# install it, and the programs it carries start.
#   check_package.sh BUILD_DIR
set -euo pipefail
build="$1"
tmp="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expected="./bin/skycalc1v1
./bin/skycalc1v2
./bin/skycalc1v3
./share/applications/skycalc1v1.desktop
./share/applications/skycalc1v2.desktop
./share/applications/skycalc1v3.desktop
./share/icons/hicolor/scalable/apps/skycalc.svg"

# The install tree.
cmake --install "$build" --prefix "$tmp/install" > /dev/null
actual="$(cd "$tmp/install" && find . -type f -o -type l | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "install tree differs:"$'\n'"$actual"
for v in 1 2 3; do
  entry="$tmp/install/share/applications/skycalc1v$v.desktop"
  grep -qx "Exec=skycalc1v$v" "$entry" || fail "Exec of skycalc1v$v"
  grep -qx "Icon=skycalc" "$entry" || fail "Icon of skycalc1v$v"
  grep -qx "Type=Application" "$entry" || fail "Type of skycalc1v$v"
  grep -qx "Name=Colonne atmosphérique (variante $v)" "$entry" || fail "French name of skycalc1v$v"
  [ -x "$tmp/install/bin/skycalc1v$v" ] || fail "skycalc1v$v is not executable"
done
grep -q "<svg" "$tmp/install/share/icons/hicolor/scalable/apps/skycalc.svg" || fail "icon is not SVG"

# The package.
cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" > /dev/null
deb="$tmp/pkg/skycalc_1.0.0.0_amd64.deb"
[ -f "$deb" ] || fail "no $deb"
[ "$(dpkg-deb -f "$deb" Package)" = skycalc ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = 1.0.0.0 ] || fail "version"
depends="$(dpkg-deb -f "$deb" Depends)"
for dep in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-liberation; do
  [[ "$depends" == *"$dep"* ]] || fail "Depends lacks $dep: $depends"
done
contents="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./usr/|./|' | LC_ALL=C sort)"
[ "$contents" = "$expected" ] || fail "package contents differ:"$'\n'"$contents"

# Its programs start (on the system's Qt, offscreen) and keep running.
dpkg-deb -x "$deb" "$tmp/root"
for v in 1 2 3; do
  QT_QPA_PLATFORM=offscreen "$tmp/root/usr/bin/skycalc1v$v" 2>/dev/null &
  pids+=($!)
done
sleep 2
for pid in "${pids[@]}"; do
  kill -0 "$pid" 2>/dev/null || fail "a packaged program did not keep running"
done

# apt resolves and would install it on this system.
if command -v apt-get > /dev/null; then
  apt-get install --simulate -q "$deb" > "$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log" >&2; fail "apt-get refuses the package"; }
  grep -q "^Inst skycalc" "$tmp/apt.log" || { cat "$tmp/apt.log" >&2; fail "apt-get would not install skycalc"; }
fi
echo "install tree, package and start-up: ok"
