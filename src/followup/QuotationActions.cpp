/*
 * Runs the two quotation commands of the client history: handing a quotation to the invoice
 * screen, and storing a new quotation at today's prices through QuotationInvoicing. Both report
 * through message boxes under this file's own title. Each returns whether the quotation was loaded
 * or stored.
 */
#include "QuotationActions.h"

#include "InvoiceAndQuotation.h"
#include "LoggedUser.h"
#include "Messages.h"
#include "QuotationInvoicing.h"
#include "ScreenHost.h"

#include <QWidget>

namespace QuotationActions {
namespace {

const QString kTitle = QStringLiteral("Cotizaciones");

void warn(const QString& text) {
    Messages::show(text, Messages::Icon::Warning, Messages::Buttons::Ok, kTitle);
}

} // namespace

bool invoice(const ProjectActions::Listed& quotation, QWidget* from) {
    // Opens the screen the same way its menu command does. A widget with no host, or a refused
    // command, ends with a warning and false.
    ScreenHost* host = ScreenHost::of(from);
    if (!host || !host->openCommand(QStringLiteral("invoice"))) {
        warn(QStringLiteral("No se pudo abrir la pantalla de facturación."));
        return false;
    }
    // The menu command keeps one invoice screen in the main window.
    auto* screen = from->window()->findChild<InvoiceAndQuotation*>();
    // False when no screen is found in the window or when loadQuotation refuses the quotation; the
    // screen gives its own reason then.
    return screen && screen->loadQuotation(quotation.id);
}

bool requote(const ProjectActions::Listed& quotation, QWidget* from) {
    if (Messages::show(QStringLiteral("¿Hacer una cotización nueva de la cotización N° %1 con los "
                                      "precios de hoy? La cotización N° %1 queda como está.")
                           .arg(quotation.number),
                       Messages::Icon::Question, Messages::Buttons::YesNo,
                       kTitle) != Messages::Answer::Yes)
        return false;
    // A user id of 0 means no session, and nothing is stored.
    const qint64 user = loggedUserId(from);
    if (user == 0) {
        warn(QStringLiteral("Inicie sesión para guardar una cotización."));
        return false;
    }
    QString refusal;
    const std::optional<QuotationInvoicing::Requoted> requoted =
        QuotationInvoicing::requote(quotation.id, user, &refusal);
    if (!requoted) {
        if (!refusal.isEmpty())
            warn(refusal);
        return false;
    }
    // The message names the new quotation's number, adds how many lines kept their old price, and
    // appends the document error if there is one. The quotation is stored even when its documents
    // failed, so true is returned then with a warning icon.
    QString text = QStringLiteral("Se guardó la cotización N° %1 a los precios de hoy.")
                       .arg(requoted->saved.Id_Operator);
    if (requoted->entriesGone > 0)
        text += QStringLiteral(" %1 de sus materiales ya no están en la lista de precios y "
                               "conservan el precio anterior.")
                    .arg(requoted->entriesGone);
    if (!requoted->documentError.isEmpty())
        text += QStringLiteral("\n\nSus documentos no se pudieron escribir: ") +
                requoted->documentError;
    Messages::show(text,
                   requoted->documentError.isEmpty() ? Messages::Icon::Information
                                                     : Messages::Icon::Warning,
                   Messages::Buttons::Ok, kTitle);
    return true;
}

} // namespace QuotationActions
