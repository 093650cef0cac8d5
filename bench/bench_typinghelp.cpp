// Typing help, run by hand against the corpus of gen-corpus.py:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_typinghelp all CORPUSDIR
//
// prints, in processes of their own:
// - perkey (page-100mb.html, caret at its end): the typing help's own work for a key, median of 200
//   (the context at the caret, the completion request, the tags marked), with the caret after the
//   last tag and inside it (whose partner lies 100 MB back, beyond the marks' reach); and the CPU
//   time of a whole key with its repaint, with and without the typing help;
// - list (page-1mb.html, caret at its end and in its middle): from the key "<" to the list shown,
//   the first time (the tables read) and the median of 20 after;
// - endtag (page-10mb.html, caret at its end, where every element is closed, so the whole page
//   is read back): the key "/" after "<" until the end tag is there (nothing to add there), and
//   the same key before "</body>" (the body still open).
// Single modes: perkey FILE, list FILE, endtag FILE.
#include "app/unit1.h"
#include "bench/childrun.h"
#include "bench/keyrepaint.h"
#include "core/completiondata.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/typinghelp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>

using S = QsciScintillaBase;
using Bench::ms;

namespace
{
qint64 g_sink = 0;

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

DocumentEditor *openAtEnd(TForm1 &window, const QString &file)
{
    // Within the offscreen screen (800 x 600), where the list can be placed.
    window.resize(780, 560);
    window.show();
    NewDocument(QByteArray(), file, QStringLiteral("html"));
    DocumentEditor *editor = DocumentTabs::activeEditor();
    editor->SendScintilla(S::SCI_DOCUMENTEND);
    editor->viewport()->repaint();
    QCoreApplication::processEvents();
    return editor;
}

// What the typing help does for a key typed at the caret, done `n` times.
double helpWork(TypingHelp *help, int n)
{
    QList<double> times;
    for (int i = 0; i < n; ++i) {
        QElapsedTimer t;
        t.start();
        const TextPieces text = help->pieces();
        const qint64 caret = help->editor()->SendScintilla(S::SCI_GETCURRENTPOS);
        const CompletionRequest request = completionAt(help->languageAtCaret(), text, caret);
        const std::optional<TagSpan> tag = tagAt(text, caret);
        const std::optional<TagSpan> partner = tag ? partnerTag(text, *tag, 1 << 18) : std::nullopt;
        times << ms(t);
        // Used, so that none of the work is left out.
        g_sink += request.wordStart + (partner ? partner->start : 0);
    }
    return median(times);
}

double keyCpu(DocumentEditor *editor, int n)
{
    QList<double> times;
    for (int i = 0; i < n; ++i) {
        const double before = cpuMs();
        Bench::pressKey(editor);
        editor->viewport()->repaint();
        QCoreApplication::processEvents();
        times << cpuMs() - before;
    }
    return median(times);
}

int perKey(const QString &file)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = openAtEnd(window, file);
    Bench::pressKey(editor); // the first edit far away moves the component's gap once
    TypingHelp *help = TypingHelp::of(editor);
    const double afterTags = helpWork(help, 200);
    const qint64 end = editor->length();
    editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(end - 4));
    const double inLastTag = helpWork(help, 200);
    editor->SendScintilla(S::SCI_DOCUMENTEND);
    const double withHelp = keyCpu(editor, 30);
    delete help;
    const double without = keyCpu(editor, 30);
    std::printf("perkey (%lld) help_ms=%.3f help_in_last_tag_ms=%.3f key_cpu_ms=%.2f key_cpu_without_help_ms=%.2f\n",
        static_cast<long long>(g_sink % 2), afterTags, inLastTag, withHelp, without);
    return 0;
}

// From the key "<" to the list shown, in milliseconds.
double listAfterLess(DocumentEditor *editor)
{
    QElapsedTimer t;
    t.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Less, Qt::NoModifier, QStringLiteral("<"));
    QApplication::sendEvent(editor, &press);
    const bool shown = editor->SendScintilla(S::SCI_AUTOCACTIVE) != 0;
    const double took = ms(t);
    editor->SendScintilla(S::SCI_AUTOCCANCEL);
    editor->SendScintilla(S::SCI_DELETEBACK);
    return shown ? took : -1;
}

int list(const QString &file)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = openAtEnd(window, file);
    const qint64 end = editor->length();
    const double first = listAfterLess(editor);
    QList<double> atEnd;
    for (int i = 0; i < 20; ++i) {
        atEnd << listAfterLess(editor);
    }
    editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(end / 2));
    editor->SendScintilla(S::SCI_HOME);
    QList<double> middle;
    for (int i = 0; i < 20; ++i) {
        middle << listAfterLess(editor);
    }
    std::printf(
        "list first_ms=%.2f end_ms=%.2f middle_ms=%.2f (-1: not shown)\n", first, median(atEnd), median(middle));
    return 0;
}

// "<" then "/" at `pos`: the time of the "/" key, and what it wrote.
double slashAt(DocumentEditor *editor, qint64 pos, QByteArray *written)
{
    editor->SendScintilla(S::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    QKeyEvent less(QEvent::KeyPress, Qt::Key_Less, Qt::NoModifier, QStringLiteral("<"));
    QApplication::sendEvent(editor, &less);
    editor->SendScintilla(S::SCI_AUTOCCANCEL);
    QElapsedTimer t;
    t.start();
    QKeyEvent slash(QEvent::KeyPress, Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/"));
    QApplication::sendEvent(editor, &slash);
    const double took = ms(t);
    *written = editor->bytesRange(pos, editor->SendScintilla(S::SCI_GETCURRENTPOS));
    editor->SendScintilla(S::SCI_UNDO);
    editor->SendScintilla(S::SCI_UNDO);
    return took;
}

int endTag(const QString &file)
{
    TForm1 window({ QStringLiteral("bench") });
    DocumentEditor *editor = openAtEnd(window, file);
    const QByteArray tail = editor->bytesRange(editor->length() - 64, editor->length());
    const qint64 body = editor->length() - 64 + tail.lastIndexOf("</body>");
    QByteArray atEnd;
    QByteArray beforeBody;
    QList<double> end;
    QList<double> open;
    for (int i = 0; i < 5; ++i) {
        end << slashAt(editor, editor->length(), &atEnd);
        open << slashAt(editor, body, &beforeBody);
    }
    std::printf("endtag end_ms=%.1f wrote=%s before_body_ms=%.1f wrote=%s\n", median(end), atEnd.constData(),
        median(open), beforeBody.constData());
    return 0;
}
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    const QString arg = args.value(2);
    if (mode == QLatin1String("perkey")) {
        return perKey(arg);
    }
    if (mode == QLatin1String("list")) {
        return list(arg);
    }
    if (mode == QLatin1String("endtag")) {
        return endTag(arg);
    }
    if (mode == QLatin1String("all")) {
        const QString dir = arg + QLatin1Char('/');
        std::printf(
            "%s\n", qPrintable(Bench::child({ QStringLiteral("perkey"), dir + QStringLiteral("page-100mb.html") })));
        std::printf(
            "%s\n", qPrintable(Bench::child({ QStringLiteral("list"), dir + QStringLiteral("page-1mb.html") })));
        std::printf(
            "%s\n", qPrintable(Bench::child({ QStringLiteral("endtag"), dir + QStringLiteral("page-10mb.html") })));
        return 0;
    }
    std::fprintf(stderr, "usage: bench_typinghelp all CORPUSDIR | perkey FILE | list FILE | endtag FILE\n");
    return 2;
}
