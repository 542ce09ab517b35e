#!/usr/bin/env bash
# The install tree and the Debian packages of this machine (amd64), and the
# programs they carry:
#   check_package.sh BUILD_DIR
# - cpack builds one package per list of files beside this script
#   (PACKAGE.files; python3-skycalc only where the build has the Python
#   module, skycalc-web only where the site it packages, SKYCALC_WEB_SITE,
#   has been made), and the install tree holds exactly their files, with the
#   desktop entries' names and commands, and the site's files as they are in
#   the site;
# - each package passes check_deb.sh (fields, dependencies, contents,
#   lintian, AppStream, desktop entries, manual pages) and apt would install
#   the command-line package alone, and all of them together;
# - hardening-check passes every packaged program, and the flags behind it are
#   those every object of the build was compiled with;
# - each window program answers --help and --version without a display,
#   refuses unknown options and a second profile file with status 2, says it
#   needs a display (status 1) when there is none, names an unknown platform
#   and those there are (status 1), and starts on Qt's offscreen platform,
#   chosen by the environment or by Qt's own options, written -option value
#   or --option=value alike, with an example profile named beside them too.
# Prints every problem it finds and exits 1 if there was one; exits 77
# (skipped) naming what is missing when a tool it needs is not installed.
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps file readelf apt-get apt-cache lintian hardening-check appstreamcli \
            desktop-file-validate man groff; do
  command -v "$tool" > /dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: missing ${missing[*]} (scripts/deps installs them)"
  exit 77
fi

