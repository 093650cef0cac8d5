// Save As through the real file dialog, driven by keys, and through the scripted double: a name typed without an
// extension gets the chosen filter's, and the question about replacing a file concerns the name written.
#include "app/unit1.h"
#include "platform/documenteditor.h"
#include "platform/documenttabs.h"
#include "platform/prompts.h"
#include "tests/mainwindowfixture.h"
#include "tests/testfiles.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace
{
const QStringList kFilters = { QStringLiteral("HTML Document (*.html *.htm)"), QStringLiteral("PHP (*.php)"),
    QStringLiteral("CSS (*.css)"), QStringLiteral("All Files (*)") };

// Save dialogs are the real ones; every other question goes to the scripted answers.
class RealSaveDialog : public ScriptedPrompts
{
public:
    QString saveFileName(QWidget *parent, const FileRequest &request) override
    {
        saveRequests << request;
        return QtPrompts().saveFileName(parent, request);
    }
};

// What the user does in the dialog, from inside its event loop: steps down the filter list
// `filterSteps` times, types the name over the proposed one and presses Enter; a question about
// replacing a file is written down and answered Yes.
class DialogUser : public QObject
{
public:
    DialogUser(int filterSteps, const QString &name)
        : m_filterSteps(filterSteps)
        , m_name(name)
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogUser::look);
        m_timer.start(20);
    }
    QStringList questions;
    bool typed = false;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            questions << box->text();
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && !typed) {
            typed = true;
            use(dialog);
        }
    }
    void use(QFileDialog *dialog)
    {
        auto *filters = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(filters && field);
        filters->setFocus();
        for (int i = 0; i < m_filterSteps; ++i) {
            QTest::keyClick(filters, Qt::Key_Down);
        }
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, m_name);
        // Pressed from an event of its own: a question the key brings up then runs its loop
        // outside this timer's, which goes on looking.
        QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Return); });
    }

    QTimer m_timer;
    int m_filterSteps;
    QString m_name;
};
}

class TestSaveDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_app.prepare(); }
    void cleanup() { QCOMPARE(m_app.stop(), QStringList()); }
    void typedName_data();
    void typedName();

private:
    QTemporaryDir m_dir;
    QString m_startFolder;
    MainWindowFixture m_app;
};

void TestSaveDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The dialog opens in the working folder.
    m_startFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
}

void TestSaveDialog::cleanupTestCase()
{
    QDir::setCurrent(m_startFolder);
}

void TestSaveDialog::typedName_data()
{
    QTest::addColumn<bool>("real"); // the real dialog, or the scripted double given the same choice
    QTest::addColumn<int>("filterSteps"); // 0: HTML, 1: PHP, 2: CSS, 3: All Files
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("present"); // files there before the save
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("asked"); // whether replacing the written file was asked about
    for (const bool real : { true, false }) {
        const char *by = real ? "real dialog" : "scripted double";
        QTest::addRow("HTML, no extension, %s", by) << real << 0 << "page" << QStringList() << "page.html" << false;
        QTest::addRow("PHP chosen, no extension, %s", by)
            << real << 1 << "page" << QStringList() << "page.php" << false;
        QTest::addRow("CSS chosen, extension typed, %s", by)
            << real << 2 << "page.htm" << QStringList() << "page.htm" << false;
        QTest::addRow("All Files, no extension, %s", by) << real << 3 << "page" << QStringList() << "page" << false;
        QTest::addRow("the name written exists: asked about it, %s", by)
            << real << 0 << "page" << QStringList { "page.html" } << "page.html" << true;
        QTest::addRow("only the name typed exists: no question, it stays, %s", by)
            << real << 0 << "page" << QStringList { "page" } << "page.html" << false;
    }
}

void TestSaveDialog::typedName()
{
    QFETCH(bool, real);
    QFETCH(int, filterSteps);
    QFETCH(QString, typed);
    QFETCH(QStringList, present);
    QFETCH(QString, written);
    QFETCH(bool, asked);
    for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files)) {
        QVERIFY(QFile::remove(m_dir.filePath(name)));
    }
    for (const QString &name : present) {
        writeAll(m_dir.filePath(name), "there before\n");
    }
    std::optional<RealSaveDialog> realDialog;
    if (real) {
        realDialog.emplace();
    }
    QVERIFY(m_app.start());
    QTest::keyClicks(m_app.editor(), QStringLiteral("new text"));
    DialogUser user(filterSteps, typed);
    if (!real) {
        m_app.prompts().saveNames << m_dir.filePath(typed);
        m_app.prompts().saveFilters << kFilters.value(filterSteps);
    }
    QTest::keyClick(m_app.editor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(user.typed, real);
    QCOMPARE(readAll(m_dir.filePath(written)), QByteArray("new text\n"));
    QCOMPARE(m_app.tabs()->tabText(0), written);
    const QStringList questions = real ? user.questions : m_app.prompts().replaceQuestions;
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked) {
        const QString about = real ? written + QStringLiteral(" already exists.") : m_dir.filePath(written);
        QVERIFY2(questions.first().startsWith(about), qPrintable(questions.first()));
    }
    for (const QString &name : present) {
        if (name != written) {
            QCOMPARE(readAll(m_dir.filePath(name)), QByteArray("there before\n"));
        }
    }
}

QTEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
