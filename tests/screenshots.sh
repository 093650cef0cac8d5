#!/usr/bin/env bash
# Runs the picture tour (screenshottour: the program's real main window with a sample page) on a
# virtual screen: it takes a picture of the main window with each tool group open, with the command
# palette open, with the find bar, with the go-to-line field and with the live preview beside the
# page, and of every secondary window, then quits. Each picture must be a whole PNG file of its window's size, and each window must
# carry its expected title.
# With "no-preview" (the sanitizer build, where the browser engine cannot run) the tour leaves the
# live preview out.
# Usage: screenshots.sh TOUR OUTPUT_FOLDER [no-preview]
set -euo pipefail
tour=$1
out=$2
preview=${3:-}
rm -rf "$out"
mkdir -p "$out"
sample="$out/sample page.html"
printf '<html>\n<head>\n<title>Sample</title>\n</head>\n<body>\n<p class="intro">Hello, <em>world</em></p>\n</body>\n</html>\n' >"$sample"

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
timeout 600 xvfb-run -a -s "-screen 0 1280x1024x24" "$tour" "$sample" "$out" $preview

main_title="Untitled-1 - Vellumark 1.0.13"
# file|title|width|height ("-": the main window, at least its design size of 1000 x 554; "*": a
# message box, whatever size its text gives it)
expected="main-start.png|$sample - Vellumark 1.0.13|-|-
main-html.png|$main_title|-|-
main-forms.png|$main_title|-|-
main-header.png|$main_title|-|-
main-css.png|$main_title|-|-
main-colortool.png|$main_title|-|-
main-palette.png|$main_title|-|-
main-findbar.png|$sample - Vellumark 1.0.13|-|-
main-gotoline.png|$sample - Vellumark 1.0.13|-|-
main-findinfiles.png|$sample - Vellumark 1.0.13|-|-
main-preview.png|$sample - Vellumark 1.0.13|-|-
insert-div.png|Insert DIV|346|155
insert-link.png|Insert Link|346|287
insert-image.png|Insert Image|346|242
insert-paragraph.png|Insert Paragraph|347|156
insert-flash.png|Insert Flash|346|242
insert-bulleted-list.png|Insert Bulleted List|346|318
insert-table.png|Insert Table|346|242
insert-span.png|Insert Span|346|155
insert-form.png|Insert Form|346|242
insert-textbox.png|Insert Textbox|346|292
insert-checkbox.png|Insert Checkbox|346|292
insert-password.png|Insert Password|346|292
insert-radio-button.png|Insert Radio Button|346|292
insert-button.png|Insert Button|346|245
insert-select.png|Insert Select|346|246
insert-textarea.png|Insert Textarea|346|292
insert-file-field.png|Insert File Field|346|292
insert-hidden-field.png|Insert Hidden Field|346|198
insert-fieldset.png|Insert Fieldset|346|198
replace-text.png|Replace Text|351|190
about-vellumark.png|About Vellumark|339|271
main-new-menu.png|$sample - Vellumark 1.0.13|-|-
main-validation.png|Untitled-2 - Vellumark 1.0.13|-|-
file-changed-on-disk.png|Vellumark|*|*"
if [ "$preview" = "no-preview" ]; then
    expected=$(printf '%s\n' "$expected" | grep -v '^main-preview.png|')
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Big-endian 32-bit number at a byte offset of a file.
be32() {
    od -An -tu1 -j"$2" -N4 "$1" | awk '{ print (($1 * 256 + $2) * 256 + $3) * 256 + $4 }'
}

index="$out/index.txt"
[ -f "$index" ] || { echo "FAIL: no $index"; exit 1; }
[ "$(wc -l <"$index")" -eq "$(printf '%s\n' "$expected" | wc -l)" ] \
    || fail "index.txt lists $(wc -l <"$index") pictures, expected $(printf '%s\n' "$expected" | wc -l)"

while IFS='|' read -r file title width height; do
    png="$out/$file"
    line=$(awk -F'\t' -v f="$file" '$1 == f' "$index")
    if [ -z "$line" ] || [ ! -f "$png" ]; then
        fail "$file missing"
        continue
    fi
    IFS=$'\t' read -r _ shown_w shown_h shown_title <<<"$line"
    [ "$shown_title" = "$title" ] || fail "$file: title '$shown_title', expected '$title'"
    # A whole PNG: the signature, the header chunk first and the end chunk last.
    [ "$(od -An -tx1 -N8 "$png" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$file: not a PNG"
    [ "$(dd if="$png" bs=1 skip=12 count=4 status=none)" = "IHDR" ] || fail "$file: no header chunk"
    [ "$(tail -c 8 "$png" | head -c 4)" = "IEND" ] || fail "$file: cut short"
    png_w=$(be32 "$png" 16)
    png_h=$(be32 "$png" 20)
    [ "$png_w" = "$shown_w" ] && [ "$png_h" = "$shown_h" ] \
        || fail "$file: picture ${png_w}x$png_h, window ${shown_w}x$shown_h"
    if [ "$width" = "-" ]; then
        [ "$png_w" -ge 1000 ] && [ "$png_h" -ge 554 ] || fail "$file: main window only ${png_w}x$png_h"
    elif [ "$width" = "*" ]; then
        [ "$png_w" -gt 0 ] && [ "$png_h" -gt 0 ] || fail "$file: empty picture"
    else
        [ "$png_w" = "$width" ] && [ "$png_h" = "$height" ] || fail "$file: ${png_w}x$png_h, expected ${width}x$height"
    fi
done <<<"$expected"

[ "$failures" -eq 0 ] || exit 1
echo "$(printf '%s\n' "$expected" | wc -l) pictures checked in $out"
