#pragma once

#include "core/problems.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;
class QTimer;

// One check of a document by the Nu Html Checker; it reports once, through done(). Deleting it
// drops the check (the service stays).
class NuCheck : public QObject
{
    Q_OBJECT

public:
    bool isCss() const { return m_css; }

Q_SIGNALS:
    // The problems found, in the checker's order; or, with `failure` not empty, why there are none.
    void done(const QList<Problem> &problems, const QString &failure);

private:
    friend class NuService;
    NuCheck(QByteArray bytes, bool css, QObject *parent);
    void finish(const QList<Problem> &problems, const QString &failure);

    QByteArray m_bytes;
    bool m_css;
    bool m_sent = false;
    bool m_done = false;
};

// The Nu Html Checker kept running while the program runs: a JVM started at the first check with
// the checker's HTTP service bound to 127.0.0.1 on a port the system picks, found from the
// process's own listening socket. Java's security manager grants the JVM no connection and no
// name look-up of its own, so nothing a page names (nor a request to fetch a page) leaves the
// machine. The service is ended with the program; one that dies is reported to the checks under
// way, and the next check starts a new one.
class NuService : public QObject
{
    Q_OBJECT

public:
    // The program's one service, made on first use, ended with the application object.
    static NuService *instance();
    ~NuService() override;

    // A check of `bytes` as HTML (`css` false) or as a style sheet, starting the service if it is
    // not running. The check is a child of `parent`.
    NuCheck *check(const QByteArray &bytes, bool css, QObject *parent);

    // The JVM's process id, 0 when none runs; the port of its service, 0 until it listens.
    qint64 processId() const;
    quint16 port() const { return m_port; }

    // Kills the service (and what it started); the checks under way report `why`.
    void stop(const QString &why);

private:
    explicit NuService(QObject *parent);
    void startService();
    void findPort();
    void send(NuCheck *check);
    static void replied(NuCheck *check, const QByteArray &body, const QString &error);
    void serviceEnded();
    void failLater(const QString &why);
    void failAll(const QString &why);

    QProcess *m_process = nullptr;
    quint16 m_port = 0;
    QTimer *m_portSearch;
    std::unique_ptr<QTemporaryDir> m_policyDir;
    QByteArray m_output; // the end of what the service wrote, for the reason of its end
    QList<QPointer<NuCheck>> m_checks;
};
