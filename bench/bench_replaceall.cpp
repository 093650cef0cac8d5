// Replace All of the find bar on a large document, as the user does it, run by hand:
//
//   python3 /work/shared/bench/gen-corpus.py CORPUSDIR
//   QT_QPA_PLATFORM=offscreen build/bench/bench_replaceall CORPUSDIR/page-100mb.html class klass
//   QT_QPA_PLATFORM=offscreen build/bench/bench_replaceall CORPUSDIR/page-100mb.html 'c[a-z]*s' X regex
//
// The file is opened in the main window, Ctrl+H is pressed, the search and the replacement are
// typed (the box "Regular expression" ticked for "regex") and Replace All is clicked; the real
// progress window is shown when the run takes long enough. Prints the time Replace All took, the
// longest time the window handled no event (a timer ticks every 10 ms), whether the progress
// window came up, the note of the bar, and the time of the one undo that takes it back, checked
// against the file's bytes.
#include "app/findbar.h"
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace
{
// The longest stretch between two ticks of a 10 ms timer, and whether a progress window was seen.
struct Watch {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    bool progressSeen = false;
};
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_replaceall FILE SEARCH REPLACEMENT [regex]\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray original = file.readAll();
    ScriptedPrompts prompts;
    prompts.realProgress = true;
    TForm1 window({ QStringLiteral("vellumark"), QString::fromLocal8Bit(argv[1]) });
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) {
        return 1;
    }
    DocumentEditor *editor = DocumentTabs::activeEditor();
    FindBar *bar = window.findBar();
    editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0UL);
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    if (argc > 4) {
        bar->regularExpression->setChecked(true);
    }
    bar->findText->selectAll();
    QTest::keyClicks(bar->findText, QString::fromLocal8Bit(argv[2]));
    QTest::keyClicks(bar->replaceText, QString::fromLocal8Bit(argv[3]));
    QTest::qWait(500);

    Watch watch;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, &app, [&watch] {
        const qint64 now = watch.clock.elapsed();
        watch.longest = std::max(watch.longest, now - watch.last);
        watch.last = now;
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        watch.progressSeen = watch.progressSeen || (dialog && dialog->isVisible());
    });
    watch.clock.start();
    ticks.start();
    QTest::mouseClick(bar->replaceAll, Qt::LeftButton);
    const qint64 replaceMs = watch.clock.elapsed();
    watch.longest = std::max(watch.longest, replaceMs - watch.last);
    ticks.stop();
    std::printf("%.1f MB, \"%s\" -> \"%s\"%s: Replace All %lld ms, window without events for %lld ms at most, "
                "progress window %s, note \"%s\"\n",
        static_cast<double>(original.size()) / (1 << 20), argv[2], argv[3], argc > 4 ? " (regex)" : "",
        static_cast<long long>(replaceMs), static_cast<long long>(watch.longest),
        watch.progressSeen ? "shown" : "not shown", qPrintable(bar->noteLabel->text()));

    QElapsedTimer undo;
    undo.start();
    bar->findText->setFocus();
    QTest::keyClick(bar->findText, Qt::Key_Z, Qt::ControlModifier);
    const qint64 undoMs = undo.elapsed();
    std::printf("one undo %lld ms, bytes as in the file: %s\n", static_cast<long long>(undoMs),
        editor->bytes() == original ? "yes" : "NO");
    return 0;
}
