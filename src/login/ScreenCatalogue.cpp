/*
 * Maps screen names to factories that build a new, parentless form each time they are called. The
 * table is a function-local static, so a change made through registerScreen holds for every later
 * createScreen and registeredScreens. A name with an empty factory counts as absent everywhere.
 */
#include "ScreenCatalogue.h"

#include "Admin_Users.h"
#include "Admin_ValuesFact.h"
#include "Admin_Workshop.h"
#include "Client_Crud.h"
#include "InvoiceAndQuotation.h"
#include "List_Price.h"
#include "List_PriceEdit.h"
#include "PaymentsCredits.h"
#include "Provider_Crud.h"
#include "Sale_Easy.h"
#include "ViewCartera.h"
#include "ViewClient.h"
#include "ViewProfitability.h"

#include <QWidget>
#include <map>

namespace {

std::map<QString, ScreenFactory>& factories() {
    // One line a screen.
    static std::map<QString, ScreenFactory> table{
        {"Admin_ValuesFact", [] { return new Admin_ValuesFact; }},
        {"Admin_Workshop", [] { return new Admin_Workshop; }},
        {"Client_Crud", [] { return new Client_Crud; }},
        {"Provider_Crud", [] { return new Provider_Crud; }},
        {"List_Price", [] { return new List_Price; }},
        {"List_PriceEdit", [] { return new List_PriceEdit; }},
        {"Admin_Users", [] { return new Admin_Users; }},
        {"InvoiceAndQuotation", [] { return new InvoiceAndQuotation; }},
        {"Sale_Easy", [] { return new Sale_Easy; }},
        {"ViewProfitability", [] { return new ViewProfitability; }},
        {"PaymentsCredits", [] { return new PaymentsCredits; }},
        {"ViewClient", [] { return new ViewClient; }},
        {"ViewCartera", [] { return new ViewCartera; }},
    };
    return table;
}

} // namespace

QWidget* createScreen(const QString& form) {
    const auto found = factories().find(form);
    // Null for an unknown name or an empty factory; otherwise a fresh form, such as a new
    // Client_Crud for "Client_Crud", which the caller then owns.
    return found == factories().end() || !found->second ? nullptr : found->second();
}

QStringList registeredScreens() {
    QStringList names;
    // std::map keeps its keys sorted, so the names come back in alphabetical order.
    for (const auto& [name, factory] : factories()) {
        if (factory)
            names << name;
    }
    return names;
}

ScreenFactory registerScreen(const QString& form, ScreenFactory factory) {
    // operator[] inserts an empty factory for a new name, and the swap puts the new factory in
    // while the old one comes back (empty for a new name); registering an empty factory hides a
    // screen from registeredScreens and createScreen.
    std::swap(factories()[form], factory);
    return factory;
}
