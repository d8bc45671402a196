/*
 * Opens a progress window only once the upgrade has run past the delay and steps remain, then on
 * every call sets the window's range and value and lets pending events run so the screen stays
 * painted. The object owns the window and deletes it when destroyed.
 */
#include "UpgradeProgress.h"

#include <QApplication>
#include <QProgressDialog>

UpgradeProgress::UpgradeProgress(int delayMilliseconds)
    : m_delay(delayMilliseconds) {
    m_running.start();
}

UpgradeProgress::~UpgradeProgress() {
    delete m_dialog.data();
}

void UpgradeProgress::update(int done, int steps) {
    if (!m_dialog && m_running.elapsed() >= m_delay && done < steps) {
        m_dialog = new QProgressDialog;
        m_dialog->setObjectName(QStringLiteral("UpgradeProgress"));
        m_dialog->setWindowTitle(QStringLiteral("Actualización"));
        m_dialog->setLabelText(QStringLiteral("Actualizando la base de datos a la versión nueva "
                                              "del programa. Espere, por favor..."));
        m_dialog->setCancelButton(nullptr);
        m_dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        // The delay is already counted above, so the dialog shows at once.
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    if (m_dialog) {
        m_dialog->setRange(0, steps);
        m_dialog->setValue(done);
    }
    QApplication::processEvents();
}
