#!/usr/bin/env bash
# One Debian package of skycalc (skycalc-cli, the command line; skycalc, the
# window programs; python3-skycalc, the Python package; skycalc-web, the site
# in the browser, for all architectures), checked without running its
# programs:
#   check_deb.sh DEB ARCH        (ARCH: amd64, arm64, all)
# - its fields: name, version, architecture, maintainer, section, source, an
#   extended description; Depends naming the package of every library the
#   programs link (looked up among the ARCH libraries installed here) and what
#   the package loads at run time;
# - the command-line and Python packages: nothing they depend on, directly
#   or through other packages, is a Qt GUI or Widgets library, a platform
#   plugin, a display library or a font;
# - its files: exactly those of PACKAGE.files beside this script (as
#   listed_files.sh reads it, @MULTIARCH@ standing for ARCH's multiarch
#   name), programs and compiled Python modules stripped, of ARCH's machine,
#   position independent, with read-only relocations bound at start;
# - the site's package: its fonts WOFF2 files, the font's licence beside
#   them, a WebAssembly module;
# - the Python package: its maintainer scripts compile its Python files when
#   it is installed and remove what that made when it is removed;
# - lintian (default profile): no error and no warning;
# - the AppStream metadata and desktop entries validate with no warning, and
#   every manual page renders without a warning and with its words as
#   written (check_manual_pages.py).
# Prints every problem it finds and exits 1 if there was one.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check_deb.sh DEB ARCH" >&2; exit 2; }
deb="$1"
arch="$2"
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
problems=0
fail() { echo "FAIL ($arch): $*" >&2; problems=$((problems + 1)); }
die() { echo "FAIL ($arch): $*" >&2; exit 1; }

case "$arch" in
  amd64) machine="Advanced Micro Devices X86-64"; multiarch=x86_64-linux-gnu ;;
  arm64) machine="AArch64"; multiarch=aarch64-linux-gnu ;;
  all) machine=""; multiarch="" ;;  # no program, nothing of a machine
  *) die "no machine known for architecture $arch" ;;
esac
[ -f "$deb" ] || die "no package $deb"

# Fields.
field() { dpkg-deb -f "$deb" "$1"; }
package="$(field Package)"
version=1.0.0.0
expected="$("$here/listed_files.sh" "$package" "$multiarch" | sed 's|^|./usr/|')" ||
  die "no list of files for package $package"
# What each package needs beyond the libraries its programs link.
case "$package" in
  skycalc-cli) needs=() ;;
  skycalc) needs=("skycalc-cli (= $version)" qt6-qpa-plugins qt6-translations-l10n fonts-liberation) ;;
  python3-skycalc) needs=("python3 (>= 3.11)" "python3 (<< 3.12)" python3-numpy) ;;
  skycalc-web) needs=() ;;
  *) die "no run-time needs known for package $package" ;;
esac
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
[ "$(field Source)" = skycalc ] || fail "Source: $(field Source)"
maintainer="$(field Maintainer)"
[[ "$maintainer" =~ ^skycalc\ developers\ \<[^@\ ]+@[^@\ ]+\>$ ]] || fail "Maintainer: $maintainer"
description="$(field Description)"
[ "$(printf '%s\n' "$description" | wc -l)" -ge 4 ] || fail "no extended description: $description"
depends="$(field Depends)"
for need in "${needs[@]}"; do
  [[ ", $depends," == *", $need,"* ]] || fail "Depends lacks $need: $depends"
done
depends_names=" $(printf '%s' "$depends" | sed -E 's/\([^)]*\)//g; s/[|,]/ /g') "
# The Python package suggests what its labelled results and its ensembles on
# a cluster import when asked for.
if [ "$package" = python3-skycalc ]; then
  suggests="$(field Suggests)"
  for suggestion in python3-xarray python3-pandas python3-dask python3-distributed; do
    [[ ", $suggests," == *", $suggestion,"* ]] || fail "Suggests lacks $suggestion: $suggests"
  done
fi

# The command line and the Python package install on a headless machine: no
# GUI library, platform plugin, display library or font among everything
# they pull in.
if [ "$package" = skycalc-cli ] || [ "$package" = python3-skycalc ]; then
  qualified=()
  for name in $depends_names; do qualified+=("$name:$arch"); done
  closure="$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
               --no-replaces --no-enhances "${qualified[@]}" 2>&1)" || fail "apt-cache depends:"$'\n'"$closure"
  graphical="$(grep -v '^ ' <<<"$closure" | sed 's/:.*//' | sort -u |
               grep -E '^(libqt6(gui|widgets|opengl|openglwidgets|xcbqpa|waylandclient)|qt6-(qpa-plugins|wayland)|fonts-|fontconfig|libfontconfig|libx11-|libxcb|libwayland|libgl[0-9x]|libegl|libopengl)' || true)"
  [ -z "$graphical" ] || fail "$package pulls in $(tr '\n' ' ' <<<"$graphical")"
fi

# Files.
contents="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | LC_ALL=C sort)"
[ "$contents" = "$expected" ] || fail "package contents differ:"$'\n'"$(diff <(echo "$expected") <(echo "$contents") || true)"
dpkg-deb -x "$deb" "$tmp/root"

