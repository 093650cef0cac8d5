#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Driving a dialog's controls as a user does, by keys, for the GUI tests of the dialogs.
namespace DialogDriver
{
// Types `text` key by key; a letter beyond ASCII comes as a key event carrying its text, as an
// input method or a keyboard layout delivers it.
inline void typeText(QWidget *field, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(field, ch.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
}

inline void clearByKeys(QWidget *field)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
}

// What the user does to a control: types into an edit box (an editable combo box's text is
// replaced), picks from a fixed list by typing the start of an item, or ticks a check box ("x").
inline void fill(QWidget *dialog, const QString &entry)
{
    const QString name = entry.section(u'=', 0, 0);
    const QString text = entry.section(u'=', 1);
    QWidget *field = dialog->findChild<QWidget *>(name);
    QVERIFY2(field, qPrintable(name));
    if (auto *box = qobject_cast<QComboBox *>(field); box && box->isEditable()) {
        clearByKeys(box->lineEdit());
    }
    if (qobject_cast<QCheckBox *>(field)) {
        QTest::keyClick(field, Qt::Key_Space);
    } else {
        typeText(field, text);
    }
}

// The caption a user reads for a control: its buddy label's, or a button's own text.
inline QString captionOf(QWidget *dialog, QWidget *field)
{
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->buddy() == field) {
            return label->text();
        }
    }
    auto *button = qobject_cast<QAbstractButton *>(field);
    return button ? button->text() : QString();
}
} // namespace DialogDriver
