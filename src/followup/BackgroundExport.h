#pragma once

#include "SaleDocuments.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QProgressDialog;
class QTimer;
class QWidget;
template <typename T> class QFutureWatcher;

// Writes a document on a worker thread, so that its screen and the rest of the program stay
// responsive. When the work takes longer than a moment, a progress dialog beside the screen
// shows how far it got. The work must touch no widget and no database connection.
class BackgroundExport : public QObject {
public:
    // Steps done of the total, as the work reports them (from its own thread).
    using Progress = std::function<void(qint64 done, qint64 total)>;
    using Work = std::function<SaleDocuments::DocumentResult(const Progress& progress)>;
    using Done = std::function<void(const SaleDocuments::DocumentResult& result)>;

    // How long the work runs before the progress dialog shows.
    static constexpr int kMomentMs = 400;

    // `label` is the progress dialog's text.
    BackgroundExport(QWidget* screen, const QString& label);
    ~BackgroundExport() override;

    bool running() const;
    // Starts the work unless one is running (then false). `done` runs on the screen's thread
    // with the result; when the screen is gone first it does not run, and the document is
    // still written.
    bool start(Work work, Done done);

private:
    struct Steps;
    void showProgress();
    void finish();

    QWidget* m_screen;
    QString m_label;
    QTimer* m_poll;
    QElapsedTimer m_clock;
    QFutureWatcher<SaleDocuments::DocumentResult>* m_watcher = nullptr;
    QPointer<QProgressDialog> m_dialog;
    std::shared_ptr<Steps> m_steps;
    Done m_done;
};
