#pragma once

#include <QObject>

class QComboBox;

// Watches a drop-down list for the two moments the screens act on: the focus entering it, and
// a choice made in it. A choice is made by picking in the drop-down, by Enter, or by leaving the
// list (the tab key or a click elsewhere). Arrow keys stepping through a closed list are not a
// choice yet, so stepping over an entry never acts on it; opening the drop-down or switching to
// another window is neither entering nor leaving. A screen that must not act twice for one
// choice (Enter, then leaving) compares the choice with the one it acted on last.
class ListFocus : public QObject {
    Q_OBJECT
public:
    explicit ListFocus(QComboBox* list);

signals:
    void entered();
    void chosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_list;
    bool m_stepping = false;
};
