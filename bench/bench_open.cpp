// Opening a file past the size that asks first (256 MB), run by hand:
//
//   for i in $(seq 10); do cat CORPUSDIR/page-100mb.html; done > /tmp/page-1gb.html
//   QT_QPA_PLATFORM=offscreen build/bench/bench_open ours /tmp/page-1gb.html
//   QT_QPA_PLATFORM=offscreen build/bench/bench_open bare /tmp/page-1gb.html
//
// "ours" opens it as the Open command does (the size question answered Open, the real progress
// window shown) and prints the time, the peak memory, how often the progress window moved and
// whether it was on screen; "bare" reads the same file in the same pieces into a bare QScintilla
// editor with its notifications muted, the component's fastest load. Each run is a process of its
// own, so each peak is its own.
#include "app/unit1.h"
#include "bench/peakmemory.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/prompts.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>

#include <cstdio>
#include <vector>

using S = QsciScintillaBase;

namespace
{
// The real progress window, counted.
class CountedProgress : public ProgressReport
{
public:
    CountedProgress(std::unique_ptr<ProgressReport> real, int *steps, bool *shown)
        : m_real(std::move(real))
        , m_steps(steps)
        , m_shown(shown)
    {
    }
    bool advance(qint64 done) override
    {
        ++*m_steps;
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        *m_shown = *m_shown || (dialog && dialog->isVisible());
        return m_real->advance(done);
    }

private:
    std::unique_ptr<ProgressReport> m_real;
    int *m_steps;
    bool *m_shown;
};

class BenchPrompts : public ScriptedPrompts
{
public:
    std::unique_ptr<ProgressReport> showProgress(const QString &caption, const QString &text, qint64 total) override
    {
        ScriptedPrompts::showProgress(caption, text, total);
        return std::make_unique<CountedProgress>(QtPrompts().showProgress(caption, text, total), &steps, &shown);
    }
    int steps = 0;
    bool shown = false;
};

int openOurs(const QString &file)
{
    BenchPrompts prompts;
    prompts.choices << QStringLiteral("Open");
    TForm1 window({ QStringLiteral("bench") });
    window.show();
    QCoreApplication::processEvents();
    const double base = peakMb();
    QElapsedTimer t;
    t.start();
    const bool opened = runCommand([&file] { NewDocument(QByteArray(), file, QStringLiteral("html")); });
    const double elapsed = t.nsecsElapsed() / 1e6;
    const DocumentEditor *editor = DocumentTabs::activeEditor();
    std::printf("ours opened=%d bytes=%lld ms=%.0f peak_mb=%.0f base_mb=%.0f questions=%lld progress_windows=%lld "
                "progress_steps=%d progress_on_screen=%d errors=%lld\n",
        opened, static_cast<long long>(editor ? editor->length() : -1), elapsed, peakMb(), base,
        static_cast<long long>(prompts.questions.size()), static_cast<long long>(prompts.progress.size()),
        prompts.steps, prompts.shown, static_cast<long long>(prompts.errors.size()));
    return opened ? 0 : 1;
}

int openBare(const QString &file)
{
    QsciScintilla editor;
    const double base = peakMb();
    QElapsedTimer t;
    t.start();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return 1;
    }
    editor.SendScintilla(S::SCI_SETMODEVENTMASK, 0UL);
    editor.SendScintilla(S::SCI_SETUNDOCOLLECTION, 0UL);
    editor.SendScintilla(S::SCI_ALLOCATE, static_cast<unsigned long>(f.size() + 1));
    std::vector<char> piece(4 << 20);
    for (qint64 n; (n = f.read(piece.data(), static_cast<qint64>(piece.size()))) > 0;) {
        editor.SendScintilla(S::SCI_APPENDTEXT, static_cast<uintptr_t>(n), piece.data());
    }
    editor.SendScintilla(S::SCI_SETUNDOCOLLECTION, 1UL);
    std::printf("bare bytes=%ld ms=%.0f peak_mb=%.0f base_mb=%.0f\n", editor.SendScintilla(S::SCI_GETLENGTH),
        t.nsecsElapsed() / 1e6, peakMb(), base);
    return 0;
}
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.value(1) == QLatin1String("ours")) {
        return openOurs(args.value(2));
    }
    if (args.value(1) == QLatin1String("bare")) {
        return openBare(args.value(2));
    }
    std::fprintf(stderr, "usage: bench_open ours|bare FILE\n");
    return 2;
}
