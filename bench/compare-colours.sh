#!/bin/bash
# Compares the HTML lexer's colouring in our build of the component with the packaged one's, on
# every *.html page in the folders given: every style byte, line state and fold level, colouring
# from scratch (fold levels off, as the editor has them, and on), and colouring a piece at a time
# as the background colouring does (64 KiB and 5,000 bytes; fold levels off). Run by hand after
# building (tests/colouringpackaged.sh runs it on small pages):
#
#   bash bench/compare-colours.sh BUILDDIR [--before COLOUR_DUMP] PAGEDIR...
#
# The pieces are compared with the packaged component's colouring from scratch, or with --before
# (a colour_dump built from an earlier version of our patches) with that build's pieces: on some
# malformed pages (a PHP heredoc, a script or a tag left open over lines) pieces do not give the
# colours of colouring from scratch, in the packaged component either (its lexer asserts when
# asked to colour such a page in pieces).
# Prints one line per page and way of colouring, "same" or where the dumps first differ; exits 1
# if any differ (or if the packaged one fails on a page and there is no earlier build to compare
# with instead).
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
      "$ours" "$page" "$scratch/ours" $fold >/dev/null 2>&1 || exit 2
      if ("$theirs" "$page" "$scratch/theirs" $fold; exit $?) >/dev/null 2>&1; then
        echo "$name ${fold:-nofold} scratch: $(verdict "$scratch/ours" "$scratch/theirs")"
      elif [ -n "$before" ]; then
        # The packaged library is built with assertions, and its lexer fails one on some
        # malformed text (a style set backwards, which ours, without them, passes over).
        "$before" "$page" "$scratch/before" $fold >/dev/null 2>&1 || exit 2
        echo "$name ${fold:-nofold} scratch: packaged one asserts; against before: $(verdict "$scratch/ours" "$scratch/before")"
      else
        echo "$name ${fold:-nofold} scratch: packaged one asserts"
        status=1
      fi
    done
    for slice in 65536 5000; do
      "$ours" "$page" "$scratch/ours" --slices $slice >/dev/null 2>&1 || exit 2
      if [ -n "$before" ]; then
        "$before" "$page" "$scratch/before" --slices $slice >/dev/null 2>&1 || exit 2
        echo "$name nofold slices of $slice against before: $(verdict "$scratch/ours" "$scratch/before")"
      else
        "$theirs" "$page" "$scratch/theirs" >/dev/null 2>&1 || exit 2
        echo "$name nofold slices of $slice against packaged scratch: $(verdict "$scratch/ours" "$scratch/theirs")"
      fi
    done
  done
done
exit $status
