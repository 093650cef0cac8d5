#pragma once

#include "app/unit1.h"
#include "app/validationpanel.h"
#include "platform/documenteditor.h"
#include "tests/mainwindowfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The main window of a Validate test, with a folder of its own for the pages the test opens:
//
//     void init() { QVERIFY(m_app.start()); }
//     void cleanup() { QCOMPARE(m_app.stop(), QStringList()); }
class ValidationFixture : public MainWindowFixture
{
public:
    static constexpr int kCheckTimeoutMs = 120000;

    bool start()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        return m_dir->isValid() && MainWindowFixture::start();
    }

    QStringList stop()
    {
        const QStringList unexpected = MainWindowFixture::stop();
        m_dir.reset();
        return unexpected;
    }

    QString folder() const { return m_dir->path(); }
    QString filePath(const QString &name) const { return m_dir->filePath(name); }

    // Opens the bytes as a file, so the editor holds them exactly (CR LF, NUL and all).
    DocumentEditor *open(const QByteArray &bytes, const QString &name = QStringLiteral("page.html"))
    {
        const QString path = filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return nullptr;
        }
        file.close();
        // A file with NUL bytes is asked about before it opens; the user opens it.
        const bool asked = bytes.contains('\0');
        if (asked) {
            prompts().choices << QStringLiteral("Open");
        }
        NewDocument(QByteArray(), path, QStringLiteral("html"));
        if (asked && !prompts().choices.isEmpty()) {
            return nullptr;
        }
        DocumentEditor *opened = editor();
        return opened && opened->bytes() == bytes ? opened : nullptr;
    }

    ValidationPanel *panel() const { return window()->findChild<ValidationPanel *>(); }

    // Presses F7 in the active editor and waits for the results.
    bool validate()
    {
        QTest::keyClick(editor(), Qt::Key_F7);
        return panel() && panel()->isVisible()
            && QTest::qWaitFor([this] { return !panel()->isChecking(); }, kCheckTimeoutMs);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};
