#!/usr/bin/env bash
# Sets up, builds and starts the editor; arguments are passed to it (a file name opens that file).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/setup.sh"
"$here/build.sh"
exec "$here/../${BUILD_DIR:-build}/vellumark" "$@"
