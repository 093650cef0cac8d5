// Saving a large file by each route, run by hand:
//
//   build/bench/bench_save CORPUSDIR/page-50mb.html [RUNS]
//
// writes the file's bytes over a copy of it in a fresh folder, handed over in the pieces a
// document's save uses: once where the copy is replaced by a new file ("rename"), once where it
// has a second hard link and is written in place ("in place"). Prints the median time of RUNS
// saves (default 5) of each, and the time to copy the file with cp and sync it, for scale.
#include "core/docfile.h"
#include "platform/errors.h"
#include "platform/savefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace
{
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double saveOnce(const QByteArray &bytes, bool inPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return -1;
    }
    file.close();
    if (inPlace) {
        ::link(
            QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath(QStringLiteral("twin"))).constData());
    }
    ::sync();
    QElapsedTimer t;
    t.start();
    try {
        writeDocumentFile(path, [&](const ByteSink &sink) {
            for (qsizetype at = 0; at < bytes.size(); at += kFilePieceSize) {
                if (!sink(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(kFilePieceSize, bytes.size() - at)))) {
                    return;
                }
            }
        });
    } catch (const OsError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

double copyOnce(const QString &source)
{
    QTemporaryDir dir;
    ::sync();
    QElapsedTimer t;
    t.start();
    QProcess::execute(QStringLiteral("sh"),
        { QStringLiteral("-c"), QStringLiteral("cp \"$0\" \"$1\" && sync \"$1\""), source,
            dir.filePath(QStringLiteral("copy")) });
    return t.nsecsElapsed() / 1e6;
}
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QFile file(args.value(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: bench_save FILE [RUNS]\n");
        return 2;
    }
    const QByteArray bytes = file.readAll();
    const int runs = std::max(1, args.value(2, QStringLiteral("5")).toInt());
    for (const bool inPlace : { false, true }) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            times.push_back(saveOnce(bytes, inPlace));
        }
        std::printf(
            "%s bytes=%lld median_ms=%.0f\n", inPlace ? "in-place" : "rename", qlonglong(bytes.size()), median(times));
    }
    std::vector<double> copies;
    for (int i = 0; i < runs; ++i) {
        copies.push_back(copyOnce(args.value(1)));
    }
    std::printf("cp+sync median_ms=%.0f\n", median(copies));
    return 0;
}
