#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// Keeps a screen from throwing away what the clerk typed. When the screen closes ("SALIR" by
// mouse, Enter or Space, or its window closing with the main window) while one of its text
// boxes holds something else than what the screen last loaded or stored, or while `pending`
// says so (lines added, reconciliations entered), it asks "¿Desea salir sin guardar?"; "No",
// also Enter's answer, keeps the screen open as it is. With nothing typed the screen closes at
// once. The screen calls remember() whenever its boxes show what it loaded or stored.
class UnsavedWork : public QObject {
    Q_OBJECT
public:
    static const QString kQuestion;

    explicit UnsavedWork(QWidget* form, std::function<bool()> pending = {});

    // What the boxes hold now is nothing typed.
    void remember();
    // Whether closing now would lose something.
    bool unsaved() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<const QObject*, QString> typedTexts() const;

    QWidget* m_form;
    std::function<bool()> m_pending;
    QHash<const QObject*, QString> m_remembered;
};
