#pragma once

// What the workshop benchmarks share: a pristine generated workshop and an empty program
// folder beside it, copies of their databases for runs that change them, and medians.
#include "Messages.h"
#include "WorkshopGenerator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace Bench {

// The password of the benchmark's own users.
inline const QString kPassword = QStringLiteral("banco-de-pruebas");

inline double median(QVector<double> values) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int mid = values.size() / 2;
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}

// The number after `name` among the arguments, or `fallback` without one.
inline int readOption(const QStringList& args, const QString& name, int fallback) {
    const int at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

inline double msSince(const QElapsedTimer& timer) {
    return timer.nsecsElapsed() / 1e6;
}

inline QString databaseIn(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("TARVELO_2003.mdb"));
}

// Replaces the database of `folder` by a copy of the one in `from`. The copy is on disk before
// this returns: otherwise the first commit on it would pay for writing the whole file.
inline bool copyDatabase(const QString& from, const QString& folder) {
    QDir().mkpath(folder);
    QFile::remove(databaseIn(folder));
    if (!QFile::copy(databaseIn(from), databaseIn(folder)))
        return false;
    QFile copy(databaseIn(folder));
    return copy.open(QIODevice::ReadWrite) && ::fsync(copy.handle()) == 0;
}

// A generated workshop of the given size in `workshopFolder`, and in `emptyFolder` the
// program's fresh database with the installation data, one user, one client, one provider,
// one price-list entry and no projects: the same generator at its least.
inline bool prepare(const QString& workshopFolder, const QString& emptyFolder,
                    const Workshop::Size& size, Workshop::Summary* summary = nullptr) {
    QElapsedTimer timer;
    timer.start();
    Workshop::Options options;
    options.size = size;
    options.password = kPassword;
    QString error;
    QDir().mkpath(workshopFolder);
    const std::optional<Workshop::Summary> made =
        Workshop::generate(workshopFolder, options, &error);
    if (!made) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return false;
    }
    if (summary)
        *summary = *made;
    std::printf("generated %lld clients, %lld projects (%lld quotations, %lld of them due), "
                "%lld lines in %.1f s\n",
                made->clients, made->invoices + made->quotations + made->sales, made->quotations,
                made->dueQuotations, made->lines, timer.elapsed() / 1000.0);

    Workshop::Options empty;
    empty.size.clients = 1;
    empty.size.providers = 1;
    empty.size.priceEntries = 1;
    empty.size.projects = 0;
    empty.size.users = 1;
    empty.password = kPassword;
    QDir().mkpath(emptyFolder);
    if (!Workshop::generate(emptyFolder, empty, &error)) {
        std::fprintf(stderr, "generator: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Answers every box with Ok and counts them; a benchmark checks the count it expects.
class CountingPresenter : public Messages::Presenter {
public:
    Messages::Answer show(const Messages::Box& box) override {
        ++boxes;
        last = box.text;
        return Messages::Answer::Ok;
    }
    void endProgram() override { std::fprintf(stderr, "the program would end here\n"); }
    int boxes = 0;
    QString last;
};

} // namespace Bench
