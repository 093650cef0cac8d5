#!/bin/bash
# Our build of the editor component colours HTML and PHP exactly as the packaged one: every style
# byte, line state and fold level of pages that take the HTML lexer through its states (PHP,
# scripts, styles, comments, CDATA, attributes in every kind of quotes, on many lines and on one
# line of more than 64 KiB), coloured from scratch.
#
#   colouringpackaged.sh SOURCEDIR BUILDDIR
#
# The pages of random tokens are left out: on some of them the packaged lexer fails one of its
# own assertions (bench/compare-colours.sh compares those against an earlier build instead).
set -eu
source_dir=$1
build_dir=$2
pages=$(mktemp -d)
trap 'rm -rf "$pages"' EXIT
python3 "$source_dir/bench/make-lexer-pages.py" "$pages" 2 100000
rm "$pages"/fuzz-*.html
bash "$source_dir/bench/compare-colours.sh" "$build_dir" "$pages"
