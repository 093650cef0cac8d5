#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing,
# fetches the editor component's source package (third_party/qscintilla/) when it is not there yet,
# the Nu Html Checker's jar (a pinned vnu-jar package, its checksum checked), and the typing help's
# packages and PHP's function list into the build cache (see the end).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# libqscintilla2-qt6-dev: the packaged component, which the benchmarks compare against; ripgrep:
# what the site-search benchmark compares against.
# xdotool, libx11-dev: the crash-recovery test types into the real program on a virtual screen.
# lintian, appstream, man-db: the Debian package's checks; file and dpkg-dev find its libraries.
# fonts-urw-base35: the URW Courier that stands in for "Courier New" on many systems, whose
# ligatures the fixed-pitch test measures.
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libqscintilla2-qt6-dev
          dpkg-dev patch fonts-dejavu-core xvfb xauth desktop-file-utils ccache xdg-utils pkgconf
          libtidy-dev libxml2-dev w3c-sgml-lib libpcre2-dev xdotool libx11-dev lintian appstream man-db file
          tidy default-jre-headless php-cli qt6-declarative-dev libgit2-dev ripgrep qt6-webengine-dev
          fonts-urw-base35)
# npm fetches the Nu Html Checker's jar and the typing help's data and abbreviation engine (below);
# any npm will do (a Node.js of the system's own may bring it already).
command -v npm >/dev/null || packages+=(npm)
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

# The Nu Html Checker, run by Validate on Java: the jar of a pinned npm package, kept in the build
# cache (never in git); CMake finds it there, copies it into the build and installs it.
nu_version=26.10.12
nu_sha256=3925f07364f5e5a111cef54a7baefa575b22d05c70f8ced048f0616d4579b7ab
# (The same folder as CMakeLists.txt looks in: the user's cache, else .cache/ in the source tree.)
if [ -n "${XDG_CACHE_HOME:-}" ]; then cache=$XDG_CACHE_HOME
elif [ -n "${HOME:-}" ]; then cache=$HOME/.cache
else cache=$root/.cache
fi
nu_dir=$cache/vellumark-build/vnu-jar-$nu_version
if [ ! -f "$nu_dir/vnu.jar" ]; then
  echo "Fetching vnu-jar $nu_version"
  mkdir -p "$nu_dir"
  packed=$(mktemp -d)
  (cd "$packed" && npm pack --silent "vnu-jar@$nu_version" >/dev/null)
  echo "$nu_sha256  $packed/vnu-jar-$nu_version.tgz" | sha256sum -c --quiet - || {
    echo "vnu-jar-$nu_version.tgz does not have the checksum this script expects" >&2
    exit 1
  }
  tar -xzf "$packed/vnu-jar-$nu_version.tgz" -C "$packed" package/build/dist/vnu.jar
  mv "$packed/package/build/dist/vnu.jar" "$nu_dir/vnu.jar"
  rm -rf "$packed"
fi

# The typing help's data: the HTML and CSS completion data and the abbreviation engine, pinned npm
# packages checked against their SHA-256, unpacked into the build cache (never into git), and the
# installed PHP's built-in functions. The build turns them into resources (tools/).
cache=$cache/vellumark-build
mkdir -p "$cache"
fetch_npm() { # NAME VERSION SHA256 FOLDER
  local name=$1 version=$2 sum=$3 folder=$cache/$4
  if [ -f "$folder/.complete" ] && [ "$(cat "$folder/.complete")" = "$sum" ]; then
    return
  fi
  echo "Fetching $name@$version"
  local work
  work=$(mktemp -d)
  (cd "$work" && npm pack --silent "$name@$version" >/dev/null)
  local tarball
  tarball=$(ls "$work"/*.tgz)
  if ! echo "$sum  $tarball" | sha256sum -c --quiet -; then
    echo "$name@$version does not have the SHA-256 this script pins" >&2
    rm -rf "$work"
    exit 1
  fi
  rm -rf "$folder"
  mkdir -p "$folder"
  tar -xzf "$tarball" -C "$folder" --strip-components=1
  echo "$sum" >"$folder/.complete"
  rm -rf "$work"
}
fetch_npm @vscode/web-custom-data 0.6.3 78422ddfee7fd6b5ea2e373ff189267ea04f89c24f11141f842861ee767f52b5 web-custom-data
fetch_npm emmet 2.4.11 11867ac4d973092529c5e37e40d7a85b5f39de36e485885e73f5a88302780f20 emmet
if command -v php >/dev/null; then
  php -r 'echo json_encode(get_defined_functions()["internal"]);' >"$cache/php-functions.json.new"
  mv "$cache/php-functions.json.new" "$cache/php-functions.json"
fi
