#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs the whole test suite headless, and checks the Debian
# package of that build (checkpackage.sh); then builds it
# again with AddressSanitizer and UndefinedBehaviorSanitizer (BUILD_DIR-asan) and runs it there,
# where any report of either fails the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build_dir=${BUILD_DIR:-build}
"$here/setup.sh"
"$here/build.sh" -DVELLUMARK_WERROR=ON
(cd "$root/$build_dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")
# The Debian package of that build: built, checked, installed, run and removed again.
"$here/checkpackage.sh"

BUILD_DIR=$build_dir-asan BUILD_TYPE=Debug "$here/build.sh" -DVELLUMARK_WERROR=ON -DVELLUMARK_SANITIZE=ON
cd "$root/$build_dir-asan"
# Leaks are reported, except those inside the system's libraries that tests/lsan.supp names.
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
