#!/usr/bin/env bash
# The real programs under a real X server (Xvfb with the openbox window
# manager), driven with real pointer and key events as a person would:
# window size, every button, the error box and its dismissal by keyboard,
# enlarging, covering and uncovering, closing with Alt+F4, and one run under
# a French locale that reopens at the size the window was closed at; a profile
# named on the command line and another opened through the menu; then the
# figures within reach: a tooltip on hovering a box, Ctrl+C read back from the
# clipboard with xclip, Ctrl+S through the file dialog (its buttons in French,
# read over AT-SPI) and the saved PNG's text fields; the plot window opened
# with Ctrl+T, its copied points against skycalc's sweep, Escape closing it.
# The programs keep their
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

# ---- waiting for a condition -----------------------------------------------------
# Nothing here acts on the strength of a fixed sleep: every step waits for the
# condition it needs, polling until a deadline. Each check sets `seen` to what
# it saw, and a wait that runs out says what it waited for, how long, and
# what it saw last, so that a failure can be understood from the log alone.
# SKYCALC_X11_WAIT (seconds, default 30) is the deadline of every wait.
limit="${SKYCALC_X11_WAIT:-30}"
seen=""
now_us() { local t=$EPOCHREALTIME; echo "${t//[!0-9]/}"; }
wait_until() {  # wait_until WHAT CHECK [ARGS...]
  local what=$1 start
  shift
  start="$(now_us)"
  seen=""
  while :; do
    if "$@"; then return 0; fi
    if [ $(( $(now_us) - start )) -gt $(( limit * 1000000 )) ]; then
      fail "$what: waited ${limit} s; last seen: ${seen:-nothing}"
    fi
    sleep 0.05
  done
}
# Watches for WINDOW seconds that CHECK never succeeds (what must not happen).
never_within() {  # never_within SECONDS WHAT CHECK [ARGS...]
  local window=$1 what=$2 start
  shift 2
  start="$(now_us)"
  while [ $(( $(now_us) - start )) -lt $(( window * 1000000 )) ]; do
    if "$@"; then fail "$what: $seen"; fi
    sleep 0.05
  done
}

# ---- the display ---------------------------------------------------------------

# A display of our own.
display=""
for n in $(seq 91 160); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free display"
# -noreset: the server would otherwise reset when its last client leaves (the
# probe below), refusing whoever connects meanwhile.
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp -noreset > "$out/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
display_answers() { seen="$(xdotool getdisplaygeometry 2>&1)"; [ $? -eq 0 ] && [ -n "$seen" ]; }
wait_until "Xvfb answering on $display" display_answers
openbox > "$out/openbox.log" 2>&1 &
pids+=($!)
# The window manager is up once it names its check window on the root.
manager_running() {
  seen="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)"
  [[ "$seen" == *"window id # 0x"* ]]
}
wait_until "openbox managing the display" manager_running
export QT_QPA_PLATFORM=xcb
unset LC_ALL LC_NUMERIC || true
export LANG=C.UTF-8
# The window programs' settings: none at first, whatever the user's are.
export XDG_CONFIG_HOME="$out/config"
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"

# A session bus and the accessibility bus, so that every program shows its
# controls and figures over AT-SPI as it does to a screen reader: the tests
# read the focus, the dialogs' buttons, a tooltip and the figures table there.
bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1)"
export DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p <<< "$bus")"
pids+=("$(sed -n 2p <<< "$bus")")
/usr/libexec/at-spi-bus-launcher --launch-immediately > "$out/atspi.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi_up() {
  seen="$(/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi; print(Atspi.get_desktop(0).get_name())' 2>&1)"
  [ -n "$seen" ] && [[ "$seen" != *Error* ]]
}
wait_until "the accessibility bus" atspi_up

# ---- windows -------------------------------------------------------------------

grab() { "$IMPORT" -window "$1" "png:$2" 2>/dev/null; }

