#pragma once

#include "C_Project.h"
#include "FlexGrid.h"
#include "HelpLabels.h"
#include "MenuCarpenter.h"
#include "ScreenTestSupport.h"
#include "TestProgram.h"
#include "frmLogin.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>
#include <memory>

// What the follow-up screen tests share: a program with a logged-in user, clients and projects
// stored as the sales screens store them, the screens opened by the main window's own menu
// commands, and clicks on grid cells as the mouse makes them.
namespace FollowupTest {

inline const QString kInvoice = QStringLiteral("Factura");
inline const QString kQuote = QStringLiteral("Cotización");
inline const QString kSale = QStringLiteral("Venta");

struct Workshop {
    // Role 3 is "GER"; role 1 "OPE" sees only the sales and query menus.
    explicit Workshop(qint64 roleId = 3) {
        program.addUser(QStringLiteral("CAJERO"), QStringLiteral("clave"), roleId);
    }

    // Logs in and runs the menu command; the screen it opened, or nullptr.
    QWidget* open(const QString& action, const QString& form) {
        if (!main) {
            login = std::make_unique<frmLogin>();
            main = logIn(*login, QStringLiteral("CAJERO"), QStringLiteral("clave"));
            if (!main)
                return nullptr;
            main->showNormal();
            main->resize(1280, 800);
        }
        auto* command = main->findChild<QAction*>(action);
        if (!command || !command->isEnabled() || !command->isVisible())
            return nullptr;
        command->trigger();
        return main->openScreen(form);
    }

    qint64 addClient(const QString& name, const QString& document,
                     const QString& createDate = QStringLiteral("2026-03-07")) {
        program.exec("INSERT INTO Client (Name, IdDocument, Documents, Phone, StreetAddress, "
                     "Email, Observations, CreateDate) VALUES (?, 0, ?, '3001234567', "
                     "'CALLE 10 # 4-21', 'correo@taller.co', 'NINGUNA', ?)",
                     {name, document, createDate});
        return program.value("SELECT max(Id) FROM Client").toLongLong();
    }

    // Stores a project as the sales screens do; its Project.Id. The login expires quotations
    // older than fifteen days, so dates default to today.
    qint64 addProject(const QString& kind, qint64 clientId, const QString& description,
                      qint64 total, const QVector<C_Project::Line>& lines = {},
                      const QDate& date = QDate::currentDate()) {
        C_Project::Header header;
        header.CampoType_Operator = kind;
        header.Id_Client = clientId;
        header.Description = description;
        header.CreateDate = date;
        header.VR_Total = total;
        header.VR_Abono = kind == kInvoice ? total / 2 : 0;
        header.VR_Saldo = kind == kInvoice ? total - total / 2 : 0;
        header.Id_User = 1;
        const std::optional<C_Project::Saved> saved = C_Project().Save_Project(header, lines);
        return saved ? saved->Id : 0;
    }

    TestProgram program;
    std::unique_ptr<frmLogin> login;
    MenuCarpenter* main = nullptr;
};

using ScreenTest::box;
using ScreenTest::button;
using ScreenTest::child;
using ScreenTest::click;
using ScreenTest::clickCell;
using ScreenTest::exitAnswering;
using ScreenTest::grid;
using ScreenTest::kLeaveUnsaved;
using ScreenTest::kRefusal;
using ScreenTest::kSuccess;
using ScreenTest::label;
using ScreenTest::rowTexts;
using ScreenTest::screenshot;

inline QColor defaultText(const FlexGrid* table) {
    return table->palette().color(QPalette::Text);
}

} // namespace FollowupTest
