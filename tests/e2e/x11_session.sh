#!/usr/bin/env bash
# The real programs under a real X server (Xvfb with the openbox window
# manager), driven with real pointer and key events as a person would:
# window size, every button, the error box and its dismissal by keyboard,
# enlarging, covering and uncovering, closing with Alt+F4, and one run under
# a French locale that reopens at the size the window was closed at; a profile
# named on the command line and another opened through the menu; then the
# figures within reach: a tooltip on hovering a box, Ctrl+C read back from the
# clipboard with xclip, Ctrl+S through the file dialog (its buttons in French,
# read over AT-SPI) and the saved PNG's text fields. The programs keep their
# settings in a fresh XDG_CONFIG_HOME, BUILD/e2e/config. Leaves a PNG of each
# program's window (and of the tooltip) in BUILD/e2e.
#   x11_session.sh BUILD_DIR
# Exits 77 (skipped), naming what is missing, when a tool it needs is not
# installed (scripts/deps installs them all).
set -euo pipefail
build="$(cd "$1" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"

missing=()
for tool in Xvfb openbox xdotool xclip xprop dbus-daemon timeout /usr/libexec/at-spi-bus-launcher \
            /usr/bin/convert /usr/bin/compare /usr/bin/import /usr/bin/python3; do
  command -v "$tool" > /dev/null 2>&1 || missing+=("$tool")
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  > /dev/null 2>&1 || missing+=("Python's AT-SPI binding (gir1.2-atspi-2.0, python3-gi)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: missing ${missing[*]} (scripts/deps installs them)"
  exit 77
fi
out="$build/e2e"
mkdir -p "$out"
CONVERT=/usr/bin/convert
COMPARE=/usr/bin/compare
IMPORT=/usr/bin/import

pids=()
cleanup() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  exit "$status"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "-- $*"; }

# A display of our own.
display=""
for n in $(seq 91 160); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display"
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp > "$out/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
for _ in $(seq 100); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry > /dev/null 2>&1 || fail "Xvfb did not start"
openbox > "$out/openbox.log" 2>&1 &
pids+=($!)
sleep 1
export QT_QPA_PLATFORM=xcb
unset LC_ALL LC_NUMERIC || true
export LANG=C.UTF-8
# The window programs' settings: none at first, whatever the user's are.
export XDG_CONFIG_HOME="$out/config"
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"

# ---- helpers ------------------------------------------------------------------

grab() { "$IMPORT" -window "$1" "png:$2"; }

# The colour of pixel (x, y) of a PNG, as "R,G,B".
pixel() {
  "$CONVERT" "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# Waits until pixel (x, y) of window w has the colour wanted.
expect_pixel() {
  local w=$1 x=$2 y=$3 wanted=$4 what=$5 got=""
  for _ in $(seq 40); do
    grab "$w" "$out/now.png"
    got="$(pixel "$out/now.png" "$x" "$y")"
    [ "$got" = "$wanted" ] && return 0
    sleep 0.1
  done
  fail "$what: pixel ($x, $y) is ($got), expected ($wanted)"
}

# Window of program p (by process id) titled t, waited for.
find_window() {
  local pid=$1 title=$2
  timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name "^$title\$" | head -n 1
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.2; }
button() {
  case $2 in
    1) click "$1" 76 40 ;; 2) click "$1" 76 112 ;; 3) click "$1" 76 180 ;;
    4) click "$1" 76 244 ;; 5) click "$1" 76 308 ;;
  esac
}
type_size() {
  click "$1" 324 34
  xdotool key ctrl+a
  xdotool type --delay 40 "$2"
  sleep 0.2
}

# Visible windows of process pid titled t, other than window w (the main
# window can match a title search through its class name).
other_windows() {
  xdotool search --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null | grep -vx "$3" || true
}

