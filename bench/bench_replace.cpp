// Replace All on a 10 MB document with 100,000 occurrences: the program's replace engine against
// the bare editor component's own target-replace loop (notifications off) over the same text.
// Run by hand:  QT_QPA_PLATFORM=offscreen build/bench/bench_replace [FILE SEARCH]
// Without arguments the text is generated; the goal is the engine within 1.5 times the bare loop.
#include "platform/documenteditor.h"
#include "platform/replace.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
using S = QsciScintillaBase;
constexpr int kRuns = 3;

// About 10 MB of markup, one line per occurrence of "garden", each line also holding "Café".
QByteArray generatedText()
{
    QByteArray text;
    text.reserve(10 << 20);
    for (int i = 0; i < 100000; ++i) {
        text += "  <li class=\"item\">lorem ipsum garden dolor sit amet, Caf\xC3\xA9 consectetur adipiscing elit sed #";
        text += QByteArray::number(i).rightJustified(6, '0');
        text += "</li>\n";
    }
    return text;
}

// The component's own loop: notifications off, one undo step.
qint64 bareReplace(QsciScintilla &sci, const QByteArray &search, const QByteArray &replacement, int flags)
{
    sci.SendScintilla(S::SCI_SETMODEVENTMASK, 0UL);
    sci.SendScintilla(S::SCI_BEGINUNDOACTION);
    sci.SendScintilla(S::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    long end = sci.SendScintilla(S::SCI_GETLENGTH);
    sci.SendScintilla(S::SCI_SETTARGETRANGE, 0UL, end);
    qint64 count = 0;
    while (sci.SendScintilla(S::SCI_SEARCHINTARGET, static_cast<uintptr_t>(search.size()), search.constData()) >= 0) {
        const long start = sci.SendScintilla(S::SCI_GETTARGETSTART);
        const long matched = sci.SendScintilla(S::SCI_GETTARGETEND) - start;
        sci.SendScintilla(S::SCI_REPLACETARGET, static_cast<uintptr_t>(replacement.size()), replacement.constData());
        end += replacement.size() - matched;
        sci.SendScintilla(S::SCI_SETTARGETRANGE, static_cast<unsigned long>(start + replacement.size()), end);
        ++count;
    }
    sci.SendScintilla(S::SCI_ENDUNDOACTION);
    return count;
}

void loadBare(QsciScintilla &sci, const QByteArray &text)
{
    sci.SendScintilla(S::SCI_SETMODEVENTMASK, 0UL);
    sci.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
    sci.SendScintilla(S::SCI_CLEARALL);
    sci.SendScintilla(S::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.constData());
    sci.SendScintilla(S::SCI_EMPTYUNDOBUFFER);
    sci.SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
    sci.SendScintilla(S::SCI_GOTOPOS, 0UL);
}

// Best of a few runs, each on a freshly loaded text; `run` returns the number of replacements.
double bestMs(const std::function<void()> &load, const std::function<qint64()> &run, qint64 *count)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        load();
        QElapsedTimer timer;
        timer.start();
        *count = run();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}

void compare(const char *label, const QByteArray &text, const QByteArray &search, const QByteArray &replacement,
    ReplaceOptions options)
{
    DocumentEditor editor;
    QsciScintilla bare;
    bare.setUtf8(true);
    qint64 engineCount = 0;
    qint64 bareCount = 0;
    const double engine = bestMs(
        [&] {
            editor.loadBytes(text);
            editor.SendScintilla(S::SCI_GOTOPOS, 0UL);
        },
        [&] { return replaceAll(&editor, search, replacement, options); }, &engineCount);
    const int flags = options.testFlag(ReplaceOption::MatchCase) ? S::SCFIND_MATCHCASE : 0;
    const double component = bestMs(
        [&] { loadBare(bare, text); }, [&] { return bareReplace(bare, search, replacement, flags); }, &bareCount);
    std::printf("%-44s engine %8.1f ms (%lld hits)   bare loop %8.1f ms (%lld hits)   ratio %.2f\n", label, engine,
        static_cast<long long>(engineCount), component, static_cast<long long>(bareCount), engine / component);
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QByteArray text;
    QByteArray search = "garden";
    if (argc >= 3) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        text = file.readAll();
        search = argv[2];
    } else {
        text = generatedText();
    }
    std::printf("text %.1f MB, best of %d runs\n", static_cast<double>(text.size()) / (1 << 20), kRuns);
    compare("match case, same length", text, search, search.toUpper(), ReplaceOption::MatchCase);
    compare("match case, longer replacement", text, search, "<b>" + search + "</b>", ReplaceOption::MatchCase);
    compare("any case, ASCII search text", text, search, search.toUpper(), {});
    // The engine's own matcher; the component's loop finds the same occurrences here because only
    // an ASCII letter differs in case.
    compare("any case, non-ASCII search text (folded)", text, "caf\xC3\xA9", "CAF\xC3\x89", {});
    return 0;
}
