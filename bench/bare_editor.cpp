// The bare component the long-line benchmark compares against: a QsciScintilla of the library the
// system packages, with its HTML lexer as it comes, line numbers and UTF-8, 1600x1000, loading the
// file with the raw messages (undo off). Nothing of Vellumark is in it.
//
//   bare_editor FILE           shows the file and stays open
//   bare_editor --steps FILE   shows it, then times the long-line steps (see longline.h) and quits
#include "bench/longline.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

using S = QsciScintillaBase;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const bool steps = args.value(1) == QLatin1String("--steps");
    QFile f(args.value(steps ? 2 : 1));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: bare_editor [--steps] FILE\n");
        return 2;
    }
    const QByteArray bytes = f.readAll();
    QsciScintilla editor;
    editor.setUtf8(true);
    editor.setLexer(new QsciLexerHTML(&editor));
    editor.setMarginLineNumbers(0, true);
    editor.setMarginWidth(0, QStringLiteral("0000000"));
    editor.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
    editor.SendScintilla(S::SCI_ALLOCATE, static_cast<unsigned long>(bytes.size() + 1));
    editor.SendScintilla(S::SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    editor.SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
    editor.resize(1600, 1000);
    if (!steps) {
        editor.show();
        return QApplication::exec();
    }
    longline::print("open-in-process", longline::measure(editor.viewport(), [&] { editor.show(); }));
    longline::runSteps(editor.viewport(), &editor, bytes.size(), [&](qint64 pos) {
        pos = editor.SendScintilla(S::SCI_POSITIONBEFORE, static_cast<unsigned long>(pos + 1));
        editor.SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    });
    return 0;
}
