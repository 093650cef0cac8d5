#pragma once

// Shared by the benchmarks that measure typing: a document opened in the real main window with the
// caret in its middle, and a key as the window system delivers it, timed up to the repaint.
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace Bench
{
inline double ms(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// Opens FILE ("-": a 1 KB page) in the window and puts the caret on its middle line.
inline DocumentEditor *openInWindow(TForm1 &window, const QString &file)
{
    using S = QsciScintillaBase;
    window.resize(1600, 1000);
    window.show();
    if (file != QLatin1String("-")) {
        NewDocument(QByteArray(), file, QStringLiteral("html"));
    } else {
        NewDocument(QByteArray("<p>lorem ipsum dolor sit amet</p>\n").repeated(30), QString(), QStringLiteral("html"));
    }
    DocumentEditor *editor = DocumentTabs::activeEditor();
    QCoreApplication::processEvents();
    editor->SendScintilla(S::SCI_GOTOLINE, static_cast<unsigned long>(editor->SendScintilla(S::SCI_GETLINECOUNT) / 2));
    editor->viewport()->repaint();
    return editor;
}

// A key as the window system delivers it: press and release.
inline void pressKey(QWidget *target, Qt::Key key = Qt::Key_Z)
{
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("z");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// One key typed into the editor and the editor repainted, in milliseconds.
inline double keyToRepaint(DocumentEditor *editor)
{
    QElapsedTimer t;
    t.start();
    pressKey(editor);
    editor->viewport()->repaint();
    return ms(t);
}
} // namespace Bench
