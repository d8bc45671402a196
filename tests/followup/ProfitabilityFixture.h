#pragma once

#include "TestProgram.h"

#include <QDate>
#include <QString>
#include <optional>

// A small workshop history for the profitability tests: closed invoices in the first quarter
// of 2026 (one dearer than invoiced, one a loss, one with a line never reconciled), and
// around them what must not count: an open invoice, a quotation, a minimum sale and closed
// invoices just outside the quarter.
namespace ProfitabilityFixture {

inline const QDate kFrom{2026, 1, 1};
inline const QDate kTo{2026, 3, 31};

inline qint64 addClient(TestProgram& program, const QString& name) {
    program.exec(
        QStringLiteral("INSERT INTO Client (Name, IdDocument, Documents) VALUES (?, 0, ?)"),
        {name, name.left(3)});
    return program.value(QStringLiteral("SELECT max(Id) FROM Client")).toLongLong();
}

struct Priced {
    qint64 inputs;
    qint64 labour;
    qint64 winner;
};

inline qint64 addProject(TestProgram& program, const QString& kind, const QString& state,
                         qint64 number, qint64 client, const QString& date, const Priced& p) {
    const qint64 subtotal = p.inputs + p.labour + p.winner;
    program.exec(QStringLiteral("INSERT INTO Project (CampoType_Operator, State_Project, "
                                "Id_Operator, Id_Client, Description, CreateDate, "
                                "TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal, "
                                "VR_Iva, VR_Total, VR_Abono, VR_Saldo, Id_User) VALUES "
                                "(?, ?, ?, ?, 'MUEBLE', ?, 5, ?, ?, ?, ?, 0, ?, 0, ?, 1)"),
                 {kind, state, number, client, date, p.inputs, p.labour, p.winner, subtotal,
                  subtotal, subtotal});
    return program.value(QStringLiteral("SELECT max(Id) FROM Project")).toLongLong();
}

// A line as the sales screen stores it with what the reconciliation wrote; no `real` is a
// line never reconciled.
inline void addLine(TestProgram& program, qint64 project, const QString& description,
                    const QString& measure, qint64 invoiced, std::optional<qint64> real) {
    program.exec(QStringLiteral("INSERT INTO Project_Detail (Id_Project, CampoType, Description, "
                                "Measure, Quantity, VR_Unit, VR_Total, NumberProviderFact, "
                                "Vr_FactProvider, Winner_Loser) VALUES "
                                "(?, 'Factura', ?, ?, 1, ?, ?, ?, ?, ?)"),
                 {project, description, measure, invoiced, invoiced,
                  real ? QVariant(QStringLiteral("77")) : QVariant(),
                  real ? QVariant(*real) : QVariant(),
                  real ? QVariant(invoiced - *real) : QVariant()});
}

inline const QString kBoard = QStringLiteral("TABLERO MDF");
inline const QString kBoardMeasure = QStringLiteral("15 MM 1.83 X 2.44 M");
inline const QString kHinge = QStringLiteral("BISAGRA");
inline const QString kHingeMeasure = QStringLiteral("CAZOLETA 35 MM RECTA");

inline void fill(TestProgram& program) {
    const QString invoice = QStringLiteral("Factura");
    const QString closed = QStringLiteral("Cancelado");
    const qint64 carlos = addClient(program, QStringLiteral("CARLOS PEREZ"));
    const qint64 ana = addClient(program, QStringLiteral("ANA O'BRIEN"));

    // Invoice 1: the board cost 10,000 more than invoiced.
    qint64 id =
        addProject(program, invoice, closed, 1, carlos, "2026-01-10", {100000, 80000, 30000});
    addLine(program, id, kBoard, kBoardMeasure, 60000, 70000);
    addLine(program, id, kHinge, kHingeMeasure, 40000, 40000);
    // Invoice 2: the board cost 5,000 less.
    id = addProject(program, invoice, closed, 2, ana, "2026-02-05", {50000, 40000, 15000});
    addLine(program, id, kBoard, kBoardMeasure, 50000, 45000);
    // Invoice 3: the board cost 11,000 more than the whole priced profit of 6,000.
    id = addProject(program, invoice, closed, 3, carlos, "2026-02-20", {20000, 16000, 6000});
    addLine(program, id, kBoard, kBoardMeasure, 20000, 31000);
    // Invoice 7, on the last day: a line closed without a real value counts as invoiced.
    id = addProject(program, invoice, closed, 7, ana, "2026-03-31", {10000, 8000, 3000});
    addLine(program, id, QStringLiteral("LIJA"), QStringLiteral("GRANO 120 PLIEGO"), 10000, {});

    // None of these count.
    id = addProject(program, invoice, QStringLiteral("inicial"), 4, carlos, "2026-01-15",
                    {90000, 72000, 27000});
    addLine(program, id, kBoard, kBoardMeasure, 90000, 1);
    id = addProject(program, QStringLiteral("Cotización"), QStringLiteral("valida"), 1, ana,
                    "2026-01-20", {40000, 32000, 12000});
    addLine(program, id, kBoard, kBoardMeasure, 40000, 1);
    addProject(program, QStringLiteral("Venta"), closed, 1, ana, "2026-02-01", {0, 0, 0});
    id = addProject(program, invoice, closed, 5, carlos, "2025-12-31", {30000, 24000, 9000});
    addLine(program, id, kBoard, kBoardMeasure, 30000, 1);
    id = addProject(program, invoice, closed, 6, carlos, "2026-04-01", {30000, 24000, 9000});
    addLine(program, id, kBoard, kBoardMeasure, 30000, 1);
}

} // namespace ProfitabilityFixture