# The colour of pixel (x, y) of a PNG, as "R,G,B".
pixel() {
  "$CONVERT" "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
    sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# Visible windows of process pid whose title matches the regular expression
# t. xdotool walks every window of the display, and one that vanishes during
# the walk (a tooltip, a menu, a dialog closing) ends it with an X error: such
# a walk counts as not finding, and the caller's wait walks again.
windows_titled() { xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null || true; }
# Every visible window of process pid with its title, for a failure message.
windows_of() {
  local w
  for w in $(windows_titled "$1" ''); do printf '%s «%s» ' "$w" "$(xdotool getwindowname "$w" 2>/dev/null)"; done
}

# Window of program p (by process id) titled t, waited for: sets `found`.
has_window() {
  found="$(windows_titled "$1" "^$2\$" | head -n 1)"
  seen="windows of the program: $(windows_of "$1")"
  [ -n "$found" ]
}
find_window() { found=""; wait_until "a window «$2» of process $1" has_window "$1" "$2"; }

# The title of the known window w is t (read on that window alone).
titled() { seen="title «$(xdotool getwindowname "$1" 2>&1)»"; [ "$seen" = "title «$2»" ]; }
expect_title() { wait_until "the title of window $1 to become «$2»" titled "$1" "$2"; }

# Window w is the active one, as the window manager says.
is_active() { seen="active window: $(xdotool getactivewindow 2>&1)"; [ "$seen" = "active window: $1" ]; }
activate() {
  xdotool windowactivate "$1" 2>/dev/null || true
  wait_until "window $1 to be active" is_active "$1"
}

# Pixel (x, y) of window w has the colour wanted.
pixel_is() {
  local got=""
  grab "$1" "$out/now.png" && got="$(pixel "$out/now.png" "$2" "$3")"
  seen="pixel ($2, $3) is (${got:-not read})"
  [ "$got" = "$4" ]
}
pixel_is_not() { ! pixel_is "$@" && [[ "$seen" != *"not read"* ]]; }
expect_pixel() {  # expect_pixel WINDOW X Y R,G,B WHAT
  wait_until "$5: pixel ($2, $3) of window $1 to be ($4)" pixel_is "$1" "$2" "$3" "$4"
}

# Window w resized to width x height, once the window manager has done it.
size_is() {
  local WIDTH="" HEIGHT=""
  eval "$(xdotool getwindowgeometry --shell "$1" 2>/dev/null)"
  seen="size ${WIDTH:-?} x ${HEIGHT:-?}"
  [ "$seen" = "size $2 x $3" ]
}
resize() {
  xdotool windowsize "$1" "$2" "$3"
  wait_until "window $1 resized to $2 x $3" size_is "$1" "$2" "$3"
}

click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
button() {
  case $2 in
    1) click "$1" 76 40 ;; 2) click "$1" 76 112 ;; 3) click "$1" 76 180 ;;
    4) click "$1" 76 244 ;; 5) click "$1" 76 308 ;;
  esac
}
# Types a size into the edit box of the active window w: the keys go where
# the window's focus is, so the window must be active first.
type_size() {
  activate "$1"
  click "$1" 324 34
  xdotool key ctrl+a
  xdotool type --delay 40 "$2"
}

# Visible windows of process pid titled t, other than window w (the main
# window can match a title search through its class name).
other_windows() { windows_titled "$1" "^$2\$" | grep -vx "$3" || true; }
has_other_window() {
  found="$(other_windows "$1" "$2" "$3" | head -n 1)"
  seen="windows of the program: $(windows_of "$1")"
  [ -n "$found" ]
}
no_other_window() { ! has_other_window "$@"; }

# The control that has the keyboard focus in window t of program p, read
# over AT-SPI, is of the role wanted ("push button", "text"...).
focus_is() {
  seen="focus in «$2»: $(/usr/bin/python3 "$here/read_table.py" --focused "$1" "$2" 2>&1 | tr '\t\n' '  ')"
  [[ "$seen" == "focus in «$2»: $3"* ]]
}

# The error box of program v over window w: appears titled with the
# program's name, becomes active with its button focused, is dismissed with
# Return and goes away.
expect_error_box() {
  local pid=$1 v=$2 w=$3 box
  found=""
  wait_until "an error box of skycalc1v$v" has_other_window "$pid" "skycalc1v$v" "$w"
  box="$found"
  activate "$box"
  wait_until "the button of the error box focused" focus_is "skycalc1v$v" "skycalc1v$v" "push button"
  xdotool key Return
  wait_until "the error box of skycalc1v$v to go away" no_other_window "$pid" "skycalc1v$v" "$w"
}
# No error box over window w: asked once the click's own effect is seen, so
# that a box due to that click would already be there.
expect_no_error_box() {
  ! has_other_window "$1" "skycalc1v$2" "$3" || fail "skycalc1v$2: unexpected error box: $seen"
}

