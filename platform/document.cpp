/*
 * Keeps a document's file path and untitled number, derives the displayed name from them, and
 * signals when either one really changes.
 */
#include "platform/document.h"

#include <QFileInfo>

Document::Document(QObject *parent)
    : QObject(parent)
{
}

Document::~Document() = default;

void Document::setFilePath(const QString &path)
{
    if (path != m_filePath) {
        m_filePath = path;
        Q_EMIT nameChanged(this);
    }
}

void Document::setUntitledNumber(int number)
{
    if (number != m_untitledNumber) {
        m_untitledNumber = number;
        Q_EMIT nameChanged(this);
    }
}

QString Document::displayName() const
{
    if (!m_filePath.isEmpty()) {
        return QFileInfo(m_filePath).fileName();
    }
    // With neither a path nor a number above 0 the name is empty.
    return m_untitledNumber > 0 ? QStringLiteral("Untitled-%1").arg(m_untitledNumber) : QString();
}
