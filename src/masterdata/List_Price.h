#pragma once

#include "PriceListForm.h"

// Creates price-list entries ("CREAR INSUMO") and lists those created while it is open.
class List_Price : public PriceListForm {
    Q_OBJECT
public:
    explicit List_Price(QWidget* parent = nullptr)
        : PriceListForm(kKind, parent) {}

    static constexpr Kind kKind{"List_Price",
                                false,
                                10245,
                                4665,
                                6250,
                                "CREAR INSUMO",
                                "Debe registrar los campos obligatorios señalados en la parte "
                                "superior!"};
};
