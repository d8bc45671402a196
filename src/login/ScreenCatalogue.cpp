#include "ScreenCatalogue.h"

#include <QWidget>
#include <map>

namespace {

std::map<QString, ScreenFactory>& factories() {
    static std::map<QString, ScreenFactory> table{};
    return table;
}

} // namespace

QWidget* createScreen(const QString& form) {
    const auto found = factories().find(form);
    return found == factories().end() || !found->second ? nullptr : found->second();
}

void registerScreen(const QString& form, ScreenFactory factory) {
    factories()[form] = std::move(factory);
}
