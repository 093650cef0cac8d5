#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing, and
# fetches the editor component's source package (third_party/qscintilla/) when it is not there yet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# libqscintilla2-qt6-dev: the packaged component, which the benchmarks compare against.
# fonts-urw-base35: the URW Courier that stands in for "Courier New" on many systems, whose
# ligatures the fixed-pitch test measures.
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libqscintilla2-qt6-dev
          dpkg-dev patch fonts-dejavu-core xvfb xauth desktop-file-utils ccache xdg-utils pkgconf
          libtidy-dev libxml2-dev w3c-sgml-lib libpcre2-dev fonts-urw-base35)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

component=qscintilla2=2.13.3+dfsg-3
component_dir=$root/third_party/qscintilla/qscintilla2-2.13.3+dfsg
if [ ! -f "$component_dir/src/PlatQt.cpp" ]; then
  if ! apt-get source --print-uris "$component" >/dev/null 2>&1; then
    # Debian's mirror serves the source packages beside the binary ones: the same entries as the
    # system's own, for sources.
    echo "Adding the source entries of the system's Debian mirror"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/vellumark-deb-src.sources >/dev/null
    else
      sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list |
        "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/vellumark-deb-src.list >/dev/null
    fi
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  echo "Fetching the source of $component"
  download=$(mktemp -d)
  trap 'rm -rf "$download"' EXIT
  # The patches are made for this revision; should the mirror have moved on to a newer Debian
  # revision of the same upstream release, that one is taken (and the build says if a patch no
  # longer applies).
  if ! (cd "$download" && apt-get source -qq "$component" >/dev/null); then
    echo "Debian's mirror does not offer $component; taking its current qscintilla2 source"
    (cd "$download" && apt-get source -qq qscintilla2 >/dev/null)
  fi
  if [ ! -f "$download/qscintilla2-2.13.3+dfsg/src/PlatQt.cpp" ]; then
    echo "The source fetched is not QScintilla 2.13.3, which third_party/qscintilla/*.patch are made for" >&2
    exit 1
  fi
  rm -rf "$component_dir"
  mv "$download/qscintilla2-2.13.3+dfsg" "$component_dir"
fi
