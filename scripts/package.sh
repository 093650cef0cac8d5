#!/usr/bin/env bash
# Builds the Debian package vellumark_<version>_amd64.deb in BUILD_DIR (default: build) from the
# normal build there (made first when missing), with CPack; the libraries it needs are found by
# dpkg-shlibdeps. Prints the package's path.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build_dir=$root/${BUILD_DIR:-build}
"$here/setup.sh" >&2
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    BUILD_DIR=${BUILD_DIR:-build} "$here/build.sh" "$@" >&2
else
    cmake --build "$build_dir" -j "$(nproc)" >&2
fi
cd "$build_dir"
rm -f vellumark_*.deb
cpack -G DEB >&2
ls "$build_dir"/vellumark_*_amd64.deb
