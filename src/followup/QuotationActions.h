#pragma once

#include "ProjectActions.h"

class QWidget;

// What the client history does with a stored quotation beyond its documents: invoice it on the
// invoice screen, or quote it anew at today's prices. Every message goes through Messages.
namespace QuotationActions {

// "FACTURAR COTIZACIÓN": opens the invoice screen, as its menu command does, with the quotation
// loaded (the screen refuses one already invoiced, naming its invoice). False when it was not
// loaded.
bool invoice(const ProjectActions::Listed& quotation, QWidget* from);

// "RECOTIZAR": after the clerk agrees, stores a new quotation with the same client,
// description, days and lines at today's prices and writes its documents; the old one stays
// as it is. True when the new quotation was stored.
bool requote(const ProjectActions::Listed& quotation, QWidget* from);

} // namespace QuotationActions
