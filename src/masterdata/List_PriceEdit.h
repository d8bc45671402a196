#pragma once

#include "PriceListForm.h"

// Changes the description and the price of one provider's price-list entry
// ("MODIFICAR INSUMO"), fetched with "BUSCAR".
class List_PriceEdit : public PriceListForm {
    Q_OBJECT
public:
    explicit List_PriceEdit(QWidget* parent = nullptr)
        : PriceListForm(kKind, parent) {}

    static constexpr Kind kKind{"List_PriceEdit",
                                true,
                                10260,
                                4755,
                                6500,
                                "MODIFICAR INSUMO",
                                "Para poder generar el cliente debe registrar los campos "
                                "obligatorios señalados en la parte superior!"};
};
