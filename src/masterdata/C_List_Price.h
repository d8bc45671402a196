#pragma once

#include "RecordArray.h"

#include <QString>
#include <optional>

// The price list: which provider sells which material, in which of its measures, under what
// description and at what price. Each fetch has a count of exactly the rows it returns, so a
// caller can size its loop by the count.
class C_List_Price {
public:
    // What Charge_List_View answers: the entries; or the text "Vacio" when no entry matched;
    // or neither when the fetch failed otherwise (that failure has been reported).
    struct ListView {
        std::optional<RecordArray> rows;
        QString text;
        bool isVacio() const { return text == kVacio; }
    };
    static const QString kVacio;

    // Entry list, every entry: Id, material, measure, provider name, description,
    // Id_TC_Inputs, Id_TC_Measure, Id_Provider. A busy database answers empty without a box.
    std::optional<RecordArray> Datos_Charge_S() const;
    std::optional<RecordArray> TRAER_ARRAY_Datos_Charge_S(const QString& STRINGDECONECCION) const;

    // The measures of one material: Id, Description.
    std::optional<RecordArray> Measure(qint64 IndexInputs) const;
    qint64 Q_Measure(qint64 IndexInputs) const;

    // Entry view of every provider's entries for a material and measure: provider name,
    // material, measure, description, price, Id_Provider, Id_TC_Inputs, Id_TC_Measure, and the
    // entry's own Id.
    std::optional<RecordArray> Charge_List_View_sale(qint64 IndexInputs, qint64 IndexMeasure) const;
    qint64 Q_Charge_List_View_sale(qint64 IndexInputs, qint64 IndexMeasure) const;

    // MODE "General": the entry view of one provider's entries for the material and measure
    // (TextDescription unused). Any other MODE: the entries with exactly that description,
    // whose measure belongs to the material, with the entry's Id as field 8.
    ListView Charge_List_View(qint64 provider, qint64 IndexInputs, qint64 IndexMeasure,
                              const QString& TextDescription, const QString& MODE) const;
    // As many as Charge_List_View returns in mode "General".
    qint64 Q_Charge_List_View(qint64 provider, qint64 IndexInputs, qint64 IndexMeasure) const;

    // Whether an entry with exactly these texts is stored: material, measure, provider name and
    // the entry's own description. Asks for that one entry; false after a report when the
    // lookup fails.
    bool Entry_Exists(const QString& material, const QString& measure, const QString& provider,
                      const QString& description) const;

    // "OK", or empty after a report. The price is a whole amount within Amounts::kLimit;
    // another is refused with a message.
    QString Add_ListInt(qint64 CbnProvider, qint64 CbnImputs, qint64 CbnMeasure,
                        const QString& TxtDescription, qint64 TxtValues, qint64 Id_User) const;
    // Material, measure and provider of an entry never change.
    QString Update_List(qint64 id, const QString& Description, qint64 VALUES, qint64 Id_User) const;
};
