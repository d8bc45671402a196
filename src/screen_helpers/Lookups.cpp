#include "Lookups.h"

#include "C_General_Procedures.h"

#include <QComboBox>

void fillFromTable(QComboBox* list, const QString& table, const QString& mode) {
    const C_General_Procedures general;
    const std::optional<RecordArray> rows = general.Datos_Charge(table, mode);
    const qint64 count = general.Q_Combo(table);
    if (!rows)
        return;
    for (qint64 row = 0; row < std::min(count, rows->rowCount()); ++row)
        list->addItem(rows->text(1, row), rows->value(0, row));
}

std::optional<qint64> chosenId(const QComboBox* list) {
    const int index = list->currentIndex();
    if (index < 0 || list->itemText(index) != list->currentText())
        return std::nullopt;
    bool isNumber = false;
    const qint64 id = list->itemData(index).toLongLong(&isNumber);
    return isNumber ? std::optional<qint64>(id) : std::nullopt;
}