# The error box of program v over window w: appears titled with the
# program's name, is dismissed with the keyboard and goes away.
expect_error_box() {
  local pid=$1 v=$2 w=$3 box=""
  for _ in $(seq 100); do
    box="$(other_windows "$pid" "skycalc1v$v" "$w" | head -n 1)"
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || fail "skycalc1v$v: no error box"
  # The box may take a moment to give its OK button the focus: press Return
  # until it goes away.
  for _ in $(seq 5); do
    sleep 0.3
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    for _ in $(seq 10); do
      [ -z "$(other_windows "$pid" "skycalc1v$v" "$w")" ] && return 0
      sleep 0.1
    done
  done
  fail "skycalc1v$v: the error box did not go away"
}

# Answers the file dialog titled t of program pid, over window w, with a path:
# waits for it, types the path in place of its file name, presses Return.
# Given a program's name and captions after the path, first reads the
# dialog's buttons over AT-SPI and checks that each caption is among them.
answer_file_dialog() {
  local pid=$1 title=$2 w=$3 path=$4 dialog="" caption
  for _ in $(seq 100); do
    dialog="$(other_windows "$pid" "$title" "$w" | head -n 1)"
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || fail "no dialog $title"
  sleep 0.5
  if [ $# -gt 4 ]; then
    /usr/bin/python3 "$here/read_table.py" --buttons "$5" "$title" > "$out/dialog-buttons.txt" ||
      fail "the buttons of the dialog $title are not read over AT-SPI"
    for caption in "${@:6}"; do
      grep -qx "$caption" "$out/dialog-buttons.txt" ||
        fail "no button $caption in the dialog $title: $(tr '\n' ',' < "$out/dialog-buttons.txt")"
    done
  fi
  xdotool key ctrl+a
  xdotool type --delay 20 "$path"
  xdotool key Return
}

# Ctrl+C on window w: the clipboard's text must start with the line given.
expect_copied_line() {
  local line
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key ctrl+c
  sleep 0.5
  line="$(timeout 10 xclip -selection clipboard -o -t UTF8_STRING | head -n 1)" || true
  [ "$line" = "$2" ] || fail "the copied text starts with: $line, not $2"
}

expect_no_error_box() {
  sleep 1
  [ -z "$(other_windows "$1" "skycalc1v$2" "$3")" ] || fail "skycalc1v$2: unexpected error box"
}

WHITE=255,255,255
BLUE=0,0,255
LIME=0,255,0
RED=255,0,0

# ---- one full session per program ---------------------------------------------

session() {
  local v=$1 pid win
  step "skycalc1v$v"
  "$build/skycalc1v$v" > "$out/skycalc1v$v.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  win="$(find_window "$pid" Form1)" || true
  [ -n "$win" ] || fail "skycalc1v$v: no window Form1"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [ "$WIDTH x $HEIGHT" = "662 x 439" ] || fail "skycalc1v$v: client area $WIDTH x $HEIGHT"

  step "estimate with the edit box still holding Edit1"
  button "$win" 5
  expect_error_box "$pid" "$v" "$win"

  step "Entrée données, vue atmosphere"
  button "$win" 1
  button "$win" 2
  expect_pixel "$win" 295 405 255,242,242 "view band 1, layer 1"
  expect_pixel "$win" 445 405 255,130,88 "view band 2, layer 1"
  expect_pixel "$win" 595 405 255,117,76 "view band 3, layer 1"
  expect_pixel "$win" 445 45 255,255,255 "view band 2, layer 19"
  cp "$out/now.png" "$out/view-$v.png"

  step "droplet size 0.5, the three estimates"
  type_size "$win" 0.5
  button "$win" 5
  expect_pixel "$win" 445 405 "$RED" "sound band, layer 1"
  expect_pixel "$win" 250 30 "$RED" "sound band, layer 20"
  button "$win" 4
  expect_pixel "$win" 445 405 "$LIME" "electromagnetic box, layer 1"
  expect_pixel "$win" 650 205 "$LIME" "electromagnetic panel 4, layer 11"
  button "$win" 3
  expect_pixel "$win" 445 405 "$BLUE" "light box, layer 1"
  expect_pixel "$win" 590 437 "$WHITE" "light caption strip of panel 3"

  step "enlarged: what lies beyond 662 x 439 shows without pressing again"
  xdotool windowsize --sync "$win" 1100 520
  sleep 0.5
  expect_pixel "$win" 1000 405 "$BLUE" "light panel 6, layer 1"
  expect_pixel "$win" 1045 437 "$WHITE" "light caption strip of panel 6"
  expect_pixel "$win" 700 405 "$BLUE" "light panel 4, layer 1"

  step "covered by another window, then uncovered"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xlogo -geometry "1100x520+$X+$Y" > /dev/null 2>&1 &
  local cover=$!
  pids+=("$cover")
  local cover_win
  cover_win="$(timeout 10 xdotool search --sync --onlyvisible --pid "$cover" --class xlogo | head -n 1)" || true
  [ -n "$cover_win" ] || fail "no covering window"
  xdotool windowmove --sync "$cover_win" "$X" "$Y" 2>/dev/null || true
  xdotool windowactivate --sync "$cover_win" 2>/dev/null || true
  sleep 0.5
  grab "$win" "$out/covered.png"
  [ "$(pixel "$out/covered.png" 445 405)" != "$BLUE" ] || fail "the covering window does not cover"
  kill "$cover"
  wait "$cover" 2>/dev/null || true
  sleep 0.5
  expect_pixel "$win" 1000 405 "$BLUE" "light panel 6 after uncovering"
  expect_pixel "$win" 445 405 "$BLUE" "light panel 3 after uncovering"
  expect_pixel "$win" 250 30 "$BLUE" "light panel 1 after uncovering"
  grab "$win" "$out/skycalc1v$v.png"

  step "Alt+F4 closes the window and the program ends with status 0"
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  xdotool key alt+F4
  local status=0
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "skycalc1v$v still running after Alt+F4"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "skycalc1v$v exited with status $status"
}

for v in 1 2 3; do session "$v"; done

# ---- a French locale: decimal comma --------------------------------------------
step "skycalc1v1 under fr_FR.UTF-8"
LANG=fr_FR.UTF-8 LC_NUMERIC=fr_FR.UTF-8 "$build/skycalc1v1" > "$out/skycalc1v1-fr.log" 2>&1 &
pid=$!
pids+=("$pid")
win="$(find_window "$pid" Form1)" || true
[ -n "$win" ] || fail "French run: no window"
# skycalc1v1 was closed at 1100 x 520: it opens so again.
[ -s "$XDG_CONFIG_HOME/skycalc/skycalc1v1.conf" ] || fail "no settings file kept by skycalc1v1"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH x $HEIGHT" = "1100 x 520" ] || fail "skycalc1v1 reopens at $WIDTH x $HEIGHT, not at 1100 x 520"
type_size "$win" 0.5
button "$win" 5
expect_error_box "$pid" 1 "$win"
type_size "$win" "0,5"
button "$win" 5
expect_no_error_box "$pid" 1 "$win"
expect_pixel "$win" 445 405 "$RED" "French run: sound band, layer 1"
button "$win" 1
button "$win" 2
expect_pixel "$win" 445 405 255,130,88 "French run: view band 2, layer 1"
# The pressure label of layer 1 reads with a comma: its pixels differ from
# the same label written with a point, while the band around it is the same.
"$CONVERT" "$out/now.png" -crop 140x10+305+406 +repage "$out/pressure-fr.png"
"$CONVERT" "$out/view-1.png" -crop 140x10+305+406 +repage "$out/pressure-c.png"
if "$COMPARE" -metric AE "$out/pressure-fr.png" "$out/pressure-c.png" null: 2> /dev/null; then
  fail "French run: the pressure label looks the same as with a decimal point"
fi
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "French run: exit status $?"

# ---- profiles: named on the command line, opened through the menu --------------

# The colour skycalc gives band 2 (carbon dioxide) of layer 1 for a profile, as "R,G,B".
co2_colour() {
  local hex
  hex="$("$build/skycalc" --profile "$1" view --format csv |
    awk -F, 'NR == 1 { for (k = 1; k <= NF; k++) if ($k == "couleur_co2") c = k } NR == 2 { print $c }')"
  printf '%d,%d,%d' "0x${hex:1:2}" "0x${hex:3:2}" "0x${hex:5:2}"
}
profiles="$(cd "$here/../../profiles" && pwd)"
smog="$(co2_colour "$profiles/pollution.csv")"
fog="$(co2_colour "$profiles/brouillard.csv")"
[ "$smog" != "$fog" ] && [ "$smog" != 255,130,88 ] || fail "the example profiles' colours do not differ: $smog $fog"

