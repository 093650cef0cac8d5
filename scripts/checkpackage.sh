#!/usr/bin/env bash
# Builds the Debian package from the normal build (scripts/package.sh), checks it with lintian (no
# errors) and its AppStream file with appstreamcli, installs it with apt-get as a user does, runs
# the installed program, and removes it again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
apt_get=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120)

package=$("$here/package.sh" "$@")
echo "Checking $package"
if ! lintian --fail-on error "$package"; then
    echo "lintian reports errors" >&2
    exit 1
fi
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$package" "$contents"
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml
for file in usr/bin/vellumark usr/bin/vellumark-check usr/share/applications/vellumark.desktop \
    usr/share/icons/hicolor/scalable/apps/vellumark.svg usr/share/man/man1/vellumark.1.gz \
    usr/share/doc/vellumark/copyright; do
    [ -e "$contents/$file" ] || { echo "the package lacks /$file" >&2; exit 1; }
done
# The installed program looks for its own libraries and the checker's jar beside itself (and in
# the build folder only when they are not there): each name it looks up, taken from /usr/bin, is a
# file of the package.
looked_up=$(strings -el "$contents/usr/bin/vellumark" \
    | grep -oE '(\.\./lib/vellumark/[A-Za-z0-9_.]+\.so|/\.\./share/vellumark/vnu\.jar)' | sort -u)
[ "$(grep -c . <<<"$looked_up")" -eq 5 ] || { echo "the program looks up '$looked_up'" >&2; exit 1; }
for name in $looked_up; do
    [ -f "$contents/usr/bin/${name#/}" ] || { echo "the program looks for /usr/bin/${name#/}, not in the package" >&2; exit 1; }
done

# The recommended Java and PHP are left out here to keep the check quick.
"${apt_get[@]}" install -y -qq --no-install-recommends "$(cd "$(dirname "$package")" && pwd)/$(basename "$package")"
version=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/vellumark --version)
# The manual page (unless the system is set to leave manual pages out, as container images are).
manual=ok
if [ -e /usr/share/man/man1/vellumark.1.gz ] && command -v man >/dev/null; then
    # Read whole first: grep -q would stop at its match and leave man on a broken pipe.
    page=$(man -P cat vellumark 2>/dev/null) || page=
    grep -q "Validate the active document" <<<"$page" || manual="man vellumark does not show the page"
fi
"${apt_get[@]}" purge -y -qq vellumark
[ "$version" = "Vellumark $(dpkg-deb -f "$package" Version)" ] || { echo "vellumark --version printed '$version'" >&2; exit 1; }
[ "$manual" = ok ] || { echo "$manual" >&2; exit 1; }
[ ! -e /usr/bin/vellumark ] || { echo "/usr/bin/vellumark is still there after the package was removed" >&2; exit 1; }
echo "$package: built, checked, installed ('$version'), removed"
