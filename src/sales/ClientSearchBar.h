#pragma once

#include "SaleClient.h"

#include <QWidget>
#include <optional>

class QAbstractButton;
class QComboBox;
class QPushButton;

// The client search bar of the sales screens (FrmClient): the options "Documento" (Opdoc) and
// "Nombre" (OpName), the list of clients by document number or by name (CbnSearch) and
// "BUSCAR" (BtnSearch). A screen reacts to searchClicked and asks load() for the client.
// createClient() opens the client screen as the menu does; the list is then reloaded the next
// time the focus enters it, so a client created meanwhile can be chosen. The screen places its
// own "CREAR CLIENTE" and calls createClient() from it.
class ClientSearchBar : public QWidget {
    Q_OBJECT
public:
    static const QString kChoose; // "Seleccione..."

    // Where the bar's controls sit, in twips; each screen keeps its own proportions. The list
    // follows the second option, "BUSCAR" follows the list.
    struct Layout {
        int width;       // of the bar
        int height;      // of the bar
        int left;        // of "Documento"
        int top;         // of the options, the list and "BUSCAR"
        int rowHeight;   // of the options, the list and "BUSCAR"
        int buttonWidth; // of each option and of "BUSCAR"
        int listLeft;
    };
    // The quotation and invoice screen's bar.
    static const Layout kInvoiceLayout;

    explicit ClientSearchBar(QWidget* parent, const Layout& layout = kInvoiceLayout);

    QComboBox* list() const { return m_search; }
    QPushButton* searchButton() const { return m_searchButton; }
    bool byName() const;
    // The search mode of the lookups: "Name" or "Doc".
    QString searchMode() const;
    // Whether the list names something, not "Seleccione..." or nothing.
    bool chosen() const;
    // The client the list's text names (the first one stored with it), with its Id; nullopt
    // when none matches, after the lookup's warning.
    std::optional<SaleClient> load() const;

    void Opdoc_Click();
    void OpName_Click();
    void createClient();

signals:
    void searchClicked();

private:
    void loadList(bool byName);
    void CbnSearch_GotFocus();

    QAbstractButton* m_byDocument = nullptr;
    QAbstractButton* m_byName = nullptr;
    QComboBox* m_search = nullptr;
    QPushButton* m_searchButton = nullptr;
    Layout m_layout;
    // 1 after "CREAR CLIENTE": the list is reloaded when the focus next enters it.
    int Crear_client = 0;
};
