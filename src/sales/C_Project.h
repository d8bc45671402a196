#pragma once

#include "Database.h"
#include "RecordArray.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

// Projects: invoices ("Factura"), quotations ("Cotización") and minimum sales ("Venta"), each a
// Project row with its Project_Detail lines. Identifiers, counts and amounts are 64-bit whole
// numbers; dates are stored as ISO text.
class C_Project {
public:
    // Everything a new project row holds; the state follows from the kind.
    struct Header {
        QString CampoType_Operator;
        qint64 Id_Operator = 0; // the project's number within its kind
        qint64 Id_Client = 0;
        QString Description;
        QDate CreateDate;
        qint64 TimeOfManufacture = 0;
        qint64 VR_Inputs = 0;
        qint64 VR_Labor = 0;
        qint64 VR_Winner = 0;
        qint64 VR_Subtotal = 0;
        qint64 VR_Iva = 0;
        qint64 VR_Total = 0;
        qint64 VR_Abono = 0;
        qint64 VR_Saldo = 0;
        qint64 Id_User = 0;
    };
    // One line of a project: its texts, and its amounts as whole numbers.
    struct Line {
        QString Description;
        QString Measure;
        qint64 Quantity = 0;
        qint64 VR_Unit = 0;
        qint64 VR_Total = 0;
        // The price-list entry the line was priced from; none for a line of an older version
        // and for the minimum sale's placeholder.
        std::optional<qint64> Id_Price_List = std::nullopt;
    };
    // The quotation an invoice is made from: the invoice's save marks it invoiced.
    struct FromQuotation {
        qint64 Id = 0;         // the quotation's own Project.Id
        bool repriced = false; // its lines were priced again at today's prices
    };
    // How many days a quotation stays valid: it is valid on the fifteenth day after the day it
    // was stored and expired from the sixteenth on.
    static constexpr int kQuotationValidDays = 15;
    // Whether a quotation stored on `stored` in the state `state` has expired by `today`.
    static bool quotationExpired(const QString& state, const QDate& stored, const QDate& today);
    // What a quotation's invoicing was refused for: already invoiced by that invoice number, or
    // expired and not priced again; or no longer a stored quotation (0).
    static QString invoicedText(qint64 quotation, qint64 invoice);
    static QString expiredText(qint64 quotation);
    // What reconciling one line writes: the provider's invoice number as typed, what the
    // provider charged and the line's invoiced value less that.
    struct Reconciliation {
        qint64 id = 0; // Project_Detail.Id
        QString NumberProviderFact;
        qint64 Vr_FactProvider = 0;
        qint64 Winner_Loser = 0;
    };

    // Shown in a list in place of the client's name when the project's client row is gone (an
    // older file, or a client deleted by other means): the project stays listed.
    static const QString kMissingClient;
    // The refusal of a save whose client was deleted after it was searched.
    static const QString kClientGone;
    // The refusal of a reconciliation of an invoice that is no longer open.
    static const QString kNotOpen;

    // The state a new project of the kind is stored with: "inicial", "valida", "Cancelado",
    // or empty for an unknown kind.
    static QString stateForKind(const QString& kind);
    // The date a sales screen shows, read back from its short-date text; a two-digit year is
    // taken in the century around today. ISO text is accepted too; invalid when unreadable.
    static QDate screenDate(const QString& text);

    // Open invoices with their client: Id_Operator, client name (kMissingClient when the client
    // row is gone), VR_Total, and the row's own Project.Id; by number. Every open invoice is
    // listed, two that share a number (an older file may hold them) each with its own id.
    std::optional<RecordArray> Charge_GProject() const;
    // The statement of Charge_GProject.
    static Db::Statement openInvoicesStatement();
    // The same list read a page at a time: the Project.Ids in the list's order (nothing found
    // is told as Charge_GProject tells it), the `most` rows with the widest text of a field
    // (0 the number, 1 the client, 2 VR_Total: Id and the text's length, or the number, the
    // widest first; nullopt when there is none), and the rows of some Ids (at most
    // IdList::kMostPerStatement), fields as Charge_GProject gives them, in no particular order.
    std::optional<RecordArray> OpenInvoiceIds() const;
    std::optional<RecordArray> WidestOpenInvoiceTexts(int field, int most) const;
    // The statement of WidestOpenInvoiceTexts for the field (of the client, the invoices of
    // the clients with the longest names).
    static Db::Statement widestOpenInvoicesStatement(int field, int most);
    std::optional<RecordArray> OpenInvoiceRows(const QVector<qint64>& ids) const;
    qint64 Q_Charge_GProject() const;
    // Closes a project: its state becomes "Cancelado".
    QString Update_Project(qint64 id) const;