step "skycalc1v1 with a profile named on its command line"
"$build/skycalc1v1" "$profiles/pollution.csv" > "$out/skycalc1v1-profile.log" 2>&1 &
pid=$!
pids+=("$pid")
win="$(find_window "$pid" "Form1 — pollution.csv")" || true
[ -n "$win" ] || fail "profile run: no window titled Form1 — pollution.csv"
button "$win" 1
button "$win" 2
expect_pixel "$win" 445 405 "$smog" "pollution.csv: view band 2, layer 1"
expect_copied_line "$win" "vue atmosphere ; profil pollution.csv"

step "another profile through the menu"
# Every command is enabled once something is painted: the fifth, past the
# line, opens a profile.
xdotool mousemove --window "$win" 620 300 click 3
sleep 0.5
xdotool key Down Down Down Down Down Return
answer_file_dialog "$pid" "Ouvrir un profil" "$win" "$profiles/brouillard.csv"
timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name "^Form1 — brouillard.csv\$" > /dev/null ||
  fail "the title does not name brouillard.csv"
# The picture stays until Entrée données, and so does the column: a click
# before it still says which profile its column came from.
expect_pixel "$win" 445 405 "$smog" "after opening brouillard.csv, before Entrée données"
button "$win" 2
expect_pixel "$win" 445 405 "$smog" "after opening brouillard.csv, vue atmosphere before Entrée données"
expect_copied_line "$win" "vue atmosphere ; profil pollution.csv"
button "$win" 1
button "$win" 2
expect_pixel "$win" 445 405 "$fog" "brouillard.csv: view band 2, layer 1"
expect_copied_line "$win" "vue atmosphere ; profil brouillard.csv"
expect_no_error_box "$pid" 1 "$win"
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "profile run: exit status $?"