tmp="$(mktemp -d)"
# The programs started here keep their settings in a folder of their own.
export XDG_CONFIG_HOME="$tmp/config"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
problems=0
fail() { echo "FAIL: $*" >&2; problems=$((problems + 1)); }
die() { echo "FAIL: $*" >&2; exit 1; }
windows=(skycalc1v1 skycalc1v2 skycalc1v3)
# The packages: one list of files each, beside this script.
packages=()
python_built="$(sed -n 's/^SKYCALC_PYTHON:BOOL=//p' "$build/CMakeCache.txt")"
site="$(sed -n 's/^SKYCALC_WEB_SITE:PATH=//p' "$build/CMakeCache.txt")"
site_made=no
[ -n "$site" ] && [ -f "$site/index.html" ] && site_made=yes
for list in "$here"/*.files; do
  package="$(basename "$list" .files)"
  [ "$package" != python3-skycalc ] || [ "$python_built" = ON ] || continue
  [ "$package" != skycalc-web ] || [ "$site_made" = yes ] || continue
  packages+=("$package")
done
# The architecture of a package: the site's is the same on every one.
package_arch() { if [ "$1" = skycalc-web ]; then echo all; else echo amd64; fi; }

# The install tree: every package's files, under the packages' prefix /usr
# (the Python package's folder follows the prefix).
DESTDIR="$tmp/destdir" cmake --install "$build" --prefix /usr > /dev/null
install="$tmp/destdir/usr"
actual="$(cd "$install" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
expected="$(for p in "${packages[@]}"; do "$here/listed_files.sh" "$p" x86_64-linux-gnu; done | LC_ALL=C sort)"
[ "$actual" = "$expected" ] ||
  fail "install tree differs:"$'\n'"$(diff <(echo "$expected") <(echo "$actual") || true)"
if [ "$site_made" = yes ] && [ ! -f "$install/share/skycalc/web/index.html" ]; then
  fail "the site $site is not installed"
elif [ "$site_made" = yes ]; then
  # The site installed is the site: each file the same, but the fonts, links
  # to Debian's.
  installed_site="$install/share/skycalc/web"
  while IFS= read -r file; do
    case "$file" in
      fonts/*.ttf) [ -L "$installed_site/$file" ] || fail "installed $file is not a link" ;;
      *) cmp -s "$site/$file" "$installed_site/$file" || fail "installed $file differs from the site's" ;;
    esac
  done < <(cd "$site" && find . -type f | sed 's|^\./||')
fi
for v in 1 2 3; do
  entry="$install/share/applications/skycalc1v$v.desktop"
  grep -qx "Exec=skycalc1v$v" "$entry" || fail "Exec of skycalc1v$v"
  grep -qx "Icon=skycalc" "$entry" || fail "Icon of skycalc1v$v"
  grep -qx "Name=Colonne atmosphérique (variante $v)" "$entry" || fail "French name of skycalc1v$v"
  grep -q "<launchable type=\"desktop-id\">skycalc1v$v.desktop</launchable>" \
    "$install"/share/metainfo/*.metainfo.xml || fail "AppStream does not launch skycalc1v$v"
done
grep -q "<svg" "$install/share/icons/hicolor/scalable/apps/skycalc.svg" || fail "icon is not SVG"

# The packages: those listed, and no other.
cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" > "$tmp/cpack.log" 2>&1 ||
  die "cpack:"$'\n'"$(cat "$tmp/cpack.log")"
built="$(cd "$tmp/pkg" && ls -- *.deb | LC_ALL=C sort)"
listed="$(for p in "${packages[@]}"; do echo "${p}_1.0.0.0_$(package_arch "$p").deb"; done | LC_ALL=C sort)"
[ "$built" = "$listed" ] || fail "cpack built:"$'\n'"$built"$'\n'"and the lists of files name:"$'\n'"$listed"
debs=()
for p in "${packages[@]}"; do
  deb="$tmp/pkg/${p}_1.0.0.0_$(package_arch "$p").deb"
  [ -f "$deb" ] || die "no $deb"
  "$here/check_deb.sh" "$deb" "$(package_arch "$p")" || fail "check_deb.sh $p"
  dpkg-deb -x "$deb" "$tmp/root"
  debs+=("$deb")
done
bin="$tmp/root/usr/bin"

# apt resolves them and would install the command line alone, and all.
simulate() {  # simulate DEB...: apt would install every package given
  apt-get install --simulate -q "$@" > "$tmp/apt.log" 2>&1 || { fail "apt-get refuses $*:"$'\n'"$(cat "$tmp/apt.log")"; return; }
  for deb in "$@"; do
    name="$(dpkg-deb -f "$deb" Package)"
    grep -q "^Inst $name " "$tmp/apt.log" || fail "apt-get would not install $name:"$'\n'"$(cat "$tmp/apt.log")"
  done
}
simulate "$tmp/pkg/skycalc-cli_1.0.0.0_amd64.deb"
simulate "${debs[@]}"

# Hardening: every line of hardening-check says yes, for every packaged
# program. Three answers of the tool depend on more than our flags, and are
# taken only with the evidence behind them, read from the unstripped program
# of the build (the compiler's own record of its flags) and from the C
# library's start files:
# - the tool recognises stack-clash probes only in the loop that probes a
#   dynamic allocation; Debian 12's GCC probes a frame of several pages with
#   another sequence, and the programs allocate nothing on the stack by size,
#   so "unknown" there needs every compilation unit built with
#   -fstack-clash-protection;
# - a program whose string and memory calls all have sizes unknown to the
#   compiler keeps none checked, so "no, only unprotected functions" needs
#   its code to come through glibc's checking wrappers (_FORTIFY_SOURCE);
# - the linker marks a program for indirect-branch tracking and shadow stacks
#   only when every object it links is marked; Debian 12's C start files
#   (Scrt1.o, crti.o, crtn.o) are not, so "no" there needs every compilation
#   unit built with -fcf-protection and one of those start files unmarked.
clash_unknown=' Stack clash protection: unknown, no -fstack-clash-protection instructions found'
fortify_none=' Fortify Source functions: no, only unprotected functions found!'
cfi_none=' Control flow integrity: no, not found!'
compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")"
start_files_unmarked=""
for start in Scrt1.o crti.o crtn.o; do
  readelf -n "$("$compiler" -print-file-name="$start")" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' ||
    start_files_unmarked="$start_files_unmarked $start"
done
for program in "$bin"/*; do
  name="$(basename "$program")"
  built="$build/$name"
  producers="$(readelf --debug-dump=info "$built" 2>/dev/null | grep 'DW_AT_producer' || true)"
  [ -n "$producers" ] || { fail "$built has no debug information to read its flags from"; continue; }
  # Every compilation unit: hardened, and with the floating-point flags that
  # keep the model's arithmetic as written.
  for flag in -fstack-protector-strong -fstack-clash-protection -fcf-protection -ffp-contract=off -ftrapping-math; do
    missing="$(grep -c -v -- "$flag" <<<"$producers" || true)"
    [ "$missing" -eq 0 ] || fail "$name: $missing compilation unit(s) built without $flag"
  done
  grep -q -- '-ffast-math' <<<"$producers" && fail "$name: a compilation unit built with -ffast-math"

  report="$(hardening-check "$program" 2>&1)" || true
  lines="$(tail -n +2 <<<"$report")"
  [ "$(wc -l <<<"$lines")" -eq 7 ] || fail "hardening-check $name reports something else:"$'\n'"$report"
  while IFS= read -r line; do
    case "$line" in
      *": yes"*|"$clash_unknown") ;;
      "$fortify_none")
        grep -Eq '(string_fortified|stdio2)\.h' <<<"$(readelf --debug-dump=line "$built" 2>/dev/null)" ||
          fail "hardening-check $name: $line" ;;
      "$cfi_none")
        [ -n "$start_files_unmarked" ] ||
          fail "hardening-check $name: $line (yet the C start files are marked)" ;;
      *) fail "hardening-check $name: $line" ;;
    esac
  done <<<"$lines"
done

# The command line of the window programs, with no display at all.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
run() {  # run PROGRAM ARGS...: status, stdout and stderr in $tmp/out, $tmp/err
  status=0
  "${no_display[@]}" "$@" > "$tmp/out" 2> "$tmp/err" || status=$?
}
for program in "${windows[@]}"; do
  p="$bin/$program"
  for option in --help -h; do
    run "$p" "$option"
    [ "$status" -eq 0 ] || fail "$program $option: status $status"
    grep -q "^Utilisation : $program " "$tmp/out" || fail "$program $option: no French usage line"
    grep -q -- "--version" "$tmp/out" || fail "$program $option does not list --version"
    [ ! -s "$tmp/err" ] || fail "$program $option wrote to stderr: $(cat "$tmp/err")"
  done
  for option in --version -v; do
    run "$p" "$option"
    [ "$status" -eq 0 ] || fail "$program $option: status $status"
    [ "$(cat "$tmp/out")" = "$program 1.0.0.0" ] || fail "$program $option printed: $(cat "$tmp/out")"
  done
  # A version that cannot be written: the system's reason, in the session's
  # language (French where fr_FR.UTF-8 exists, as scripts/deps makes it).
  if [ -w /dev/full ]; then
    languages=("C:No space left on device")
    if locale -a | grep -qix 'fr_FR\.utf-\?8'; then
      languages+=("fr_FR.UTF-8:Aucun espace disponible sur le périphérique")
    fi
    for language in "${languages[@]}"; do
      status=0
      LC_ALL="${language%%:*}" "${no_display[@]}" "$p" --version > /dev/full 2> "$tmp/err" || status=$?
      [ "$status" -eq 1 ] &&
        [ "$(cat "$tmp/err")" = "$program : écriture impossible sur la sortie standard (${language#*:})" ] ||
        fail "$program --version > /dev/full in ${language%%:*}: status $status, $(cat "$tmp/err")"
    done
  fi
  # Unknown options, stray arguments, two profile files, a Qt option without
  # its value, a value given to one that takes none.
  for args in "--verbose" "-x" "--platforme=offscreen" "un.csv deux.csv" "-- -v" "-platform" "-style" "--style" \
    "--reverse=oui"; do
    read -ra words <<<"$args"
    run "$p" "${words[@]}"
    [ "$status" -eq 2 ] || fail "$program $args: status $status, not 2"
    [ ! -s "$tmp/out" ] || fail "$program $args wrote to stdout"
    grep -Eq "^$program : (option inconnue|argument inattendu|un seul fichier de profil|l'option .* (demande une|ne prend pas de) valeur)" \
      "$tmp/err" || fail "$program $args: no French message: $(cat "$tmp/err")"
  done
  # A platform that does not exist, by option or by the environment: said so,
  # with the platforms there are, in one line; status 1.
  for how in "-platform nulle" "--platform=nulle" "QT_QPA_PLATFORM=nulle"; do
    read -ra words <<<"$how"
    status=0
    case "$how" in
      QT_QPA_PLATFORM=*) env -u DISPLAY -u WAYLAND_DISPLAY "${words[@]}" "$p" > "$tmp/out" 2> "$tmp/err" || status=$? ;;
      *) run "$p" "${words[@]}" ;;
    esac
    [ "$status" -eq 1 ] || fail "$program $how: status $status, not 1"
    [ "$(wc -l < "$tmp/err")" -eq 1 ] &&
      grep -Eq "^$program : plateforme « nulle » inconnue ; plateformes disponibles : .*offscreen.*\.$" "$tmp/err" ||
      fail "$program $how said: $(cat "$tmp/err")"
  done
  # No display and no platform chosen: one French line, status 1, no abort.
  run "$p"
  [ "$status" -eq 1 ] || fail "$program without a display: status $status, not 1"
  [ "$(wc -l < "$tmp/err")" -eq 1 ] && grep -q "aucun affichage" "$tmp/err" ||
    fail "$program without a display said: $(cat "$tmp/err")"
  status=0
  DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= timeout 10 "$p" > /dev/null 2>&1 || status=$?
  [ "$status" -eq 1 ] || fail "$program with empty DISPLAY and WAYLAND_DISPLAY: status $status, not 1"
  # A display that does not answer: the same, not Qt's abort.
  status=0
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 timeout 10 "$p" > /dev/null 2> "$tmp/err" || status=$?
  [ "$status" -eq 1 ] || fail "$program with a display that does not answer: status $status, not 1"
  [ "$(wc -l < "$tmp/err")" -eq 1 ] && grep -q "impossible d'ouvrir l'affichage" "$tmp/err" ||
    fail "$program with a display that does not answer said: $(cat "$tmp/err")"
done

# The packaged programs start (on the system's Qt, offscreen) and keep running:
# the platform chosen by the environment, or by Qt's options, with one dash or
# two, next to other Qt options.
for program in "${windows[@]}"; do
  QT_QPA_PLATFORM=offscreen "$bin/$program" > /dev/null 2>&1 &
  pids+=($!)
  "${no_display[@]}" "$bin/$program" -platform offscreen -style=Fusion > /dev/null 2>&1 &
  pids+=($!)
  "${no_display[@]}" "$bin/$program" --platform offscreen -reverse > /dev/null 2>&1 &
  pids+=($!)
  "${no_display[@]}" "$bin/$program" --platform=offscreen --style Fusion > /dev/null 2>&1 &
  pids+=($!)
  "${no_display[@]}" "$bin/$program" -platform=offscreen --reverse > /dev/null 2>&1 &
  pids+=($!)
  # With an example profile named beside Qt's options, written either way.
  "${no_display[@]}" "$bin/$program" -platform offscreen "$tmp/root/usr/share/skycalc/profiles/brouillard.csv" \
    > /dev/null 2>&1 &
  pids+=($!)
  "${no_display[@]}" "$bin/$program" --platform=offscreen --style=Fusion \
    "$tmp/root/usr/share/skycalc/profiles/nuage-chaud.csv" > /dev/null 2>&1 &
  pids+=($!)
done
# Each program has started once it has loaded the offscreen platform and its
# main thread sleeps waiting for events; one that ends first has failed.
in_event_loop() {
  [ -r "/proc/$1/maps" ] && grep -q libqoffscreen "/proc/$1/maps" 2>/dev/null &&
    [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" = S ]
}
for pid in "${pids[@]}"; do
  deadline=$((SECONDS + 60))
  until in_event_loop "$pid"; do
    kill -0 "$pid" 2>/dev/null || { fail "a packaged program ended before its event loop (pid $pid)"; break; }
    [ "$SECONDS" -lt "$deadline" ] || {
      fail "a packaged program (pid $pid) did not reach its event loop in 60 s; last seen: state $(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null), platform plugin $(grep -c libqoffscreen "/proc/$pid/maps" 2>/dev/null) times mapped"
      break
    }
    sleep 0.1
  done
done
for pid in "${pids[@]}"; do
  kill -0 "$pid" 2>/dev/null || fail "a packaged program did not keep running (pid $pid)"
done

if [ "$problems" -ne 0 ]; then
  echo "packaging: $problems problem(s)" >&2
  exit 1
fi
echo "install tree, packages, hardening, command line and start-up: ok"
