/*
 * Builds the sales screens' client search bar: two options choose search by document or by name, a
 * list is filled on demand from the Client table, and the "BUSCAR" click is passed on as
 * searchClicked. Each option click reloads the list at the width of its mode. load() reads the
 * matching client's fields through the client lookup, then recovers its Id with a second lookup in
 * the same mode. After createClient, the flag Crear_client makes the next focus entering the list
 * reload it once.
 */
#include "ClientSearchBar.h"

#include "C_CRUD_client.h"
#include "C_General_Procedures.h"
#include "FormParts.h"
#include "ListFocus.h"
#include "Lookups.h"
#include "MasterScreenParts.h"
#include "ScreenHost.h"
#include "Twips.h"

#include <QComboBox>
#include <QPushButton>

const QString ClientSearchBar::kChoose = MasterScreenParts::kChoose;

// Bar 10200 by 600 twips. The options start at 0 and are 1300 wide, so "Nombre" ends at 1300 + 90
// + 1300 = 2690, and the list starts after it at 2900.
const ClientSearchBar::Layout ClientSearchBar::kInvoiceLayout{10200, 600, 0, 60, 480, 1300, 2900};

namespace {

// The list's width, in twips: names need more room than document numbers.
constexpr int kByDocument = 2500;
constexpr int kByName = 5865;
constexpr int kOptionGap = 90;
constexpr int kGap = 120;

} // namespace

ClientSearchBar::ClientSearchBar(QWidget* parent, const Layout& layout)
    : QWidget(parent)
    , m_layout(layout) {
    setObjectName(QStringLiteral("FrmClient"));
    setFixedSize(twips(layout.width), twips(layout.height));

    QPushButton* byDocument =
        FormParts::option(QStringLiteral("Opdoc"), QStringLiteral("Documento"), this);
    place(byDocument, layout.left, layout.top, layout.buttonWidth, layout.rowHeight);
    QPushButton* byName =
        FormParts::option(QStringLiteral("OpName"), QStringLiteral("Nombre"), this);
    place(byName, layout.left + layout.buttonWidth + kOptionGap, layout.top, layout.buttonWidth,
          layout.rowHeight);
    m_byDocument = byDocument;
    m_byName = byName;

    m_search = MasterScreenParts::list(QStringLiteral("CbnSearch"), this);
    m_searchButton = FormParts::button(QStringLiteral("BtnSearch"), QStringLiteral("BUSCAR"), this);
    // Places the list and "BUSCAR" at the document width; loadList tells why nothing is filled
    // yet.
    loadList(false);

    // Focus entering the list is what triggers the reload after createClient.
    auto* focus = new ListFocus(m_search);
    connect(focus, &ListFocus::entered, this, &ClientSearchBar::CbnSearch_GotFocus);
    connect(m_byDocument, &QAbstractButton::clicked, this, &ClientSearchBar::Opdoc_Click);
    connect(m_byName, &QAbstractButton::clicked, this, &ClientSearchBar::OpName_Click);
    connect(m_searchButton, &QPushButton::clicked, this, &ClientSearchBar::searchClicked);

    setTabOrder(m_byDocument, m_byName);
    setTabOrder(m_byName, m_search);
    setTabOrder(m_search, m_searchButton);
}

bool ClientSearchBar::byName() const {
    return m_byName->isChecked();
}

QString ClientSearchBar::searchMode() const {
    return byName() ? QStringLiteral("Name") : QStringLiteral("Doc");
}

bool ClientSearchBar::chosen() const {
    const QString text = m_search->currentText();
    // The placeholder and an empty text both count as nothing chosen.
    return text != kChoose && !text.isEmpty();
}

void ClientSearchBar::Opdoc_Click() {
    m_byDocument->setChecked(true);
    loadList(false);
}

void ClientSearchBar::OpName_Click() {
    m_byName->setChecked(true);
    loadList(true);
}

void ClientSearchBar::loadList(bool listByName) {
    // Clearing the flag here makes the reload after createClient happen only once, because the
    // focus handler reaches this method through the option clicks.
    Crear_client = 0;
    m_search->clear();
    MasterScreenParts::choose(m_search);
    // By name, "BUSCAR" sits at 2900 + 5865 + 120 = 8885 and ends at 10185, inside the 10200 bar.
    // By document, it sits at 2900 + 2500 + 120 = 5520.
    const int width = listByName ? kByName : kByDocument;
    const Layout& at = m_layout;
    place(m_search, at.listLeft, at.top, width, at.rowHeight);
    place(m_searchButton, at.listLeft + width + kGap, at.top, at.buttonWidth, at.rowHeight);
    // Only once there is a screen around it: the bar's own construction fills nothing, the
    // screen's load chooses the first mode.
    if (!m_byDocument->isChecked() && !m_byName->isChecked())
        return;
    fillOnDemand(m_search, QStringLiteral("Client"),
                  listByName ? QStringLiteral("Add_Name") : QStringLiteral("Add_Doc"));
    // The placeholder choice is made again after the fill, as it was after the clear.
    MasterScreenParts::choose(m_search);
}

void ClientSearchBar::CbnSearch_GotFocus() {
    if (Crear_client != 1)
        return;
    // The reload keeps the mode currently checked.
    if (byName())
        OpName_Click();
    else
        Opdoc_Click();
}

void ClientSearchBar::createClient() {
    Crear_client = 1;
    // Without a host screen only the flag is set; the list still reloads on its next focus.
    if (ScreenHost* host = ScreenHost::of(this))
        host->openCommand(QStringLiteral("ClientCreate"));
}

std::optional<SaleClient> ClientSearchBar::load() const {
    const QString mode = searchMode();
    const QString sought = m_search->currentText();
    const std::optional<RecordArray> found = C_CRUD_client().Charge_List_Client(mode, sought);
    if (!found || found->isEmpty())
        return std::nullopt;
    SaleClient client;
    // Row 0 gives the fields in column order: name, type, document, address, phone, email,
    // observations.
    client.name = found->text(0, 0);
    client.typeName = found->text(1, 0);
    client.document = found->text(2, 0);
    client.address = found->text(3, 0);
    client.phone = found->text(4, 0);
    client.email = found->text(5, 0);
    client.observations = found->text(6, 0);
    // The first client stored with that value, the same one the search delivered first.
    client.id = C_General_Procedures().Recover_Id(mode, QStringLiteral("Client"), sought);
    // An Id of 0 counts as not found: nothing is returned even though the fields were read.
    if (client.id == 0)
        return std::nullopt;
    return client;
}
