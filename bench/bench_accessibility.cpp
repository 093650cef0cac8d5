// Accessible text of a large document, run by hand:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_accessibility [FILE]
//
// loads FILE (page-100mb.html of gen-corpus.py, say) or else 100 MB of generated HTML-like lines
// with non-ASCII letters and emoji, shows it and prints, in microseconds per query over 1000
// queries in the middle of the text: characterCount, text around an offset, the line and the word
// at an offset, cursorPosition after a caret move, setCursorPosition. Also the first query alone
// (it builds the line character index), an inserted character with and without the index and with
// an assistive tool listening (events built and dropped), and one count from the start of the text, which is what
// QScintilla's own interface does on every repaint.
#include "platform/documenteditor.h"
#include "platform/editoraccessible.h"

#include <Qsci/qsciscintillabase.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <functional>

using S = QsciScintillaBase;

namespace
{
constexpr int kQueries = 1000;

QByteArray generated()
{
    constexpr qsizetype kSize = 100 * 1024 * 1024;
    QByteArray out;
    out.reserve(kSize + 200);
    for (int i = 0; out.size() < kSize; ++i) {
        out += "<p class=\"row-" + QByteArray::number(i % 97)
            + "\">caf\xc3\xa9 stra\xc3\x9f"
              "e \xc3\xa9v\xc3\xa9nement "
            + QByteArray::number(i) + " \xf0\x9f\x98\x80 lorem ipsum dolor sit amet</p>\n";
    }
    return out;
}

double usPerQuery(const std::function<void(int)> &query)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < kQueries; ++i) {
        query(i);
    }
    return t.nsecsElapsed() / 1e3 / kQueries;
}

double msOnce(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e6;
}

void ignoreEvent(QAccessibleEvent *) { }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QByteArray bytes;
    if (argc > 1) {
        QFile f(QString::fromLocal8Bit(argv[1]));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        bytes = f.readAll();
    } else {
        bytes = generated();
    }
    DocumentEditor editor;
    editor.resize(1200, 800);
    editor.loadBytes(bytes);
    const long length = static_cast<long>(bytes.size());
    bytes.clear();
    editor.show();
    QApplication::processEvents();
    auto sci = [&](unsigned int msg, unsigned long w = 0, long l = 0) { return editor.SendScintilla(msg, w, l); };
    // The start of the middle line; in a text of one line, the character in the middle.
    const long lines = sci(S::SCI_GETLINECOUNT);
    const long middle = lines > 1
        ? sci(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(lines / 2))
        : sci(S::SCI_POSITIONBEFORE, static_cast<unsigned long>(sci(S::SCI_POSITIONAFTER, length / 2)));
    std::printf("document bytes=%ld lines=%ld middle=%ld\n", length, sci(S::SCI_GETLINECOUNT), middle);

    // Typing happens a quarter of the way in, so the lines queried below stay as generated.
    const long quarter = sci(S::SCI_POSITIONFROMLINE, static_cast<unsigned long>(sci(S::SCI_GETLINECOUNT) / 4));
    auto typeAt = [&](int i) {
        editor.SendScintilla(S::SCI_INSERTTEXT, static_cast<uintptr_t>(quarter + i), "z");
        editor.settle();
    };
    usPerQuery(typeAt); // moves the editing gap there once
    std::printf("insert+settle, no index        us=%.2f\n", usPerQuery(typeAt));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&editor);
    QAccessibleTextInterface *text = iface->textInterface();
    int count = 0;
    std::printf("first query (builds the index) ms=%.1f\n", msOnce([&] { count = text->characterCount(); }));
    std::printf("insert+settle, index           us=%.2f\n", usPerQuery(typeAt));
    EditorAccessible::redirectEvents(ignoreEvent);
    std::printf("insert+settle, tool listening  us=%.2f\n", usPerQuery(typeAt));
    EditorAccessible::redirectEvents(nullptr);

    sci(S::SCI_GOTOPOS, static_cast<unsigned long>(middle));
    const int mid = text->cursorPosition();
    std::printf("characters=%d middle offset=%d\n", count, mid);
    qsizetype sink = 0;
    std::printf("characterCount                 us=%.2f\n", usPerQuery([&](int) { sink += text->characterCount(); }));
    std::printf("text(mid-100, mid+100)         us=%.2f\n",
        usPerQuery([&](int i) { sink += text->text(mid + i - 100, mid + i + 100).size(); }));
    int start;
    int end;
    std::printf("textAtOffset line              us=%.2f\n", usPerQuery([&](int i) {
        sink += text->textAtOffset(mid + i, QAccessible::LineBoundary, &start, &end).size();
    }));
    std::printf("textAtOffset word              us=%.2f\n", usPerQuery([&](int i) {
        sink += text->textAtOffset(mid + i, QAccessible::WordBoundary, &start, &end).size();
    }));
    double cursorNs = 0;
    usPerQuery([&](int i) {
        sci(S::SCI_GOTOPOS, static_cast<unsigned long>(middle + 3 * i));
        QElapsedTimer t;
        t.start();
        sink += text->cursorPosition();
        cursorNs += static_cast<double>(t.nsecsElapsed());
    });
    std::printf("cursorPosition after a move    us=%.2f\n", cursorNs / 1e3 / kQueries);
    std::printf(
        "setCursorPosition (+settle)    us=%.2f\n", usPerQuery([&](int i) { text->setCursorPosition(mid + i); }));
    std::printf("QScintilla's count to middle   ms=%.1f (once, what it pays per repaint)\n",
        msOnce([&] { sink += sci(S::SCI_COUNTCHARACTERS, 0, middle); }));
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    return 0;
}