# ---- the figures within reach: tooltip, clipboard, saved picture ---------------

# Visible tooltip windows of process pid.
tooltips() {
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$1" --name '' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && echo "$w"
  done
  return 0
}

# Waits until file f exists.
expect_file() {
  for _ in $(seq 50); do [ -s "$1" ] && return 0; sleep 0.1; done
  fail "$2: no file $1"
}

# Pixels that differ between the same crop of two PNGs.
differing() {
  "$CONVERT" "$1" -crop "$3" +repage "$out/crop-a.png"
  "$CONVERT" "$2" -crop "$3" +repage "$out/crop-b.png"
  "$COMPARE" -metric AE "$out/crop-a.png" "$out/crop-b.png" null: 2>&1 || true
}

step "skycalc1v3: hover, copy, save, read by a screen reader"
# A session bus and the accessibility bus, so that the program shows its
# controls and figures over AT-SPI as it does to a screen reader.
bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<< "$bus")"
pids+=("$(sed -n 2p <<< "$bus")")
/usr/libexec/at-spi-bus-launcher --launch-immediately > "$out/atspi.log" 2>&1 &
pids+=($!)
sleep 0.5
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/skycalc1v3" > "$out/skycalc1v3-figures.log" 2>&1 &
pid=$!
pids+=("$pid")
win="$(find_window "$pid" Form1)" || true
[ -n "$win" ] || fail "figures run: no window"
xdotool windowsize --sync "$win" 1100 520
sleep 0.3
button "$win" 1
type_size "$win" 0.5
button "$win" 3
expect_pixel "$win" 445 405 "$BLUE" "figures run: light box, layer 1"

