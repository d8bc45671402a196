#include "Lookups.h"

#include "C_General_Procedures.h"
#include "PagedList.h"

#include <QComboBox>
#include <QStandardItemModel>

void fillFromTable(QComboBox* list, const QString& table, const QString& mode) {
    const C_General_Procedures general;
    const std::optional<RecordArray> rows = general.Datos_Charge(table, mode);
    const qint64 count = general.Q_Combo(table);
    if (!rows)
        return;
    const qint64 shown = std::min(count, rows->rowCount());
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    if (!model) {
        for (qint64 row = 0; row < shown; ++row)
            list->addItem(rows->text(1, row), rows->value(0, row));
        return;
    }
    // A workshop's ten thousand clients go into the list in one insertion: the list and its
    // model then update once, not once an entry.
    QList<QStandardItem*> items;
    items.reserve(shown);
    for (qint64 row = 0; row < shown; ++row) {
        auto* item = new QStandardItem(rows->text(1, row));
        item->setData(rows->value(0, row), Qt::UserRole);
        items.append(item);
    }
    model->invisibleRootItem()->appendRows(items);
}

void fillOnDemand(QComboBox* list, const QString& table, const QString& mode) {
    const qint64 count = C_General_Procedures().Q_Combo(table);
    // An empty table: the whole read, which has nothing to read, says so as it always did.
    if (count <= 0) {
        fillFromTable(list, table, mode);
        return;
    }
    list->setModel(new PagedList(
        int(count),
        [table, mode](qint64 afterId, int most) {
            return C_General_Procedures().Datos_Charge_After(table, mode, afterId, most);
        },
        list));
}

std::optional<qint64> chosenId(const QComboBox* list) {
    const int index = list->currentIndex();
    if (index < 0 || list->itemText(index) != list->currentText())
        return std::nullopt;
    bool isNumber = false;
    const qint64 id = list->itemData(index).toLongLong(&isNumber);
    return isNumber ? std::optional<qint64>(id) : std::nullopt;
}
