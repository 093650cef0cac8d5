// The HTML lexer's colouring of a file, for comparing the component we build with the one the
// system packages (bench/compare-colours.sh builds nothing, it runs both and compares their dumps):
//
//   colour_dump FILE OUT [--fold] [--slices N]
//   colour_dump_packaged FILE OUT [--fold]
//
// loads FILE into a bare editor with the HTML lexer, colours it from scratch (or, with --slices,
// a piece of about N bytes at a time from the start of the line where the colouring stopped to
// the end of a line or, on a line of 64 KiB or more, within it, as the background colouring does)
// and writes to OUT every style byte, then every line's state and fold level (32 bits each). With
// --fold the lexer records fold levels, as it does unless told not to; without it, as the editor
// sets it, it does not. The same source is compiled against both libraries.
#include "tests/styledtext.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

#include <cstdio>

using S = QsciScintillaBase;

namespace
{
long sci(QsciScintillaBase &editor, unsigned int msg, unsigned long w = 0, long l = 0)
{
    return editor.SendScintilla(msg, w, l);
}

// Every style byte, then each line's state and fold level.
QByteArray dump(QsciScintilla &editor)
{
    QByteArray out = StyledText::styles(&editor);
    const long lines = sci(editor, S::SCI_GETLINECOUNT);
    out.reserve(out.size() + 8 * lines);
    for (long line = 0; line < lines; ++line) {
        const qint32 values[2] = { static_cast<qint32>(sci(editor, S::SCI_GETLINESTATE, line)),
            static_cast<qint32>(sci(editor, S::SCI_GETFOLDLEVEL, line)) };
        out.append(reinterpret_cast<const char *>(values), sizeof values);
    }
    return out;
}

// Colours the whole text a piece of about `slice` bytes at a time, as the background colouring
// does: from the start of the line where the colouring stopped (the component starts again within
// a long line where it can) to the end of a line, or within a line of 64 KiB or more.
void colourInSlices(QsciScintilla &editor, long slice)
{
    const long n = sci(editor, S::SCI_GETLENGTH);
    for (long styled = sci(editor, S::SCI_GETENDSTYLED); styled < n;) {
        const long from = sci(editor, S::SCI_POSITIONFROMLINE, sci(editor, S::SCI_LINEFROMPOSITION, styled));
        long to = std::min(n, styled + slice);
        const long last = sci(editor, S::SCI_LINEFROMPOSITION, to);
        const long lastStart = sci(editor, S::SCI_POSITIONFROMLINE, last);
        const long lastEnd = sci(editor, S::SCI_POSITIONFROMLINE, last + 1);
        if (lastEnd - lastStart < 64 << 10) {
            to = std::max(lastEnd, to);
        }
        sci(editor, S::SCI_COLOURISE, from, to);
        if (sci(editor, S::SCI_GETENDSTYLED) <= styled) {
            sci(editor, S::SCI_COLOURISE, from, -1);
        }
        styled = sci(editor, S::SCI_GETENDSTYLED);
    }
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    QFile in(args.value(1));
    QFile out(args.value(2));
    if (args.size() < 3 || !in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "usage: colour_dump FILE OUT [--fold] [--slices N]\n");
        return 2;
    }
    const bool fold = args.contains(QLatin1String("--fold"));
    const int slicesAt = args.indexOf(QLatin1String("--slices"));
    const long slice = slicesAt > 0 ? args.value(slicesAt + 1).toLong() : 0;
    const QByteArray bytes = in.readAll();
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerHTML(&editor));
    editor.SendScintilla(S::SCI_SETPROPERTY, "fold", fold ? "1" : "0");
    editor.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
    editor.SendScintilla(S::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    const long n = sci(editor, S::SCI_GETLENGTH);
    if (slice > 0) {
        colourInSlices(editor, slice);
    } else {
        sci(editor, S::SCI_COLOURISE, 0, -1);
    }
    const QByteArray result = dump(editor);
    if (out.write(result) != result.size()) {
        std::fprintf(stderr, "colour_dump: cannot write %s\n", qPrintable(args.value(2)));
        return 1;
    }
    std::printf("%ld bytes, %ld lines\n", n, sci(editor, S::SCI_GETLINECOUNT));
    return 0;
}