    // A project's lines in the order they were stored: Description, Measure, Quantity,
    // VR_Unit, VR_Total (whole numbers; none where a value was set aside); their keys in the
    // same order; their number.
    std::optional<RecordArray> SearchDetailsProject(qint64 Id_Project) const;
    static Db::Statement detailsStatement(qint64 Id_Project);
    std::optional<RecordArray> SearchDetailsProject_ID(qint64 Id_Project) const;
    qint64 Q_SearchDetailsProject(qint64 Id_Project) const;

    // One invoice by its own Project.Id: Description, VR_Total, VR_Saldo.
    std::optional<RecordArray> DateProjectDetail(qint64 Id_Project) const;
    QString Update_DatailProject(qint64 id, const QString& NumberProviderFact,
                                 qint64 Vr_FactProvider, qint64 Winner_Loser) const;

    // One client's projects of a kind, or of every kind for "All": Description, CreateDate
    // (ISO text), VR_Total, State_Project, then the number (Id_Operator), the row's own
    // Project.Id and, for a quotation invoiced, its invoice's number (else none); then
    // `alsoColumn`, an expression on the row of Project, when given.
    std::optional<RecordArray> SearchProjectClient(qint64 Id_Client, const QString& TypeOperative,
                                                   const QString& alsoColumn = QString()) const;
    qint64 Q_SearchProjectClient(qint64 Id_Client, const QString& TypeOperative) const;

    // How many projects of the kind are stored.
    qint64 Q_Project(const QString& Type_operator) const;

    // What a save stored: the new row's own Project.Id and the number it was given.
    struct Saved {
        qint64 Id = 0;
        qint64 Id_Operator = 0;
    };
    // The number the next project of the kind will get unless another counter saves one first:
    // what a screen proposes before the save. The save itself decides the number.
    qint64 Next_Number(const QString& Type_operator) const;
    // Stores a project and all its lines in one transaction. The project's number within its
    // kind is taken from the kind's counter as the transaction's first step, so two counters
    // saving at once get two numbers (header.Id_Operator is not used); the new row's own
    // Project.Id and that number come back. Nothing is stored, the number is given back and
    // nullopt comes back (after a report) when any part fails, no user is logged in or the
    // client no longer exists (deleted by another counter after the screen searched it).
    // An invoice made from a quotation (`from`) also marks the quotation invoiced by it, in the
    // same transaction and only while the quotation is not invoiced yet (another counter may
    // invoice it at the same moment) and, unless its lines were priced again, not expired; a
    // refused save stores nothing and says why, naming the invoice that has it.
    std::optional<Saved> Save_Project(const Header& header, const QVector<Line>& lines,
                                      const std::optional<FromQuotation>& from = {}) const;
    // Writes the reconciliation of every line of a project and closes it ("Cancelado") in one
    // transaction. The project must still be an open invoice ("inicial"; `notOpen` tells when
    // it was refused for that) and the lines exactly its lines; otherwise nothing is written.
    // "OK", or empty after a report.
    QString Finish_Reconciliation(qint64 Id_Project, const QVector<Reconciliation>& lines,
                                  bool* notOpen = nullptr) const;

private:
    // The open invoices of the clients with the longest names joined by those whose client is
    // gone, where its mark can be among the `most` longest texts.
    std::optional<RecordArray> withMissingClients(const std::optional<RecordArray>& named, int most,
                                                  const Db::ReadReport& report) const;
};
