#pragma once

#include "RecordArray.h"

#include <QString>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QComboBox;
class QPushButton;

// The client search bar of the sales screens (objectName FrmClient): the options "Documento"
// and "Nombre" (Opdoc, OpName), the list of the clients' document numbers or names
// (CbnSearch) and "BUSCAR" (BtnSearch), with the "CREAR CLIENTE" button (BtnCreateClient) that
// opens the client screen as the clients' menu does. A client created meanwhile shows up in
// the list the next time the list gets the focus.
//
// The bar only finds clients; what a screen does with the one found is its own business: it
// connects searchRequested() to its "BUSCAR" handler and calls find() from there.
class SaleClientSearch : public QWidget {
    Q_OBJECT
public:
    static const QString kChoose; // "Seleccione..."

    // The bar lives on `form`; BtnCreateClient is made on the form too, for the screen to
    // place it.
    explicit SaleClientSearch(QWidget* form);

    QPushButton* createClientButton() const { return m_createClient; }
    QComboBox* list() const { return m_list; }

    // "Name" with "Nombre" on, else "Doc": how the list's text is looked up.
    QString searchMode() const;
    // The list still shows "Seleccione...".
    bool nothingChosen() const;

    // A client found by the list's text: its row (Charge_List_Client: Name, document type,
    // Documents, StreetAddress, Phone, Email, Observations, IdDocument) and its Client.Id, the
    // first of the clients holding that text, as the row is.
    struct Found {
        qint64 id = 0;
        RecordArray row;
    };
    // nullopt (after the lookup's warning) when no client holds the text.
    std::optional<Found> find() const;

signals:
    void searchRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Opdoc_Click();
    void OpName_Click();
    void loadList(bool byName);
    void placeList(bool byName); // the list is wider for names; "BUSCAR" follows it
    void CbnSearch_GotFocus();
    void BtnCreateClient_Click();

    QAbstractButton* m_byDocument = nullptr;
    QAbstractButton* m_byName = nullptr;
    QComboBox* m_list = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_createClient = nullptr;

    // Set by "CREAR CLIENTE": the list is loaded again the next time it gets the focus.
    bool Crear_client = false;
};
