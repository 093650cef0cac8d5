#!/usr/bin/env bash
# Installs the build into a scratch prefix as a user's `cmake --install` does and checks what a
# desktop needs: the program in bin/, its desktop entry and its scalable icon. The installed
# program answers --version and --help without any display; the checker program Validate runs
# sits beside it and checks a page, the Nu Html Checker's jar is where the program looks for it
# (when the build had it), and the live preview's library is in lib/vellumark/, and only it links
# the browser engine.
# Usage: install.sh BUILD_FOLDER SCRATCH_FOLDER
set -euo pipefail
build=$1
prefix=$2/usr
rm -rf "$2"
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

entry=$prefix/share/applications/vellumark.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/vellumark.svg
[ -x "$prefix/bin/vellumark" ] || fail "no program in bin/"
[ -x "$prefix/bin/vellumark-check" ] || fail "no checker program beside the program"
preview=$prefix/lib/vellumark/libvellumark_preview.so
[ -f "$preview" ] || fail "no live preview library in lib/vellumark/"
# Starting the program never loads the browser engine: only the preview library links it.
# (The lists are read whole first: grep -q stops reading at its first match, and ldd, still
# writing, would end on a broken pipe, which pipefail counts as the pipeline failing.)
program_libraries=$(ldd "$prefix/bin/vellumark")
preview_libraries=$(ldd "$preview")
grep -q WebEngine <<<"$program_libraries" && fail "the program links the browser engine"
grep -q WebEngineWidgets <<<"$preview_libraries" || fail "the preview library does not link the browser engine"
[ -f "$entry" ] || fail "no desktop entry"
if [ -f "$build/share/vellumark/vnu.jar" ]; then
    cmp -s "$build/share/vellumark/vnu.jar" "$prefix/share/vellumark/vnu.jar" || fail "no vnu.jar in share/vellumark/"
fi
[ -f "$icon" ] || fail "no icon"
grep -q '<svg' "$icon" || fail "the icon is no SVG picture"
for line in 'Type=Application' 'Name=Vellumark' 'Exec=vellumark -- %f' 'Icon=vellumark' \
    'MimeType=text/html;text/css;application/x-php;text/plain;'; do
    grep -qxF "$line" "$entry" || fail "desktop entry lacks '$line'"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop entry not valid"
fi

# Found on the PATH, with no window system at all.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$prefix/bin:$PATH" vellumark --version) \
    || fail "--version failed"
[ "$version" = "Vellumark 1.0.13" ] || fail "--version printed '$version'"
help=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$prefix/bin:$PATH" vellumark --help) \
    || fail "--help failed"
[[ "$help" == "Usage: vellumark [FILE | FOLDER]"* ]] || fail "--help printed '$help'"

report=$(printf '<!DOCTYPE html>\n<title>t</title>\n<img src="a.png">\n' | "$prefix/bin/vellumark-check" html) \
    || fail "the checker failed"
[[ "$report" == *"problem 3 "*"alt"*$'\nend' ]] || fail "the checker reported '$report'"

[ "$failures" -eq 0 ] || exit 1
echo "installed and checked in $prefix"
