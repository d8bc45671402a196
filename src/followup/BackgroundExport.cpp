/*
 * Runs one export Work at a time on a QtConcurrent pool thread, with a QFutureWatcher (non-null
 * exactly while running) delivering its finished signal on this object's thread. The worker writes
 * its progress into a shared Steps of atomics. A 100 ms timer reads them, and only after kMomentMs
 * it opens a modeless dialog. finish stops the polling, releases the watcher and dialog, then
 * hands the result to Done once.
 */
#include "BackgroundExport.h"

#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <limits>

// What the worker reports and the screen's thread reads.
struct BackgroundExport::Steps {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
};

BackgroundExport::BackgroundExport(QWidget* screen, const QString& label)
    : QObject(screen)
    , m_screen(screen)
    , m_label(label)
    , m_poll(new QTimer(this)) {
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &BackgroundExport::showProgress);
}

// The watcher is a child of this object and goes with it, so finish never runs and the stored Done
// is dropped.
BackgroundExport::~BackgroundExport() {
    // The worker goes on without us and finishes its file; nobody is told.
    delete m_dialog;
}

bool BackgroundExport::running() const {
    return m_watcher != nullptr;
}

bool BackgroundExport::start(Work work, Done done) {
    if (running())
        return false;
    // A fresh Steps for each run; the worker's lambda holds its own share, so it can keep writing
    // after this object is gone.
    m_steps = std::make_shared<Steps>();
    m_done = std::move(done);
    m_watcher = new QFutureWatcher<SaleDocuments::DocumentResult>(this);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &BackgroundExport::finish);
    m_clock.start();
    m_poll->start();
    m_watcher->setFuture(QtConcurrent::run([work = std::move(work), steps = m_steps] {
        return work([steps](qint64 done, qint64 total) {
            // The two stores are read apart by showProgress, which therefore clamps done to total.
            steps->total = total;
            steps->done = done;
        });
    }));
    return true;
}

void BackgroundExport::showProgress() {
    if (!m_dialog) {
        if (m_clock.elapsed() < kMomentMs)
            return;
        // Without modality: the clerk may go on working elsewhere meanwhile.
        m_dialog = new QProgressDialog(m_label, QString(), 0, 0, m_screen);
        m_dialog->setObjectName(QStringLiteral("ExportProgress"));
        m_dialog->setWindowTitle(QStringLiteral("Exportando"));
        // Neither reaching the maximum closes or resets it; only finish removes it.
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    // QProgressDialog counts in int, so larger totals are capped.
    const qint64 total = std::min<qint64>(m_steps->total, std::numeric_limits<int>::max());
    if (total > 0) {
        m_dialog->setMaximum(int(total));
        m_dialog->setValue(int(std::min<qint64>(m_steps->done, total)));
    }
}

void BackgroundExport::finish() {
    m_poll->stop();
    const SaleDocuments::DocumentResult result = m_watcher->result();
    // Deleted later because this runs inside the watcher's own finished signal.
    m_watcher->deleteLater();
    m_watcher = nullptr;
    if (m_dialog)
        m_dialog->deleteLater();
    // Moved out and cleared first, so `done` may call start again without losing its own callback.
    const Done done = std::move(m_done);
    m_done = {};
    if (done)
        done(result);
}
