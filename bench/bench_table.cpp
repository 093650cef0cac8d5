// Table dialog benchmark, run by hand:
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_table
//
// prints the time to compose a 100 x 100 table, to press OK in a table dialog set to 100 x 100
// (compose and insert into the active editor of a main window, caret in a 1000-line document),
// and, for comparison, the bare component's insertion of the same bytes. Best of several runs.
#include "app/unit1.h"
#include "dialogs/elements/frminserttable.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace
{
constexpr int kRuns = 7;

// Best wall time in milliseconds of `runs` calls, each after its own `setUp`.
double best(const std::function<void()> &setUp, const std::function<void()> &work)
{
    double fastest = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        setUp();
        QElapsedTimer t;
        t.start();
        work();
        fastest = std::min(fastest, t.nsecsElapsed() / 1e6);
    }
    return fastest;
}

QByteArray thousandLines()
{
    return QByteArray("<p>some text of a page</p>\n").repeated(1000);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TableFields fields;
    fields.rows = 100;
    fields.columns = 100;
    TagPair tags;
    const double compose = best([] {}, [&] { tags = composeTable(fields); });

    TForm1 window({ QStringLiteral("bench") });
    window.show();
    DocumentEditor *editor = nullptr;
    TfInsertTable *dialog = nullptr;
    const double ok = best(
        [&] {
            NewDocument(thousandLines(), QString(), QStringLiteral("html"));
            editor = DocumentTabs::activeEditor();
            editor->SendScintilla(QsciScintilla::SCI_GOTOPOS, 13000UL);
            dialog = new TfInsertTable;
            dialog->SpinEdit2->setValue(100);
            dialog->SpinEdit3->setValue(100);
            dialog->show();
        },
        [&] {
            dialog->bok->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
    const qint64 inserted = editor->length() - thousandLines().size();

    QsciScintilla bare;
    bare.show();
    const QByteArray text = tags.StartTag + tags.EndTag;
    const double raw = best(
        [&] {
            bare.SendScintilla(QsciScintilla::SCI_CLEARALL);
            bare.SendScintilla(QsciScintilla::SCI_APPENDTEXT, static_cast<unsigned long>(thousandLines().size()),
                thousandLines().constData());
            bare.SendScintilla(QsciScintilla::SCI_GOTOPOS, 13000UL);
        },
        [&] {
            bare.SendScintilla(QsciScintilla::SCI_ADDTEXT, static_cast<unsigned long>(text.size()), text.constData());
        });

    std::printf("table 100x100: %lld bytes composed (CR LF), %lld inserted (LF)\n",
        static_cast<long long>(tags.StartTag.size() + tags.EndTag.size()), static_cast<long long>(inserted));
    std::printf("compose ms=%.3f\n", compose);
    std::printf("ok (compose + InsertEditor + close) ms=%.2f\n", ok);
    std::printf("bare component insert of the same bytes ms=%.2f\n", raw);
    return 0;
}
