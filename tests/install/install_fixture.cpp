// Plays the workshop for the install test: "seed FOLDER" gives an installed program folder
// a database with a user and a client, an edited invoice template and a produced document;
// "check FOLDER" confirms that the program's own store still finds that client there.
#include "C_CRUD_client.h"
#include "C_Connections.h"
#include "Database.h"
#include "Messages.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "XlsxWorkbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kClient = QStringLiteral("CARPINTERÍA LA ESQUINA");

// Boxes are written to the error stream: nobody can answer one here.
class PrintingPresenter final : public Messages::Presenter {
public:
    Messages::Answer show(const Messages::Box& box) override {
        QTextStream(stderr) << "box: " << box.title << ": " << box.text << '\n';
        return Messages::Answer::Ok;
    }
    void endProgram() override { std::exit(EXIT_FAILURE); }
};

bool fail(const QString& why) {
    QTextStream(stderr) << why << '\n';
    return false;
}

bool seed() {
    if (!Schema::createDatabase())
        return fail(QStringLiteral("cannot create the database"));
    if (Db::writeStatement(C_Connections().StringConnect_Access(),
                           {QStringLiteral("INSERT INTO Users (Id_TC_Rolls, Name, Nick, Password)"
                                           " VALUES (3, 'GERENTE', 'GERENTE', ?)"),
                            {PasswordHash::hash(QStringLiteral("clave"))}}) != Db::kOk)
        return fail(QStringLiteral("cannot add the user"));
    if (C_CRUD_client().Add_Client(kClient, 1, QStringLiteral("900123456"),
                                   QStringLiteral("CALLE 10 # 20-30"), QStringLiteral("3001234567"),
                                   QStringLiteral("ESQUINA@CORREO.COM"), QString(), 1) != Db::kOk)
        return fail(QStringLiteral("cannot add the client"));

    // The workshop puts its own name into the invoice template, then invoices with it.
    XlsxWorkbook invoice;
    if (!invoice.open(ProgramFolder::file(QStringLiteral("Factura.xlsx"))) ||
        !invoice.selectSheet(QStringLiteral("Hoja1")))
        return fail(invoice.errorString());
    invoice.setText(QStringLiteral("A1"), QStringLiteral("MUEBLES Y CARPINTERÍA EL TALLER"));
    if (!invoice.saveAs(ProgramFolder::file(QStringLiteral("Factura.xlsx"))))
        return fail(invoice.errorString());
    XlsxWorkbook document;
    if (!QDir(ProgramFolder::path()).mkpath(QStringLiteral("FACTURAS")) ||
        !document.open(ProgramFolder::file(QStringLiteral("Factura.xlsx"))) ||
        !document.selectSheet(QStringLiteral("Hoja1")))
        return fail(document.errorString());
    document.setText(QStringLiteral("B8"), kClient);
    if (!document.saveAs(ProgramFolder::file(QStringLiteral("FACTURAS/FACTURA_1.XLSX"))))
        return fail(document.errorString());
    return true;
}

bool check() {
    const std::optional<RecordArray> rows =
        Db::rowFetch(C_Connections().StringConnect_Access_consult(),
                     {QStringLiteral("SELECT Name FROM Client"), {}}, {QString()});
    if (!rows || rows->rowCount() != 1 || rows->text(0, 0) != kClient)
        return fail(QStringLiteral("the client is gone"));
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3 ||
        (args.at(1) != QLatin1String("seed") && args.at(1) != QLatin1String("check"))) {
        QTextStream(stderr) << "usage: install_fixture seed|check FOLDER\n";
        return 2;
    }
    PrintingPresenter presenter;
    Messages::setPresenter(&presenter);
    ProgramFolder::setPath(args.at(2));
    const bool ok = args.at(1) == QLatin1String("seed") ? seed() : check();
    return ok ? 0 : 1;
}