step "resting the pointer on a box shows its tooltip"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --window "$win" 140 400
sleep 0.5
[ -z "$(tooltips "$pid")" ] || fail "a tooltip where nothing is painted"
"$IMPORT" -window root "png:$out/before-hover.png"
xdotool mousemove --window "$win" 200 30
tip=""
for _ in $(seq 50); do tip="$(tooltips "$pid" | head -n 1)"; [ -n "$tip" ] && break; sleep 0.1; done
[ -n "$tip" ] || fail "no tooltip over the box of layer 20"
sleep 0.3
"$IMPORT" -window root "png:$out/hover.png"
eval "$(xdotool getwindowgeometry --shell "$tip" | sed 's/^/TIP_/')"
[ "$(differing "$out/before-hover.png" "$out/hover.png" "${TIP_WIDTH}x${TIP_HEIGHT}+${TIP_X}+${TIP_Y}")" != 0 ] ||
  fail "the tooltip's place looks the same as before"
/usr/bin/python3 "$here/read_table.py" --tooltip skycalc1v3 > "$out/tooltip.txt" ||
  fail "the tooltip is not read over AT-SPI"
# The tooltip with the boxes around it, for the README.
"$CONVERT" "$out/hover.png" -crop "$((TIP_WIDTH + 80))x$((TIP_HEIGHT + 60))+$((TIP_X - 60))+$((TIP_Y - 30))" +repage \
  "$out/tooltip.png"
xdotool mousemove --window "$win" 140 400
for _ in $(seq 50); do [ -z "$(tooltips "$pid")" ] && break; sleep 0.1; done

step "Ctrl+C: the figures as tab-separated text and the picture, read back with xclip"
"$build/skycalc-trace" --variant 3 click:1 type:0.5 click:3 > "$out/light-0.5.trace"
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key ctrl+c
sleep 0.5
timeout 10 xclip -selection clipboard -o -t UTF8_STRING > "$out/copied.txt" || fail "nothing to read on the clipboard"
# A line that names the click, then the table.
[ "$(head -n 1 "$out/copied.txt")" = "tr. ondes lumineuses ; variante 3 ; taille goutte 0.5 mm (tgoutte 0.0005 m)" ] ||
  fail "the copied text starts with: $(head -n 1 "$out/copied.txt")"
tail -n +2 "$out/copied.txt" > "$out/copied.tsv"
[ "$(wc -l < "$out/copied.tsv")" -eq 22 ] || fail "copied: $(wc -l < "$out/copied.tsv") lines, expected a header, 20 layers, totals"
# Every copied figure whose painted text is not cut (10 characters at most)
# is the painted text; a longer figure is painted cut to 10 characters.
awk -F'\t' -v trace="$out/light-0.5.trace" '
  BEGIN {
    while ((getline line < trace) > 0) {
      if (line !~ /^textout /) continue
      split(line, w, " ")
      painted[w[2] " " w[3]] = substr(line, length("textout " w[2] " " w[3] " ") + 1)
    }
  }
  NR == 1 { if ($1 != "couche" || NF != 8) { print "header: " $0; bad = 1 } }
  NR >= 2 && NR <= 21 {
    i = 22 - NR
    if ($1 != i) { print "line " NR " is layer " $1 ", expected " i; bad = 1 }
    for (p = 1; p <= 6; p++) {
      shown = painted[(150 * p + 5) " " (420 - 20 * i)]
      f = $(p + 1)
      if (length(f) <= 10) {
        if (f != shown) { print "layer " i " panel " p ": copied " f ", painted " shown; bad = 1 }
        same++
      } else if (length(shown) != 10) {
        print "layer " i " panel " p ": copied " f ", painted " shown " (not cut)"; bad = 1
      }
    }
  }
  NR == 22 {
    if ($1 != "total") { print "last line: " $0; bad = 1 }
    split("155 305 455 605", xs, " ")
    for (p = 1; p <= 4; p++)
      if (index(painted[xs[p] " 448"], $(p + 1) " ") != 1) { print "total " p ": " $(p + 1); bad = 1 }
  }
  END { if (same < 40) { print "only " same " figures compared"; bad = 1 } exit bad }
