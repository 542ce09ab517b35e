#!/usr/bin/env bash
# The README's pictures depend on the programs and the Debian packages only:
#   screenshots_repeat.sh SOURCE_DIR BUILD_DIR
# scripts/screenshots makes them twice from the build, into folders of this
# script's, once as a plain caller would and once from a caller whose
# session would change them if it reached the program or its fonts (Qt's
# scale and DPI, a desktop and a style, a French locale, a fontconfig file
# that hints fully, with colour sub-pixels, and adds other fonts, a home with
# a fontconfig file and an openbox configuration of its own): the two runs
# give the same files, byte for byte. Exits 77 (skipped) naming what is
# missing when a tool the pictures need is not installed.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: screenshots_repeat.sh SOURCE_DIR BUILD_DIR" >&2; exit 2; }
source_dir="$1"
build="$2"
missing=()
for tool in Xvfb openbox xdotool xprop convert compare import; do
  command -v "$tool" > /dev/null 2>&1 || missing+=("$tool")
done
for package in fonts-liberation fonts-dejavu-core; do
  dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: missing ${missing[*]} (scripts/deps installs them)"
  exit 77
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/plain" "$tmp/other" "$tmp/home/.config/fontconfig" "$tmp/home/.config/openbox"
"$source_dir/scripts/screenshots" "$build" "$tmp/plain" > "$tmp/plain.log" 2>&1 ||
  { echo "FAIL: scripts/screenshots:"; cat "$tmp/plain.log"; exit 1; }

# A session whose settings would show in the pictures.
cat > "$tmp/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>/usr/share/fonts</dir>
  <match target="font">
    <edit name="hintstyle" mode="assign"><const>hintfull</const></edit>
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
  </match>
</fontconfig>
EOF
cp "$tmp/fonts.conf" "$tmp/home/.config/fontconfig/fonts.conf"
echo '<openbox_config xmlns="http://openbox.org/3.4/rc"><placement><policy>UnderMouse</policy></placement></openbox_config>' \
  > "$tmp/home/.config/openbox/rc.xml"
env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" FONTCONFIG_FILE="$tmp/fonts.conf" QT_SCALE_FACTOR=1.25 \
  QT_FONT_DPI=120 QT_STYLE_OVERRIDE=Windows XDG_CURRENT_DESKTOP=KDE QT_QPA_PLATFORMTHEME=gtk3 LC_ALL=fr_FR.UTF-8 \
  "$source_dir/scripts/screenshots" "$build" "$tmp/other" > "$tmp/other.log" 2>&1 ||
  { echo "FAIL: scripts/screenshots in another session:"; cat "$tmp/other.log"; exit 1; }

problems=0
for picture in skycalc1v3.png tooltip.png plot.png; do
  if ! cmp -s "$tmp/plain/$picture" "$tmp/other/$picture"; then
    echo "FAIL: $picture differs in another session ($(compare -metric AE "$tmp/plain/$picture" "$tmp/other/$picture" null: 2>&1) pixels)"
    problems=$((problems + 1))
  fi
done
[ "$problems" -eq 0 ] || exit 1
echo "skycalc1v3.png, tooltip.png, plot.png: the same files from two sessions"
