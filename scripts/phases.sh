# Times the phases of a long script (sourced by scripts/test and .ci/run):
#   phase NAME COMMAND...   runs COMMAND as one phase, then prints how long it took
#   phase_summary           prints every phase timed so far and the total
#   phase_summary_if_first  the same, from the first script of a run only
# The times are kept in the file named by SKYCALC_PHASES, made by the first
# script that sources this one: the scripts it calls add their phases to it,
# and it prints them all together.
if [ -z "${SKYCALC_PHASES:-}" ]; then
  SKYCALC_PHASES="$(mktemp)"
  SKYCALC_PHASES_FIRST=$$
  export SKYCALC_PHASES SKYCALC_PHASES_FIRST
fi

phase() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  # In a subshell of its own, so that the first failing command ends the
  # phase (under `cmd || status=$?` bash would ignore `set -e` inside it).
  set +e
  (set -e; "$@")
  status=$?
  set -e
  printf '%s\t%d\t%d\n' "$name" "$((SECONDS - start))" "$status" >> "$SKYCALC_PHASES"
  echo "== $name: $((SECONDS - start)) s$([ "$status" -eq 0 ] || echo ", failed with status $status")"
  return "$status"
}

phase_summary() {
  echo "== phase times"
  awk -F'\t' '
    { total += $2; printf "%-72s %4d:%02d%s\n", $1, $2 / 60, $2 % 60, ($3 == 0 ? "" : "  (failed)") }
    END { printf "%-72s %4d:%02d\n", "total", total / 60, total % 60 }' "$SKYCALC_PHASES"
}

phase_summary_if_first() {
  if [ "${SKYCALC_PHASES_FIRST:-}" = $$ ]; then phase_summary; fi
}