for program in "$tmp"/root/usr/bin/* "$tmp"/root/usr/lib/python3/dist-packages/*/*.so; do
  [ -e "$program" ] || continue  # a package without programs, or without modules
  name="$(basename "$program")"
  header="$(readelf -h "$program" 2>/dev/null)" || { fail "$name is not an ELF file"; continue; }
  grep -q "Machine: *$machine" <<<"$header" || fail "$name is not built for $machine"
  grep -q "Type: *DYN" <<<"$header" || fail "$name is not position independent"
  sections="$(readelf -S -W "$program")"
  grep -Eq '\.(symtab|debug_info) ' <<<"$sections" && fail "$name is not stripped"
  dynamic="$(readelf -d -W "$program")"
  grep -Eq 'FLAGS.*\bNOW\b|BIND_NOW' <<<"$dynamic" || fail "$name does not bind at start (-z now)"
  grep -q GNU_RELRO <<<"$(readelf -l -W "$program")" || fail "$name has no read-only relocations (-z relro)"
  # Every library the program links comes from a package it depends on.
  for library in $(sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p' <<<"$dynamic"); do
    owner="$(dpkg -S "/usr/lib/$multiarch/$library" "/lib/$multiarch/$library" 2>/dev/null | head -n 1 | cut -d: -f1 || true)"
    if [ -z "$owner" ]; then
      fail "$name links $library, which no installed $arch package provides"
    elif [[ "$depends_names" != *" $owner "* ]]; then
      fail "$name links $library from $owner, which Depends lacks"
    fi
  done
done

# The site's package: its fonts are the site's own WOFF2 files, made from
# fonts-liberation2's, with their licence; and the model's WebAssembly.
if [ "$package" = skycalc-web ]; then
  web=usr/share/skycalc/web
  for face in LiberationSans-Regular LiberationSans-Bold; do
    [ "$(head -c 4 "$tmp/root/$web/fonts/$face.woff2" 2>/dev/null)" = wOF2 ] || fail "$web/fonts/$face.woff2 is not WOFF2"
  done
  grep -q 'SIL Open Font License' "$tmp/root/$web/fonts/LICENCE.txt" 2>/dev/null ||
    fail "$web/fonts/LICENCE.txt is not the fonts' licence"
  [ "$(head -c 4 "$tmp/root/$web/skycalc_core.wasm" 2>/dev/null | od -An -c | tr -d ' ')" = '\0asm' ] ||
    fail "$web/skycalc_core.wasm is not a WebAssembly module"
fi

# The Python package: its files compiled at installation, and what that made
# removed before them.
if [ "$package" = python3-skycalc ]; then
  dpkg-deb -e "$deb" "$tmp/control"
  for pair in "postinst py3compile" "prerm py3clean"; do
    read -r script tool <<<"$pair"
    [ -x "$tmp/control/$script" ] || { fail "no executable $script"; continue; }
    grep -Eq "^[[:space:]]*$tool -p $package\$" "$tmp/control/$script" || fail "$script does not run $tool -p $package"
    sh -n "$tmp/control/$script" || fail "$script is not a shell script"
  done
fi

# lintian, as Debian's archive would run it: no error, no warning (and a
# lintian that cannot run fails too).
if ! lintian --allow-root --tag-display-limit 0 --fail-on error,warning "$deb" > "$tmp/lintian.log" 2>&1; then
  fail "lintian:"$'\n'"$(cat "$tmp/lintian.log")"
fi

# AppStream metadata and desktop entries, checked together as installed.
if ! appstreamcli validate-tree --no-net "$tmp/root" > "$tmp/appstream.log" 2>&1 ||
   grep -Eq '^[EW]: ' "$tmp/appstream.log"; then
  fail "appstreamcli validate-tree:"$'\n'"$(cat "$tmp/appstream.log")"
fi
for entry in "$tmp"/root/usr/share/applications/*.desktop; do
  [ -e "$entry" ] || continue  # a package without desktop entries
  out="$(desktop-file-validate "$entry" 2>&1)" || true
  [ -z "$out" ] || fail "desktop-file-validate $(basename "$entry"):"$'\n'"$out"
done

# Manual pages: a page for every program, naming it, each rendering as
# check_manual_pages.py wants (no warning, every word as written).
pages=()
for program in "$tmp"/root/usr/bin/*; do
  [ -e "$program" ] || continue  # a package without programs
  name="$(basename "$program")"
  page="$tmp/root/usr/share/man/man1/$name.1.gz"
  [ -f "$page" ] || { fail "no manual page for $name"; continue; }
  pages+=("$page")
  grep -q "$name" <<<"$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)" || fail "$name.1 does not name $name"
done
if [ ${#pages[@]} -gt 0 ]; then
  out="$(python3 "$here/check_manual_pages.py" "${pages[@]}" 2>&1)" || fail "manual pages:"$'\n'"$out"
fi

if [ "$problems" -ne 0 ]; then
  echo "$deb: $problems problem(s)" >&2
  exit 1
fi
echo "$deb ($arch): fields, contents, programs, lintian, AppStream, desktop entries, manual pages: ok"
