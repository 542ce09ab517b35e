#!/usr/bin/env bash
# The files a package of skycalc holds, under its prefix (/usr), sorted:
#   listed_files.sh PACKAGE MULTIARCH
# from PACKAGE.files beside this script, where @MULTIARCH@ stands for the
# architecture's multiarch name and a line ending in @PAGE@ for each of the
# page's own modules (web/page/, which the site copies whole).
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: listed_files.sh PACKAGE MULTIARCH" >&2; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
list="$here/$1.files"
[ -f "$list" ] || { echo "listed_files.sh: no list of files for package $1" >&2; exit 1; }
page="$here/../../web/page"
while IFS= read -r line; do
  case "$line" in
    *@PAGE@)
      for file in "$page"/*; do
        if [ -f "$file" ]; then echo "${line%@PAGE@}$(basename "$file")"; fi
      done ;;
    *) echo "${line//@MULTIARCH@/$2}" ;;
  esac
done < "$list" | LC_ALL=C sort
