/*
 * Builds a fixed-size window in its constructor, with pictures, captions, two clickable links and
 * a read-only licence box placed by pixel coordinates. addLabel and addLink make the text widgets,
 * and a click on a link ends in AppExec, called inside runCommand. FormCreate runs last in the
 * constructor, because it replaces the text of a label that must exist by then. Non-spontaneous
 * show events centre the window, and keyPressEvent leaves its keys to FormKeyDown.
 */
#include "app/about/unit2.h"

#include "app/appexec.h"
#include "core/version.h"
#include "platform/clicklabel.h"
#include "platform/errors.h"
#include "platform/windowlook.h"

#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace
{
const QString kWebAddress = QStringLiteral("http://vellumark.example.org/");
// The link's text: the address without its scheme, so it fits beside its caption.
const QString kWebName = QStringLiteral("vellumark.example.org");
// Short enough to stand beside its caption in the fallback font too.
const QString kMailAddress = QStringLiteral("team@example.org");
const QColor kTextColour(0x45, 0x45, 0x45);

// Reads the text from the resources built into the program. If the file can't be opened the result
// is an empty string, so the window still appears, with an empty box.
QString licenceText()
{
    QFile file(QStringLiteral(":/licence/LGPL-3"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
}

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window | CloseBoxOnly)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("About Vellumark"));
    ownByApplication(this);
    setFont(windowFont());
    setFixedSize(339, 271);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, kTextColour);
    setPalette(palette);
    createPictureStrip(this, QStringLiteral("Image3"));

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(61, 9, 91, 92);
    // Made after the bevel, so it is drawn over it. The bevel covers y 9 to 100 and the picture y
    // 10 to 99, which leaves one pixel of frame showing above and below.
    createPicture(this, QStringLiteral("Image1"), QStringLiteral(":/about/picture.svg"), QSize(90, 90))->move(61, 10);
    createPicture(this, QStringLiteral("Image2"), QStringLiteral(":/icons/vellumark.svg"), QSize(16, 16))
        ->move(304, 10);

    Label5 = addLabel("Label5", QStringLiteral("Vellumark"), { 166, 12 });
    // The bold font is set before FormCreate runs, so the label's final size is measured with it.
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    // The credit line takes a second line where the font present is wider than designed.
    QLabel *credit = addLabel("Label2", QStringLiteral("Programmed by the Vellumark developers"), { 166, 31 });
    credit->setWordWrap(true);
    // The width is 339 - 166 - 4 = 169 pixels, which keeps 4 free at the right edge. Word wrap is
    // already on, so the height counts the wrapped lines.
    credit->resize(width() - 166 - 4, credit->heightForWidth(width() - 166 - 4));
    addLabel("Label3", QStringLiteral("Web:"), { 166, 61 });
    Label4 = addLink("Label4", kWebName, { 202, 61 });
    addLabel("Label7", QStringLiteral("Email:"), { 166, 83 });
    Label8 = addLink("Label8", kMailAddress, { 202, 83 });
    connect(Label4, &ClickLabel::clicked, this, &TForm2::Label4Click);
    connect(Label8, &ClickLabel::clicked, this, &TForm2::Label8Click);

    auto *panel3 = new QFrame(this);
    panel3->setObjectName(QStringLiteral("Panel3"));
    panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel3->setGeometry(60, 112, 263, 143);
    auto *layout = new QVBoxLayout(panel3);
    layout->setContentsMargins(1, 1, 1, 1);
    Memo1 = new QPlainTextEdit(panel3);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFrameStyle(QFrame::NoFrame);
    Memo1->setReadOnly(true);
    // Screen readers name the box by what it holds; the window shows no caption for it.
    Memo1->setAccessibleName(QStringLiteral("Licence"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A click gives the box the focus but Tab does not, which keeps it from taking Escape away
    // from the window until the user clicks into it.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->setPlainText(licenceText());
    layout->addWidget(Memo1);
    FormCreate();
}

TForm2::~TForm2() = default;

QLabel *TForm2::addLabel(const char *name, const QString &text, QPoint at)
{
    auto *label = new QLabel(text, this);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
    return label;
}

ClickLabel *TForm2::addLink(const char *name, const QString &text, QPoint at)
{
    auto *link = new ClickLabel(text, this);
    link->setObjectName(QLatin1String(name));
    link->showAsLink();
    link->move(at);
    link->adjustSize();
    return link;
}

void TForm2::FormCreate()
{
    // Replaces the name set in the constructor. No layout manages this label, so without the new
    // adjustSize a longer text would be cut off.
    Label5->setText(QString::fromLatin1(kProductVersion));
    Label5->adjustSize();
}

void TForm2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. They must not move a window the user has placed.
    if (!event->spontaneous()) {
        centreOnScreen(this);
    }
}

// Escape closes the window only while the window itself has the focus: after a click into the
// licence text the key belongs to the text box.
void TForm2::FormKeyDown(QKeyEvent *event)
{
    QWidget *focus = focusWidget();
    if (event->key() == Qt::Key_Escape && (!focus || focus == this)) {
        close();
        return;
    }
    event->ignore();
}

void TForm2::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event);
}

void TForm2::Label4Click()
{
    // The window is passed as the context, so a failure of the opener is reported only while this
    // window exists.
    runCommand([this] { AppExec(kWebAddress, this); });
}

void TForm2::Label8Click()
{
    // The scheme is added here because the label shows the bare address; with it the desktop picks
    // a mail program.
    runCommand([this] { AppExec(QStringLiteral("mailto:") + kMailAddress, this); });
}
