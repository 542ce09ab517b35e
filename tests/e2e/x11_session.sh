#!/usr/bin/env bash
# The real programs under a real X server (Xvfb with the openbox window
# manager), driven with real pointer and key events as a person would:
# window size, every button, the error box and its dismissal by keyboard,
# enlarging, covering and uncovering, closing with Alt+F4, and one run under
# a French locale. Leaves a PNG of each program's window in BUILD/e2e.
#   x11_session.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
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
echo "x11 session: ok"