' "$out/copied.tsv" || fail "the copied figures differ from the painted ones"
# The tooltip of the box of layer 20 told its figure in full, as copied.
first="$(sed -n 2p "$out/copied.tsv" | cut -f 2)"
printf 'couche 20\nabsorption atomique basse et moyenne énergie (W/m2 / W/m2 / km)\n%s W/m2 / W/m2 / km\n' "$first" |
  diff - "$out/tooltip.txt" > "$out/tooltip.diff" || fail "the tooltip differs from the copied figure (see $out/tooltip.diff)"
timeout 10 xclip -selection clipboard -o -t TARGETS | grep -qx image/png || fail "no image/png on the clipboard"
timeout 10 xclip -selection clipboard -o -t image/png > "$out/copied.png"
[ "$(identify -format '%wx%h' "$out/copied.png")" = 1050x470 ] ||
  fail "the copied picture is not the 1050 x 470 surface"

step "a screen reader reads the same table over AT-SPI"
/usr/bin/python3 "$here/read_table.py" skycalc1v3 > "$out/atspi.tsv" || fail "no figures table over AT-SPI"
[ "$(head -n 1 "$out/atspi.tsv")" = "tr. ondes lumineuses" ] || fail "AT-SPI table named $(head -n 1 "$out/atspi.tsv")"
tail -n +2 "$out/atspi.tsv" | diff - "$out/copied.tsv" > "$out/atspi.diff" ||
  fail "the table read over AT-SPI differs from the copied one (see $out/atspi.diff)"

step "Ctrl+S: the file dialog, and a PNG with the window's pixels"
rm -f "$out/saved.png"
xdotool key ctrl+s
# Qt's own texts in French, whatever the locale (here C.UTF-8).
answer_file_dialog "$pid" "Enregistrer l'image" "$win" "$out/saved.png" skycalc1v3 Enregistrer Annuler
expect_file "$out/saved.png" "Ctrl+S"
for _ in $(seq 50); do [ -z "$(other_windows "$pid" "Enregistrer l'image" "$win")" ] && break; sleep 0.1; done
grab "$win" "$out/figures-window.png"
# The surface as the window shows it, away from the controls.
for crop in 900x420+150+50 670x470+380+0; do
  [ "$(differing "$out/figures-window.png" "$out/saved.png" "$crop")" = 0 ] ||
    fail "the saved picture differs from the window in $crop"
done
[ "$(differing "$out/copied.png" "$out/saved.png" 1050x470+0+0)" = 0 ] ||
  fail "the copied picture differs from the saved one"
# Its text fields, read by another program than the one that wrote them (PNG's
# tEXt is Latin-1).
png_text() { identify -format "%[$1]" "$out/saved.png" | iconv -f latin1 -t utf-8; }
[ "$(png_text Title)" = "tr. ondes lumineuses" ] || fail "saved PNG: Title $(png_text Title)"
[ "$(png_text Description)" = "$(head -n 1 "$out/copied.txt")" ] || fail "saved PNG: Description $(png_text Description)"
[ "$(png_text Software)" = "skycalc1v3 1.0.0.0" ] || fail "saved PNG: Software $(png_text Software)"
[ "$(png_text colonne)" = "variante 3" ] || fail "saved PNG: colonne $(png_text colonne)"
[ "$(png_text 'tgoutte (m)')" = "0.0005" ] || fail "saved PNG: tgoutte $(png_text 'tgoutte (m)')"

step "the window still answers; Ctrl+C in the edit box copies its text"
button "$win" 5
expect_pixel "$win" 445 405 "$RED" "figures run: sound band after saving"
click "$win" 324 34
xdotool key ctrl+a ctrl+c
sleep 0.3
[ "$(timeout 10 xclip -selection clipboard -o)" = 0.5 ] || fail "Ctrl+C in the edit box did not copy its text"
xdotool windowactivate --sync "$win" 2>/dev/null || true
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
wait "$pid" || fail "figures run: exit status $?"
echo "x11 session: ok"
