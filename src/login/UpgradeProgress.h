#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;

// The window of a database upgrade that takes more than a moment: it appears once the upgrade
// has run for `delayMilliseconds`, shows how many of its steps are done, and keeps itself
// painted while a long step runs (the upgrade calls it now and then). It has no cancel button:
// an upgrade is one transaction that either ends or leaves the file as it was.
class UpgradeProgress {
public:
    explicit UpgradeProgress(int delayMilliseconds = kDelayMilliseconds);
    ~UpgradeProgress();
    UpgradeProgress(const UpgradeProgress&) = delete;
    UpgradeProgress& operator=(const UpgradeProgress&) = delete;

    void update(int done, int steps);

    static constexpr int kDelayMilliseconds = 400;

private:
    int m_delay;
    QElapsedTimer m_running;
    QPointer<QProgressDialog> m_dialog;
};