# The context menu of program p (pid), opened by a right click: an
# override-redirect window of the program is mapped, tall enough for its
# eleven entries, and painted with their texts (many colours, where an empty
# menu has one or two). Qt does not show its menus over AT-SPI.
menu_shown() {
  local w colours MENU_HEIGHT
  seen="windows of the program: $(windows_of "$1")"
  for w in $(windows_titled "$1" ''); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
    MENU_HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed 's/^/MENU_/')"
    colours="$(grab "$w" "$out/menu.png" && "$CONVERT" "$out/menu.png" -format %k info: 2>/dev/null)"
    seen="menu window $w, $MENU_HEIGHT pixels tall, ${colours:-no} colours"
    [ "$MENU_HEIGHT" -ge 120 ] && [ "${colours:-0}" -ge 10 ] && return 0
  done
  return 1
}
open_menu() {  # open_menu PID WINDOW
  xdotool mousemove --window "$2" 620 300 click 3
  wait_until "the context menu of process $1" menu_shown "$1"
}

# Answers the file dialog titled t of program p (pid), over window w, with a
# path: waits for it to be active with its file name field focused, types
# the path, presses Return. Given captions after the path, first reads the
# dialog's buttons over AT-SPI and checks that each caption is among them.
answer_file_dialog() {
  local pid=$1 program=$2 title=$3 w=$4 path=$5 dialog caption
  found=""
  wait_until "a dialog «$title»" has_other_window "$pid" "$title" "$w"
  dialog="$found"
  activate "$dialog"
  wait_until "the file name field of «$title» focused" focus_is "$program" "$title" "text"
  if [ $# -gt 5 ]; then
    /usr/bin/python3 "$here/read_table.py" --buttons "$program" "$title" > "$out/dialog-buttons.txt" ||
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

# ---- the clipboard -------------------------------------------------------------

# Takes the clipboard with a text of our own, so that a copy that does not
# happen cannot pass for one: xclip holds it until another program takes it.
clipboard_sentinel="(rien de copié)"
take_clipboard() {
  printf '%s' "$clipboard_sentinel" | xclip -selection clipboard -i -quiet > /dev/null 2>&1 &
  pids+=($!)
  wait_until "xclip holding the clipboard" clipboard_is "$clipboard_sentinel"
}
clipboard_text() { timeout 10 xclip -selection clipboard -o -t UTF8_STRING 2>/dev/null; }
clipboard_is() { seen="clipboard: «$(clipboard_text | head -c 200)»"; [ "$seen" = "clipboard: «$1»" ]; }
clipboard_taken() {
  local text
  text="$(clipboard_text)" || { seen="clipboard not readable"; return 1; }
  seen="clipboard: «$(head -c 200 <<< "$text")»"
  [ -n "$text" ] && [ "$text" != "$clipboard_sentinel" ]
}
# Ctrl+C on window w; waits until the program owns the clipboard.
copy_from() {
  take_clipboard
  activate "$1"
  xdotool key ctrl+c
  wait_until "the program's copy on the clipboard" clipboard_taken
}
# Ctrl+C on window w: the clipboard's text must start with the line given.
expect_copied_line() {
  local line
  copy_from "$1"
  line="$(clipboard_text | head -n 1)"
  [ "$line" = "$2" ] || fail "the copied text starts with: $line, not $2"
}

# Waits for process pid to end after Alt+F4 on its window w; its status must be 0.
close_with_alt_f4() {
  local pid=$1 w=$2 what=$3 status=0
  activate "$w"
  xdotool key alt+F4
  wait_until "$what to end after Alt+F4" process_gone "$pid"
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "$what exited with status $status"
}
process_gone() { seen="process $1 still running: $(ps -o stat=,args= -p "$1" 2>/dev/null)"; ! kill -0 "$1" 2>/dev/null; }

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
  find_window "$pid" Form1
  win="$found"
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
  expect_no_error_box "$pid" "$v" "$win"
  button "$win" 4
  expect_pixel "$win" 445 405 "$LIME" "electromagnetic box, layer 1"
  expect_pixel "$win" 650 205 "$LIME" "electromagnetic panel 4, layer 11"
  button "$win" 3
  expect_pixel "$win" 445 405 "$BLUE" "light box, layer 1"
  expect_pixel "$win" 590 437 "$WHITE" "light caption strip of panel 3"

  step "enlarged: what lies beyond 662 x 439 shows without pressing again"
  resize "$win" 1100 520
  expect_pixel "$win" 1000 405 "$BLUE" "light panel 6, layer 1"
  expect_pixel "$win" 1045 437 "$WHITE" "light caption strip of panel 6"
  expect_pixel "$win" 700 405 "$BLUE" "light panel 4, layer 1"

  step "covered by another window, then uncovered"
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xlogo -geometry "1100x520+$X+$Y" > /dev/null 2>&1 &
  local cover=$!
  pids+=("$cover")
  find_window "$cover" xlogo
  local cover_win="$found"
  xdotool windowmove "$cover_win" "$X" "$Y" 2>/dev/null || true
  activate "$cover_win"
  wait_until "the covering window to hide light panel 3" pixel_is_not "$win" 445 405 "$BLUE"
  kill "$cover"
  wait "$cover" 2>/dev/null || true
  expect_pixel "$win" 1000 405 "$BLUE" "light panel 6 after uncovering"
  expect_pixel "$win" 445 405 "$BLUE" "light panel 3 after uncovering"
  expect_pixel "$win" 250 30 "$BLUE" "light panel 1 after uncovering"
  grab "$win" "$out/skycalc1v$v.png"

  step "Alt+F4 closes the window and the program ends with status 0"
  close_with_alt_f4 "$pid" "$win" "skycalc1v$v"
}

for v in 1 2 3; do session "$v"; done

# ---- a French locale: decimal comma --------------------------------------------
step "skycalc1v1 under fr_FR.UTF-8"
LANG=fr_FR.UTF-8 LC_NUMERIC=fr_FR.UTF-8 "$build/skycalc1v1" > "$out/skycalc1v1-fr.log" 2>&1 &
pid=$!
pids+=("$pid")
find_window "$pid" Form1
win="$found"
# skycalc1v1 was closed at 1100 x 520: it opens so again.
[ -s "$XDG_CONFIG_HOME/skycalc/skycalc1v1.conf" ] || fail "no settings file kept by skycalc1v1"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH x $HEIGHT" = "1100 x 520" ] || fail "skycalc1v1 reopens at $WIDTH x $HEIGHT, not at 1100 x 520"
type_size "$win" 0.5
button "$win" 5
expect_error_box "$pid" 1 "$win"
type_size "$win" "0,5"
button "$win" 5
expect_pixel "$win" 445 405 "$RED" "French run: sound band, layer 1"
expect_no_error_box "$pid" 1 "$win"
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
close_with_alt_f4 "$pid" "$win" "French run"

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
find_window "$pid" "Form1 — pollution.csv.*"
win="$found"
button "$win" 1
expect_title "$win" "Form1 — pollution.csv"
button "$win" 2
expect_pixel "$win" 445 405 "$smog" "pollution.csv: view band 2, layer 1"
expect_copied_line "$win" "vue atmosphere ; profil pollution.csv"

step "another profile through the menu"
# Every command is enabled once something is painted: the fifth, past the
# line, opens a profile.
open_menu "$pid" "$win"
xdotool key Down Down Down Down Down Return
answer_file_dialog "$pid" skycalc1v1 "Ouvrir un profil" "$win" "$profiles/brouillard.csv"
# The title names the new profile at once, and says that Entrée données
# applies it: the picture stays until then, and so does the column, so that
# a click before it still says which profile its column came from.
expect_title "$win" "Form1 — brouillard.csv (Entrée données pour l'appliquer)"
expect_pixel "$win" 445 405 "$smog" "after opening brouillard.csv, before Entrée données"
button "$win" 2
expect_pixel "$win" 445 405 "$smog" "after opening brouillard.csv, vue atmosphere before Entrée données"
expect_copied_line "$win" "vue atmosphere ; profil pollution.csv"
button "$win" 1
expect_title "$win" "Form1 — brouillard.csv"
button "$win" 2
expect_pixel "$win" 445 405 "$fog" "brouillard.csv: view band 2, layer 1"
expect_copied_line "$win" "vue atmosphere ; profil brouillard.csv"
expect_no_error_box "$pid" 1 "$win"

step "a standard atmosphere and a sounding through the menu"
# From the top, Up wraps round to the last entry, "Ouvrir un radiosondage…";
# the one above it opens the atmospheres' submenu, on its first command.
open_menu "$pid" "$win"
xdotool key Up Up Right Return
expect_title "$win" "Form1 — atmosphère type US 1976 (Entrée données pour l'appliquer)"
button "$win" 1
expect_title "$win" "Form1 — atmosphère type US 1976"
button "$win" 2
expect_copied_line "$win" "vue atmosphere ; atmosphère type US 1976"
open_menu "$pid" "$win"
xdotool key Up Return
answer_file_dialog "$pid" skycalc1v1 "Ouvrir un radiosondage" "$win" "$profiles/sondages/inversion-hiver.txt"
expect_title "$win" "Form1 — inversion-hiver.txt (Entrée données pour l'appliquer)"
button "$win" 1
button "$win" 2
expect_copied_line "$win" "vue atmosphere ; radiosondage inversion-hiver.txt"
expect_no_error_box "$pid" 1 "$win"
close_with_alt_f4 "$pid" "$win" "profile run"

# ---- the figures within reach: tooltip, clipboard, saved picture ---------------

# Visible tooltip windows of process pid.
tooltips() {
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$1" --name '' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP && echo "$w"
  done
  return 0
}
has_tooltip() { found="$(tooltips "$1" | head -n 1)"; seen="tooltip window ${found:-none}"; [ -n "$found" ]; }
no_tooltip() { ! has_tooltip "$1"; }

# File f exists and is not empty (files are written whole, then renamed).
file_written() { seen="$(ls -l "$1" 2>&1)"; [ -s "$1" ]; }

# Pixels that differ between the same crop of two PNGs.
differing() {
  "$CONVERT" "$1" -crop "$3" +repage "$out/crop-a.png"
  "$CONVERT" "$2" -crop "$3" +repage "$out/crop-b.png"
  "$COMPARE" -metric AE "$out/crop-a.png" "$out/crop-b.png" null: 2>&1 || true
}
# The screen at the tooltip's place differs from what it was before the hover.
tooltip_painted() {
  "$IMPORT" -window root "png:$out/hover.png" 2>/dev/null || { seen="screen not read"; return 1; }
  seen="$(differing "$out/before-hover.png" "$out/hover.png" "${TIP_WIDTH}x${TIP_HEIGHT}+${TIP_X}+${TIP_Y}") pixels differ"
  [ "${seen%% *}" != 0 ] && [[ "${seen%% *}" =~ ^[0-9]+$ ]]
}

step "skycalc1v3: hover, copy, save, read by a screen reader"
"$build/skycalc1v3" > "$out/skycalc1v3-figures.log" 2>&1 &
pid=$!
pids+=("$pid")
find_window "$pid" Form1
win="$found"
resize "$win" 1100 520
button "$win" 1
type_size "$win" 0.5
button "$win" 3
expect_pixel "$win" 445 405 "$BLUE" "figures run: light box, layer 1"

step "resting the pointer on a box shows its tooltip"
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --window "$win" 140 400
# Nothing is painted there: no tooltip for twice Qt's delay before showing one.
never_within 2 "a tooltip where nothing is painted" has_tooltip "$pid"
"$IMPORT" -window root "png:$out/before-hover.png"
xdotool mousemove --window "$win" 200 30
found=""
wait_until "a tooltip over the box of layer 20" has_tooltip "$pid"
tip="$found"
eval "$(xdotool getwindowgeometry --shell "$tip" | sed 's/^/TIP_/')"
wait_until "the tooltip painted on the screen" tooltip_painted
/usr/bin/python3 "$here/read_table.py" --tooltip skycalc1v3 > "$out/tooltip.txt" ||
  fail "the tooltip is not read over AT-SPI"
# The tooltip with the boxes around it, for the README.
"$CONVERT" "$out/hover.png" -crop "$((TIP_WIDTH + 80))x$((TIP_HEIGHT + 60))+$((TIP_X - 60))+$((TIP_Y - 30))" +repage \
  "$out/tooltip.png"
xdotool mousemove --window "$win" 140 400
wait_until "the tooltip to go away" no_tooltip "$pid"

step "Ctrl+C: the figures as tab-separated text and the picture, read back with xclip"
"$build/skycalc-trace" --variant 3 click:1 type:0.5 click:3 > "$out/light-0.5.trace"
copy_from "$win"
clipboard_text > "$out/copied.txt" || fail "nothing to read on the clipboard"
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
activate "$win"
xdotool key ctrl+s
# Qt's own texts in French, whatever the locale (here C.UTF-8).
answer_file_dialog "$pid" skycalc1v3 "Enregistrer l'image" "$win" "$out/saved.png" Enregistrer Annuler
wait_until "Ctrl+S to write $out/saved.png" file_written "$out/saved.png"
wait_until "the dialog «Enregistrer l'image» to go away" no_other_window "$pid" "Enregistrer l'image" "$win"
grab "$win" "$out/figures-window.png" || fail "the window could not be read after saving"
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

step "Ctrl+T after tr. ondes sonores: the plot window, its copy the command line's sweep, Escape closes it"
activate "$win"
xdotool key ctrl+t
found=""
wait_until "the plot window" has_other_window "$pid" "Courbe — tr\. ondes sonores — .*" "$win"
plot="$found"
activate "$plot"
take_clipboard
# The curve is ready once every size has its value: Ctrl+C until it has.
plot_copy_complete() {
  xdotool key ctrl+c
  clipboard_text > "$out/plot-copied.txt" 2>/dev/null || true
  seen="$(awk -F'\t' 'NR > 2 && $2 != "" { n++ } END { print NR " lines, " n + 0 " sizes with a value" }' \
    "$out/plot-copied.txt")"
  [ "$seen" = "193 lines, 191 sizes with a value" ]
}
wait_until "the plot window's copy of its 191 points" plot_copy_complete
[ "$(sed -n 2p "$out/plot-copied.txt")" = "$(printf 'taille\tcolonne en usage (variante 3)')" ] ||
  fail "the plot's copied header: $(sed -n 2p "$out/plot-copied.txt")"
# The first panel's total, size by size, as the command line computes it (the
# copy writes 15 significant digits of its exact figure).
"$build/skycalc" --variant 3 --droplet 0.1:2:0.01 sound --format csv |
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) at[$i] = i } $at["couche"] == "total" { print $at["taille"] "\t" $at["son100hz"] }' \
  > "$out/plot-cli.tsv"
tail -n +3 "$out/plot-copied.txt" | awk -F'\t' -v cli="$out/plot-cli.tsv" '
  BEGIN { while ((getline line < cli) > 0) { split(line, f, "\t"); n++; size[n] = f[1]; value[n] = f[2] } }
  { k++; d = $2 - value[k]; a = value[k] < 0 ? -value[k] : value[k]; if (d < 0) d = -d
    if ($1 != size[k] || d > a * 1e-14) { print "size " k ": " $0 " against " size[k] " " value[k]; bad = 1 } }
  END { if (k != 191 || n != 191) { print k " copied, " n " from the command line"; bad = 1 } exit bad }
' > "$out/plot-diff.txt" || fail "the plot's points differ from skycalc --droplet 0.1:2:0.01 (see $out/plot-diff.txt)"
activate "$plot"
xdotool key Escape
wait_until "Escape to close the plot window" no_other_window "$pid" "Courbe — .*" "$win"
take_clipboard
activate "$win"
click "$win" 324 34
xdotool key ctrl+a ctrl+c
wait_until "Ctrl+C in the edit box to copy its text" clipboard_is 0.5
close_with_alt_f4 "$pid" "$win" "figures run"
echo "x11 session: ok"
