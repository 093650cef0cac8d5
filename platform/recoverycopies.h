#pragma once

#include <QByteArray>
#include <QObject>

#include <map>
#include <memory>

class DocumentEditor;
class RecoveryWriter;
class SliceChannel;
class QTimer;

// Recovery copies: while a document has changes that are not saved, its bytes, with its file
// name, tab name, line end and caret, are kept in a file of the program's own folder
// ($XDG_STATE_HOME/vellumark/recovery), written shortly after the last edit, so that a later start
// can offer them back when this run of the program is killed. A copy goes when its document is
// saved, closed or back to its saved state, and every copy of the run goes when the program ends
// normally. The run holds a lock on a file of its own in the folder as long as it lives, so no
// other start takes its copies for those of a run that is gone.
//
// The bytes are copied out of the editor a slice at a time between the window's events (never
// moving the editor's gap) and written by a thread of their own: a key never waits for a copy, and
// a copy of a large document never holds more than a few slices of it in memory. An edit while a
// copy is on its way drops it; the next one follows once the typing pauses.
class RecoveryCopies : public QObject
{
    Q_OBJECT

public:
    // Starts keeping copies for this run (the folder is made with the first copy). The copies
    // are removed when the application's event loop ends.
    static RecoveryCopies *start();
    // The copies of this run, or nullptr when not started.
    static RecoveryCopies *running();
    // Removes every copy of this run and the run's own file, then the folders when they are
    // empty, and stops keeping copies.
    static void finish();

    // Keeps a copy of the editor's document while it is modified.
    void watch(DocumentEditor *editor);
    // Tests and benchmarks: waits until every copy due has been written.
    void flush();
    // Whether a copy of the document is due or on its way.
    bool isCopyDue(DocumentEditor *editor) const;
    // The copy file of a document, empty when none was written yet.
    QByteArray copyName(DocumentEditor *editor) const;
    // The recovery folder and the file this run holds locked there.
    static QByteArray folder();
    QByteArray runName() const { return m_runName; }

    // How long the typing must pause before a copy is written, in milliseconds.
    static constexpr int kQuietMs = 700;

private:
    struct Mirror {
        int number = 0;
        QTimer *quiet = nullptr;
        std::shared_ptr<SliceChannel> channel;
        qint64 fed = 0;
        qint64 end = 0;
        bool onDisk = false;
        quint64 generation = 0; // of the copy on its way
    };

    RecoveryCopies();
    ~RecoveryCopies() override;
    void changed(DocumentEditor *editor);
    void forget(DocumentEditor *editor, bool closed);
    void begin(DocumentEditor *editor);
    void feed(DocumentEditor *editor, const std::shared_ptr<SliceChannel> &channel);
    void written(DocumentEditor *editor, quint64 generation, const QString &error);
    void cancel(Mirror &mirror);
    bool ensureRun();
    QByteArray nameOf(const Mirror &mirror) const;
    QByteArray headOf(DocumentEditor *editor, qint64 size) const;

    std::unique_ptr<RecoveryWriter> m_writer;
    std::map<DocumentEditor *, Mirror> m_mirrors;
    int m_next = 1;
    QByteArray m_runName;
    int m_runLock = -1;
    bool m_reported = false;
};

// Keeps recovery copies of the editor's document while the program keeps them (see above).
void mirrorWhileModified(DocumentEditor *editor);
