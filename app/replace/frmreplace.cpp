/*
 * Collects a search text, a replacement and three options, and runs one replacement in the active
 * document per click. Showing the window prefills the search field from the selection and keeps
 * the selected bytes beside the text shown; searchBytes later picks between those bytes and the
 * typed text. bokClick reads the controls at the moment of the click, so nothing has to be kept in
 * step while the user edits. Keys pass through eventFilter first, which takes Escape and lets the
 * others go on to their control.
 */
#include "app/replace/frmreplace.h"

#include "core/docfile.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/errors.h"
#include "platform/prompts.h"
#include "platform/replace.h"
#include "platform/windowlook.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{
template <typename W> W *place(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, QPoint at)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(at);
    l->adjustSize();
    return l;
}

// A control's designed place, widened when the font present needs more room for its caption.
QRect fit(QWidget *w, int x, int y, int width, int height)
{
    // A caption that needs 90 pixels in a place 78 wide gets 90; one that needs 60 keeps 78.
    return QRect(x, y, std::max(width, w->sizeHint().width()), height);
}
}

TfReplace::TfReplace(QWidget *parent)
    : QDialog(parent, Qt::Window | CloseBoxOnly)
{
    setObjectName(QStringLiteral("fReplace"));
    setWindowTitle(QStringLiteral("Replace Text"));
    // close() also destroys the dialog, so it has to be created with new, and no pointer to it may
    // be used once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    ownByApplication(this);
    setFont(windowFont());
    setFixedSize(351, 190);
    createPictureStrip(this, QStringLiteral("Image3"));

    QLabel *searchCaption = label(this, "Label1", QStringLiteral("Search:"), { 61, 7 });
    Edit1 = place<QLineEdit>(this, "Edit1", { 61, 23, 273, 21 });
    searchCaption->setBuddy(Edit1);
    QLabel *replaceCaption = label(this, "Label8", QStringLiteral("Replace:"), { 61, 57 });
    Edit5 = place<QLineEdit>(this, "Edit5", { 61, 74, 273, 21 });
    replaceCaption->setBuddy(Edit5);
    // Created without a geometry because fit asks for the size hint, which is right only after the
    // caption is set.
    CheckBox1 = place<QCheckBox>(this, "CheckBox1", {});
    CheckBox1->setText(QStringLiteral("Match Case"));
    CheckBox1->setGeometry(fit(CheckBox1, 61, 108, 78, 17));
    CheckBox2 = place<QCheckBox>(this, "CheckBox2", {});
    CheckBox2->setText(QStringLiteral("Selected"));
    CheckBox2->setGeometry(fit(CheckBox2, 152, 108, 63, 17));
    RadioButton1 = place<QRadioButton>(this, "RadioButton1", {});
    RadioButton1->setText(QStringLiteral("Up"));
    RadioButton1->setGeometry(fit(RadioButton1, 240, 108, 35, 17));
    // Up can take the focus by mouse only; the tab order below goes from CheckBox2 straight to
    // Down.
    RadioButton1->setFocusPolicy(Qt::ClickFocus);
    RadioButton2 = place<QRadioButton>(this, "RadioButton2", {});
    RadioButton2->setText(QStringLiteral("Down"));
    RadioButton2->setGeometry(fit(RadioButton2, 285, 108, 49, 17));
    RadioButton2->setChecked(true);
    auto *bevel = place<QFrame>(this, "Bevel1", { 61, 138, 274, 2 });
    bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    bok = place<QPushButton>(this, "bok", { 61, 150, 177, 26 });
    bok->setText(QStringLiteral("Replace All"));
    bok->setIcon(resourceIcon(QStringLiteral(":/glyphs/ok.svg")));
    // Enter in either field presses this button, since FormKeyDown leaves that key to QDialog.
    bok->setDefault(true);
    bcancel = place<QPushButton>(this, "bcancel", { 249, 150, 85, 26 });
    bcancel->setText(QStringLiteral(" Cancel"));
    bcancel->setAccessibleName(QStringLiteral("Cancel"));
    bcancel->setIcon(resourceIcon(QStringLiteral(":/glyphs/cancel.svg")));
    for (QPushButton *b : { bok, bcancel }) {
        b->setIconSize(QSize(16, 16));
    }
    connect(bok, &QPushButton::clicked, this, &TfReplace::bokClick);
    connect(bcancel, &QPushButton::clicked, this, &TfReplace::bcancelClick);

    QWidget *order[] = { Edit1, Edit5, CheckBox1, CheckBox2, RadioButton2, bok, bcancel };
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // Key preview: the window sees every key before the focused control.
    installEventFilter(this);
    // Reaches only the controls that exist by now; one added after this loop has to be given the
    // filter separately.
    for (QWidget *child : findChildren<QWidget *>()) {
        child->installEventFilter(this);
    }
}

TfReplace::~TfReplace() = default;

void TfReplace::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // acting on them would move the window and overwrite the search text.
    if (!event->spontaneous()) {
        centreOnScreen(this);
        FormShow();
    }
}

// The search field starts with the text selected in the active document, ready to be typed over.
void TfReplace::FormShow()
{
    DocumentEditor *editor = DocumentTabs::activeEditor();
    m_prefillBytes = editor ? editor->selectedBytes() : QByteArray();
    Edit1->setText(QString::fromUtf8(m_prefillBytes));
    // Read back from the field, which may hold less than it was given, so that searchBytes
    // compares with what is really shown.
    m_prefillText = Edit1->text();
    Edit1->setFocus();
    Edit1->selectAll();
}

bool TfReplace::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        return FormKeyDown(static_cast<QKeyEvent *>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
}

bool TfReplace::FormKeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

// While the field still shows the prefilled text, the original bytes are searched for. A selected
// byte FF, for example, is decoded to U+FFFD, which would encode as EF BF BD and no longer match
// the document.
QByteArray TfReplace::searchBytes() const
{
    return Edit1->text() == m_prefillText ? m_prefillBytes : Edit1->text().toUtf8();
}

void TfReplace::bokClick()
{
    runCommand([this] {
        DocumentEditor *editor = DocumentTabs::activeEditor();
        if (!editor) {
            return;
        }
        ReplaceOptions options;
        options.setFlag(ReplaceOption::MatchCase, CheckBox1->isChecked());
        options.setFlag(ReplaceOption::SelectedOnly, CheckBox2->isChecked());
        options.setFlag(ReplaceOption::Backwards, RadioButton1->isChecked());
        // Line breaks typed into the replacement become the document's own kind, as for every
        // text a tool puts into a document; the search text is matched as it stands.
        const QByteArray replacement = withLineEnds(Edit5->text().toUtf8(), editor->lineEnd());
        const qint64 count = replaceAll(editor, searchBytes(), replacement, options);
        prompts().showInfo(windowTitle(), QString::number(count) + QStringLiteral(" occurrenses were replaced."));
    });
}

void TfReplace::bcancelClick()
{
    close();
}
