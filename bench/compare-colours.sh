#!/bin/bash
# Compares the HTML lexer's colouring in our build of the component with the packaged one's, on
# every *.html page in the folders given: every style byte, line state and fold level, colouring
# from scratch (fold levels off, as the editor has them, and on). Run by hand after building:
#
#   bash bench/compare-colours.sh BUILDDIR [--before COLOUR_DUMP] PAGEDIR...
#
# With --before (a colour_dump built from an earlier version of our patches), also colouring a
# piece at a time as the background colouring does (64 KiB and 5,000 bytes), against that earlier
# build: the packaged component cannot be asked for that (its lexer asserts when a lexing starts on
# some lines after a state it does not carry over), and on such pages, with a PHP heredoc, a script
# or a tag left open over lines, the pieces need not give the colours of colouring from scratch.
# Prints one line per page and way of colouring, "same" or where the dumps first differ; exits 1
# if any differ.
set -u
build=$1
shift
before=
if [ "${1:-}" = --before ]; then
  before=$2
  shift 2
fi
ours=$build/bench/colour_dump
theirs=$build/bench/colour_dump_packaged
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
status=0
verdict() {
  if cmp -s "$1" "$2"; then
    echo same
  else
    echo "DIFFER: $(cmp "$1" "$2" 2>&1 | sed 's/.*differ: //' | head -1)"
    status=1
  fi
}
for dir in "$@"; do
  for page in "$dir"/*.html; do
    name=$(basename "$page")
    for fold in "" --fold; do
      "$theirs" "$page" "$scratch/theirs" $fold >/dev/null 2>&1 || exit 2
      "$ours" "$page" "$scratch/ours" $fold >/dev/null 2>&1 || exit 2
      echo "$name ${fold:-nofold} scratch: $(verdict "$scratch/ours" "$scratch/theirs")"
    done
    [ -n "$before" ] || continue
    for slice in 65536 5000; do
      "$before" "$page" "$scratch/before" --slices $slice >/dev/null 2>&1 || exit 2
      "$ours" "$page" "$scratch/ours" --slices $slice >/dev/null 2>&1 || exit 2
      echo "$name nofold slices of $slice against before: $(verdict "$scratch/ours" "$scratch/before")"
    done
  done
done
exit $status
