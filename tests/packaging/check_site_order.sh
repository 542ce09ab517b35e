#!/usr/bin/env bash
# The site's package whatever the order of the builds:
#   check_site_order.sh SOURCE_DIR CMAKE CPACK
# A build of its own is configured, in a temporary folder, before its site
# exists (as scripts/run, then scripts/run web, do it), and only the command
# line is built (with the packages' compressed pages and changelog):
# - without the site, installing the component web puts nothing in place and
#   cpack, asked for the command line's package and the site's, makes the
#   command line's alone;
# - the site made afterwards (a small one of this script's), with nothing
#   configured again, the same install puts the site's files (its fonts
#   among them) and the package's documentation, and cpack makes both
#   packages, the site's holding exactly those files.
# Prints every problem it finds and exits 1 if there was one; exits 77
# (skipped) naming what is missing when a tool it needs is not installed.
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: check_site_order.sh SOURCE_DIR CMAKE CPACK" >&2; exit 2; }
source_dir="$1"
cmake="$2"
cpack="$3"
for tool in dpkg dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" > /dev/null 2>&1 || { echo "SKIPPED: missing $tool (scripts/deps installs it)"; exit 77; }
done

arch="$(dpkg --print-architecture)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
problems=0
fail() { echo "FAIL: $*" >&2; problems=$((problems + 1)); }
die() { echo "FAIL: $*" >&2; exit 1; }
build="$tmp/build"
site="$tmp/site"

# cpack's own build (its preinstall step) builds nothing more: only the
# command line is needed here.
"$cmake" -S "$source_dir" -B "$build" -DSKYCALC_WEB_SITE="$site" -DBUILD_TESTING=OFF -DSKYCALC_PYTHON=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON > "$tmp/configure.log" 2>&1 || die "configure:"$'\n'"$(cat "$tmp/configure.log")"
"$cmake" --build "$build" --target skycalc skycalc_packaging_files -j2 > "$tmp/build.log" 2>&1 || die "build:"$'\n'"$(cat "$tmp/build.log")"

# installed_web DIR: the files (and links) the component web installs under
# DIR with the prefix /usr, sorted.
installed_web() {
  DESTDIR="$1" "$cmake" --install "$build" --component web --prefix /usr > "$tmp/install.log" 2>&1 ||
    die "install:"$'\n'"$(cat "$tmp/install.log")"
  if [ -d "$1" ]; then (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); fi
}
# packages DIR: the .deb files cpack makes in DIR, asked for the command
# line's package and the site's.
packages() {
  "$cpack" --config "$build/CPackConfig.cmake" -D CPACK_COMPONENTS_ALL="cli;web" -B "$1" > "$tmp/cpack.log" 2>&1 ||
    die "cpack:"$'\n'"$(cat "$tmp/cpack.log")"
  find "$1" -maxdepth 1 -name '*.deb' -printf '%f\n' | LC_ALL=C sort
}

# Before the site.
[ -z "$(installed_web "$tmp/before")" ] || fail "without the site, the component web installs:"$'\n'"$(installed_web "$tmp/before")"
built="$(packages "$tmp/pkg-before")"
[ "$built" = "skycalc-cli_1.0.0.0_$arch.deb" ] || fail "without the site, cpack made:"$'\n'"$built"

# The site made after the build was configured.
mkdir -p "$site/fonts" "$site/page"
echo '<!doctype html><title>skycalc</title>' > "$site/index.html"
echo 'export {};' > "$site/page/form.mjs"
echo '@font-face {}' > "$site/fonts/fonts.css"
echo 'not a font' > "$site/fonts/LiberationSans-Regular.woff2"
expected="$(printf '%s\n' usr/share/doc/skycalc-web/changelog.gz usr/share/doc/skycalc-web/copyright \
  usr/share/skycalc/web/index.html usr/share/skycalc/web/page/form.mjs usr/share/skycalc/web/fonts/fonts.css \
  usr/share/skycalc/web/fonts/LiberationSans-Regular.woff2 | LC_ALL=C sort)"
actual="$(installed_web "$tmp/after")"
[ "$actual" = "$expected" ] ||
  fail "with the site made after configuring, the component web installs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual") || true)"
cmp -s "$site/index.html" "$tmp/after/usr/share/skycalc/web/index.html" || fail "the installed index.html is not the site's"
cmp -s "$site/fonts/LiberationSans-Regular.woff2" "$tmp/after/usr/share/skycalc/web/fonts/LiberationSans-Regular.woff2" ||
  fail "the installed font is not the site's"
built="$(packages "$tmp/pkg-after")"
[ "$built" = "$(printf '%s\n' "skycalc-cli_1.0.0.0_$arch.deb" skycalc-web_1.0.0.0_all.deb)" ] ||
  fail "with the site made after configuring, cpack made:"$'\n'"$built"
if [ -f "$tmp/pkg-after/skycalc-web_1.0.0.0_all.deb" ]; then
  packaged="$(dpkg-deb -c "$tmp/pkg-after/skycalc-web_1.0.0.0_all.deb" | grep -v '/$' |
    sed 's/.* \.\///; s/ -> .*//' | LC_ALL=C sort)"
  [ "$packaged" = "$expected" ] ||
    fail "skycalc-web holds:"$'\n'"$(diff <(echo "$expected") <(echo "$packaged") || true)"
fi

if [ "$problems" -ne 0 ]; then
  echo "site's package: $problems problem(s)" >&2
  exit 1
fi
echo "the site's package with the site made before or after configuring: ok"
