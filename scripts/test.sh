#!/usr/bin/env bash
# Sets up, builds (warnings are errors) and runs the whole test suite headless.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/setup.sh"
"$here/build.sh" -DVELLUMARK_WERROR=ON
cd "$here/../${BUILD_DIR:-build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
