/*
 * Builds and runs the maintenance screen shared by clients and providers, taking every text, size
 * and record operation from the PartyScreenSetup it is given. The constructor lays out the search
 * bar, the data panel and the footer with the grid, then Form_Load hides the marks and fills the
 * document types. Choosing a search mode loads the search box, and BUSCAR copies the first record
 * found into the fields and keeps its Id in m_loadedId. The action button checks the fields
 * through ValidateCampos and then, by m_mode, creates, modifies or deletes through the setup's
 * functions; clear() afterwards forgets the loaded record.
 */
#include "PartyScreen.h"

#include "C_General_Procedures.h"
#include "Database.h"
#include "FieldChecks.h"
#include "FlexGrid.h"
#include "FormParts.h"
#include "GridPainting.h"
#include "HelpLabels.h"
#include "LoggedUser.h"
#include "Lookups.h"
#include "MasterScreenParts.h"
#include "Messages.h"
#include "Pictures.h"
#include "Screens.h"
#include "TextLimits.h"
#include "Twips.h"
#include "UnsavedWork.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

// Joined after the setup's duplicatePrefix and the typed name when a create finds the document
// number already stored.
const QString PartyScreen::kDuplicateSuffix = QStringLiteral("   ya existe en la base de datos!!!");
// Shown in the message strip when add, update or remove returns anything but Db::kOk.
const QString PartyScreen::kNotCreated = QStringLiteral("No guardo revisar insercion a la BD!");
const QString PartyScreen::kNotModified = QStringLiteral("No actualizo revisar insercion a la BD!");
const QString PartyScreen::kNotDeleted = QStringLiteral("No elimino revisar insercion a la BD!");

namespace {

// Places, in twips. The search bar runs along the top, the data panel below it with the
// captions on the left, the fields in the middle and the marks in a column on the right; the
// message strip and the two buttons share the band above the grid.
constexpr int kMargin = 120;
// The search bar's height, which is also where the data panel starts (kBodyTop).
constexpr int kBarHeight = 840;
constexpr int kOptionWidth = 1400;
constexpr int kButtonHeight = 495;
constexpr int kSearchLeft = 3300;
// Search box widths per mode: by document the BUSCAR button lands at 3300 + 2500 + 120 = 5920, by
// name at 3300 + 5865 + 120 = 9285.
constexpr int kSearchByDocument = 2500;
constexpr int kSearchByName = 5865;
constexpr int kSearchButtonWidth = 1400;
constexpr int kChooseMarkWidth = 2250;

constexpr int kBodyTop = kBarHeight;
constexpr int kCaptionLeft = 360;
constexpr int kCaptionWidth = 2200;
constexpr int kFieldLeft = 2700;
constexpr int kWideField = 6300;
constexpr int kTypeWidth = 4200;
constexpr int kShortField = 3300;
constexpr int kFieldHeight = 405;
constexpr int kObservationsHeight = 800;
// The marks column starts 150 twips past the wide fields' right end: 2700 + 6300 + 150 = 9150.
constexpr int kMarkLeft = kFieldLeft + kWideField + 150;
constexpr int kBodyRows = 7;

// Height of the band that holds the message strip and the two buttons; buildBody and buildFooter
// both put its top 200 twips further above the load height.
constexpr int kFooterHeight = 900;
constexpr int kStripWidth = 7900;
constexpr int kActionLeft = 8200;
constexpr int kActionWidth = 2700;
constexpr int kExitWidth = 1500;

// The marks along the right: they wrap into the column they are given.
QLabel* mark(const QString& objectName, QWidget* parent, const QString& text) {
    QLabel* label = HelpLabels::makeMark(objectName, parent, text);
    // Word wrap lets a long help text fill the height it is placed in, as the e-mail mark does
    // over two rows.
    label->setWordWrap(true);
    return label;
}

} // namespace

// The widget starts fixed at the full grid height; Form_Load then asks setScreenHeight for the
// shorter load height, and InsertGrid asks for the grid height again after a create.
PartyScreen::PartyScreen(PartyScreenSetup setup, QWidget* parent)
    : QWidget(parent)
    , m_setup(std::move(setup)) {
    setObjectName(m_setup.formName);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, m_setup.backColour);
    setPalette(palette);
    setFixedSize(twips(m_setup.widthTwips), twips(m_setup.gridHeightTwips));

    buildSearchBar();
    buildBody();
    buildFooter();
    // Made after the three builders and before Form_Load, which calls remember() on it once every
    // field exists.
    m_unsaved = new UnsavedWork(this);

    // Tab runs through the search bar, then the data rows top to bottom in their visual order,
    // then the action and exit buttons.
    setTabOrder(m_byDocument, m_byName);
    setTabOrder(m_byName, m_search);
    setTabOrder(m_search, m_searchButton);
    setTabOrder(m_searchButton, m_name);
    setTabOrder(m_name, m_type);
    setTabOrder(m_type, m_document);
    setTabOrder(m_document, m_phone);
    setTabOrder(m_phone, m_address);
    setTabOrder(m_address, m_email);
    setTabOrder(m_email, m_observations);
    setTabOrder(m_observations, m_action);
    setTabOrder(m_action, m_exit);

    Form_Load();
}

void PartyScreen::buildSearchBar() {
    // The bar keeps the object name FrmClient because the opener finds it by that name to show or
    // hide it.
    m_searchBar = FormParts::panel(QStringLiteral("FrmClient"), this);
    place(m_searchBar, 0, 0, m_setup.widthTwips, kBarHeight);

    QPushButton* byDocument =
        FormParts::option(QStringLiteral("Opdoc"), QStringLiteral("Documento"), m_searchBar);
    place(byDocument, kCaptionLeft, 170, kOptionWidth, kButtonHeight);
    QPushButton* byName =
        FormParts::option(QStringLiteral("OpName"), QStringLiteral("Nombre"), m_searchBar);
    place(byName, kCaptionLeft + kOptionWidth + 90, 170, kOptionWidth, kButtonHeight);
    m_byDocument = byDocument;
    m_byName = byName;

    m_search = FormParts::list(QStringLiteral("CbnSearch"), m_searchBar);
    // The box starts at the by-document width; loadSearchList resizes it and moves the button once
    // a mode is chosen.
    place(m_search, kSearchLeft, 190, kSearchByDocument, kFieldHeight + 45);
    m_searchButton =
        FormParts::button(QStringLiteral("BtnSearch"), QStringLiteral("BUSCAR"), m_searchBar);
    place(m_searchButton, kSearchLeft + kSearchByDocument + kMargin, 170, kSearchButtonWidth,
          kButtonHeight);

    m_chooseMark = mark(QStringLiteral("LblEditCrud"), m_searchBar, HelpLabels::kChooseOption);
    // The choose mark sits at the bar's right edge, its left at widthTwips − 120 − 2250, and is
    // nearly as tall as the bar so its text can wrap.
    place(m_chooseMark, m_setup.widthTwips - kMargin - kChooseMarkWidth, 60, kChooseMarkWidth,
          kBarHeight - 120);

    connect(m_byDocument, &QAbstractButton::clicked, this, &PartyScreen::Opdoc_Click);
    connect(m_byName, &QAbstractButton::clicked, this, &PartyScreen::OpName_Click);
    connect(m_searchButton, &QPushButton::clicked, this, &PartyScreen::BtnSearch_Click);
}

void PartyScreen::buildBody() {
    // Same formula as buildFooter, so the panel ends 60 twips above the message strip. Example:
    // loadHeightTwips 6000 gives footerTop 4900 and bodyHeight 4000, so rowStep is (4000 − 60 −
    // 800) / 6 = 523 and observations start at 60 + 6 × 523 = 3198, ending at 3998 inside the
    // panel.
    const int footerTop = m_setup.loadHeightTwips - kFooterHeight - 200;
    const int bodyHeight = footerTop - kBodyTop - 60;
    // The rows share the height the window gives them; observations take the last one.
    const int rowStep = (bodyHeight - 60 - kObservationsHeight) / (kBodyRows - 1);

    m_body = FormParts::panel(QStringLiteral("FrmBody"), this);
    place(m_body, 0, kBodyTop, m_setup.widthTwips, bodyHeight);

    // One data row: the caption's object name and text, the field and its width.
    struct Row {
        const char* caption;
        const char* captionText;
        QWidget* field;
        int width;
    };
    m_name = FormParts::field(QStringLiteral("TxtName"), m_body);
    m_type = FormParts::list(QStringLiteral("CbnTypeDocument"), m_body);
    m_document = FormParts::field(QStringLiteral("TxtDocument"), m_body);
    m_phone = FormParts::field(QStringLiteral("TxtPhone"), m_body);
    m_address = FormParts::field(QStringLiteral("TxtAddress"), m_body);
    m_email = FormParts::field(QStringLiteral("TxtEmail"), m_body);
    // Observations is a multi-line editor built by hand, so it borrows the name field's font and
    // palette to look alike; Tab moves focus on instead of typing a tab character.
    m_observations = new QPlainTextEdit(m_body);
    m_observations->setObjectName(QStringLiteral("TxtObservations"));
    m_observations->setFont(m_name->font());
    m_observations->setPalette(m_name->palette());
    m_observations->setTabChangesFocus(true);

    const Row rows[] = {
        {"LblName", "Nombre", m_name, kWideField},
        {"LblTypeDocument", "Tipo De Documento", m_type, kTypeWidth},
        {"LblDocument", "N° Documento", m_document, kShortField},
        {"LblPhone", "Telefono", m_phone, kShortField},
        {"LblAddress", "Direccion", m_address, kWideField},
        {"LblEmail", "Correo Electronico", m_email, kWideField},
        {"LblObservations", "Observacion", m_observations, kWideField},
    };
    int top = 60;
    for (const Row& row : rows) {
        // Found by pointer, so only the observations row gets the taller height.
        const bool last = row.field == m_observations;
        // Caption texts go through fromUtf8 because some, such as "N° Documento", are not plain
        // ASCII.
        place(FormParts::fieldCaption(QString::fromLatin1(row.caption),
                                      QString::fromUtf8(row.captionText), m_body),
              kCaptionLeft, top, kCaptionWidth, kFieldHeight);
        place(row.field, kFieldLeft, top, row.width, last ? kObservationsHeight : kFieldHeight);
        top += rowStep;
    }

    // Marks run from kMarkLeft to 120 twips before the screen's right edge.
    const int markWidth = m_setup.widthTwips - kMargin - kMarkLeft;
    // Each mark shares the top of its field's row: name row 0, document row 2, phone row 3, e-mail
    // row 5. The type row has none; a missing type lights the document mark.
    m_nameMark = mark(QStringLiteral("LblhelpName"), m_body, HelpLabels::kRequired);
    place(m_nameMark, kMarkLeft, 60, markWidth, kFieldHeight);
    m_documentMark = mark(QStringLiteral("LblhelpDoc"), m_body, HelpLabels::kRequired);
    place(m_documentMark, kMarkLeft, 60 + 2 * rowStep, markWidth, kFieldHeight);
    m_phoneMark = mark(QStringLiteral("LlbhelpPhone"), m_body, HelpLabels::kRequired);
    place(m_phoneMark, kMarkLeft, 60 + 3 * rowStep, markWidth, kFieldHeight);
    m_emailMark = mark(QStringLiteral("LblhelpEmail"), m_body, HelpLabels::kEmailFormat);
    // The e-mail mark spans its own row and the observations row below, so a longer format text
    // has room.
    place(m_emailMark, kMarkLeft, 60 + 5 * rowStep, markWidth, rowStep + kObservationsHeight);
    m_emailMark->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (QWidget* field : std::initializer_list<QWidget*>{m_name, m_document, m_phone, m_address,
                                                          m_email, m_observations})
        FormParts::greyWhenBlocked(field);

    Fields::keepNumeric(m_document); // TxtDocument_Change
    Fields::limitText(m_name, TextLimits::kLine);
    // Document and phone take the shorter code limit; name, address and e-mail a line,
    // observations a note.
    Fields::limitText(m_document, TextLimits::kCode);
    Fields::limitText(m_phone, TextLimits::kCode);
    Fields::limitText(m_address, TextLimits::kLine);
    Fields::limitText(m_email, TextLimits::kLine);
    Fields::limitText(m_observations, TextLimits::kNote);
}

void PartyScreen::buildFooter() {
    const int footerTop = m_setup.loadHeightTwips - kFooterHeight - 200;
    m_status = HelpLabels::makeMessageStrip(this);
    place(m_status, kMargin, footerTop, kStripWidth, kFooterHeight);

    // Centres the 600-twip buttons in the 900-twip band: (900 − 495 − 105) / 2 = 150 below
    // footerTop.
    const int buttonTop = footerTop + (kFooterHeight - kButtonHeight - 105) / 2;
    // Created with no caption: the opener sets BtnCreate's caption, which names the mode.
    m_action = FormParts::button(QStringLiteral("BtnCreate"), QString(), this, true);
    place(m_action, kActionLeft, buttonTop, kActionWidth, kButtonHeight + 105);
    m_exit = FormParts::button(QStringLiteral("BtnExit"), QStringLiteral("SALIR"), this);
    place(m_exit, kActionLeft + kActionWidth + 150, buttonTop, kExitWidth, kButtonHeight + 105);
    connect(m_action, &QPushButton::clicked, this, &PartyScreen::BtnCreate_Click);
    connect(m_exit, &QPushButton::clicked, this, &PartyScreen::BtnExit_Click);

    m_grid = new FlexGrid(this);
    m_grid->setObjectName(QStringLiteral("GridList"));
    m_grid->setTextColumns({0, 3, 4, 5}); // name, address, e-mail, observations
    // The grid starts 60 twips above the load height, so it lies outside the screen until
    // InsertGrid raises the height to gridHeightTwips.
    const int gridTop = m_setup.loadHeightTwips - 60;
    place(m_grid, kMargin, gridTop, m_setup.widthTwips - 2 * kMargin,
          m_setup.gridHeightTwips - gridTop - kMargin);
}

void PartyScreen::Form_Load() {
    // The marks, the choose mark and the message strip start hidden; validation and showStatus
    // show them when needed.
    for (QLabel* hidden :
         {m_nameMark, m_documentMark, m_phoneMark, m_emailMark, m_chooseMark, m_status})
        hidden->hide();
    setScreenHeight(this, m_setup.loadHeightTwips);

    // Document types come from TC_Document, so in create mode only a type in this list passes
    // ValidateCampos.
    fillFromTable(m_type, QStringLiteral("TC_Document"), QStringLiteral("Charge"));
    FormParts::choose(m_type);

    // Six headers go in row 0, the first from the setup; their order matches the cells InsertGrid
    // writes.
    m_grid->setCols(m_grid->Cols() + 4);
    const QString headers[] = {m_setup.gridFirstHeader,    QStringLiteral("N° Documento"),
                               QStringLiteral("Telefono"), QStringLiteral("Dirección"),
                               QStringLiteral("Correo"),   QStringLiteral("Observaciones")};
    for (int col = 0; col < 6; ++col)
        m_grid->setTextMatrix(0, col, headers[col]);
    fitColumns(*m_grid);
    // The grid stays hidden until the first successful create.
    m_grid->hide();
    // The empty loaded state is what UnsavedWork remembers as saved.
    m_unsaved->remember();
}

void PartyScreen::Opdoc_Click() {
    loadSearchList(false);
}

void PartyScreen::OpName_Click() {
    loadSearchList(true);
}

void PartyScreen::loadSearchList(bool byName) {
    // A new list (a new search mode, or the screen switched to another mode) forgets the
    // record loaded before: modify and delete act only on what a BUSCAR of this list loaded.
    m_loadedId = 0;
    G_IdDocument.clear();
    m_search->clear();
    m_search->setEditText(FormParts::kChoose);
    // The box widens for names, and the button follows at the box's right end plus kMargin.
    const int width = byName ? kSearchByName : kSearchByDocument;
    place(m_search, kSearchLeft, 190, width, kFieldHeight + 45);
    place(m_searchButton, kSearchLeft + width + kMargin, 170, kSearchButtonWidth, kButtonHeight);

    // The search box is filled from the setup's table with the name or the document query.
    fillOnDemand(m_search, m_setup.table,
                 byName ? QStringLiteral("Add_Name") : QStringLiteral("Add_Doc"));
    FormParts::choose(m_search);
}

void PartyScreen::BtnSearch_Click() {
    // The mode text picks which column both search and Recover_Id compare: the name when the name
    // option is checked, the document otherwise.
    const QString mode = m_byName->isChecked() ? QStringLiteral("Name") : QStringLiteral("Doc");
    // The data panel is shown here because the opener may have hidden it.
    m_body->show();
    // ValidateCampos(0) checks only that a search value was chosen, and in create mode not even
    // that.
    if (ValidateCampos(0) == 1) {
        showStatus(m_setup.searchNotChosen, false);
        return;
    }
    const QString sought = m_search->currentText();
    const std::optional<RecordArray> found = m_setup.search(mode, sought);
    // A failed or empty search leaves the fields, G_IdDocument and m_loadedId as they were.
    if (!found || found->isEmpty())
        return;

    // Only row 0 is used, read by column: 0 name, 2 document, 3 address, 4 phone, 5 e-mail, 6
    // observations.
    m_name->setText(found->text(0, 0));
    m_document->setText(found->text(2, 0));
    m_address->setText(found->text(3, 0));
    m_phone->setText(found->text(4, 0));
    m_email->setText(found->text(5, 0));
    m_observations->setPlainText(found->text(6, 0));
    // Column 7 is the stored document type's Id, kept so Update writes it back unchanged.
    G_IdDocument = found->text(7, 0);
    // Modify and delete act on this record, whatever the search box says by then. The lookup
    // takes the first record with that value, the same one the search delivered first.
    m_loadedId = C_General_Procedures().Recover_Id(mode, m_setup.table, sought);

    // The type list is matched by the type name in column 1; a name not in the list leaves the
    // current choice.
    const int type = m_type->findText(found->text(1, 0));
    if (type >= 0)
        m_type->setCurrentIndex(type);

    // In delete mode the loaded record is shown read-only.
    if (m_mode == Action::Delete)
        block();
    m_unsaved->remember();
}

namespace {
// Indexed by int(Action): None maps to an empty name, the others to the Mode values the opener
// writes.
const QString kModeNames[] = {QString(), QStringLiteral("create"), QStringLiteral("modify"),
                              QStringLiteral("delete")};
} // namespace

QString PartyScreen::modeName() const {
    return kModeNames[int(m_mode)];
}

void PartyScreen::setMode(const QString& name) {
    m_mode = Action::None;
    // Starts at 1, so no name can select None's entry; a name that matches nothing leaves the mode
    // None.
    for (int i = 1; i < 4; ++i) {
        if (kModeNames[i] == name)
            m_mode = Action(i);
    }
}

// Returns 1 when something is missing, 0 otherwise. With verificar other than 1 only the search
// choice is checked, as BUSCAR uses it; with 1 the fields are checked too and each mark is shown
// or hidden.
int PartyScreen::ValidateCampos(int verificar) {
    // Every mode but create needs a value chosen in the search box.
    if (m_mode != Action::Create && m_search->currentText() == FormParts::kChoose) {
        m_chooseMark->show();
        return 1;
    }
    m_chooseMark->hide();
    if (verificar != 1)
        return 0;

    const bool nameMissing = m_name->text().isEmpty();
    // A type typed in that is none of the list's would store a record that no search finds.
    // Only the create stores the type.
    const bool typeMissing =
        m_type->currentText() == FormParts::kChoose ||
        (m_mode == Action::Create && m_type->findText(m_type->currentText()) < 0);
    // A missing type counts as a missing document. Example: a create with "XYZ" typed as type, not
    // in the list: findText returns −1, so typeMissing and documentMissing are true and the
    // document mark shows.
    const bool documentMissing = typeMissing || m_document->text().isEmpty();
    const bool phoneMissing = m_phone->text().isEmpty();
    m_nameMark->setVisible(nameMissing);
    m_documentMark->setVisible(documentMissing);
    m_phoneMark->setVisible(phoneMissing);
    const bool missing = nameMissing || documentMissing || phoneMissing;

    // The e-mail is optional and checked only in create and modify; an empty one, or any delete,
    // skips Validate_Emails.
    if (m_mode == Action::Delete || m_email->text().isEmpty())
        return missing ? 1 : 0;
    const bool emailRefused = Fields::Validate_Emails(m_email->text()) == 1;
    m_emailMark->setVisible(emailRefused);
    return missing || emailRefused ? 1 : 0;
}

// Runs on the action button: validation first, then the mode decides; with mode None nothing
// happens after validation.
void PartyScreen::BtnCreate_Click() {
    if (ValidateCampos(1) == 1) {
        showStatus(m_setup.missingFields, false);
        return;
    }
    if (m_mode == Action::Create) {
        // The document is upper-cased as add stores it, so the lookup compares the stored form.
        if (m_setup.documentTaken(m_document->text().toUpper())) {
            const QString text = m_setup.duplicatePrefix + m_name->text() + kDuplicateSuffix;
            Messages::show(text, Messages::Icon::Information, Messages::Buttons::Ok,
                           QStringLiteral("Información!"));
            showStatus(text, false);
            return;
        }
        Insert();
    } else if (m_mode == Action::Modify || m_mode == Action::Delete) {
        // Nothing is loaded (the box was typed into without "BUSCAR", or the last action
        // cleared the screen): there is no record to act on.
        if (m_loadedId == 0) {
            m_chooseMark->show();
            showStatus(m_setup.missingFields, false);
            return;
        }
        if (m_mode == Action::Modify)
            Update();
        else
            Delete();
    }
}

// Every text is upper-cased for storage; IdDocument stays 0 here for Insert and Update to set.
PartyRecords::Fields PartyScreen::typedFields() const {
    PartyRecords::Fields fields;
    fields.Name = m_name->text().toUpper();
    fields.Documents = m_document->text().toUpper();
    fields.StreetAddress = m_address->text().toUpper();
    fields.Phone = m_phone->text().toUpper();
    fields.Email = m_email->text().toUpper();
    fields.Observations = m_observations->toPlainText().toUpper();
    fields.Id_User = loggedUserId(this);
    return fields;
}

void PartyScreen::Insert() {
    PartyRecords::Fields fields = typedFields();
    // The type is stored as its position in the list, e.g. 2 for the third entry; in create mode
    // ValidateCampos has made sure the text is one of the list's.
    fields.IdDocument = m_type->findText(m_type->currentText());
    if (m_setup.add(fields) == Db::kOk) {
        showStatus(m_setup.created, true);
        InsertGrid();
    } else {
        showStatus(kNotCreated, false);
    }
}

// Runs after a successful create and before clear(), since it copies the cells from the fields.
void PartyScreen::InsertGrid() {
    setScreenHeight(this, m_setup.gridHeightTwips);
    m_grid->show();

    // Row 0 holds the headers, so the current row count is the new row's index: with 3 rows the
    // record lands in row 3.
    const int row = m_grid->Rows();
    m_grid->setRows(row + 1);
    // Column order follows the headers Form_Load wrote, with phone before address.
    const QString cells[] = {m_name->text(),    m_document->text(), m_phone->text(),
                             m_address->text(), m_email->text(),    m_observations->toPlainText()};
    for (int col = 0; col < 6; ++col)
        m_grid->setTextMatrix(row, col, cells[col].toUpper());
    fitColumns(*m_grid);
    m_grid->setColAlignment(1, Qt::AlignCenter);
    m_grid->setColAlignment(2, Qt::AlignCenter);
    GridPaint::pvSetColors(*m_grid, GridPaint::kBandEven, GridPaint::kBandOdd);
    m_grid->scrollToBottom();
    // Clearing comes last, once the cells have been copied.
    clear();
}

void PartyScreen::Update() {
    PartyRecords::Fields fields = typedFields();
    fields.IdDocument = G_IdDocument.toLongLong(); // the stored type stays
    // m_loadedId picks the row to change; BtnCreate_Click has already refused a zero one.
    if (m_setup.update(m_loadedId, fields) == Db::kOk) {
        showStatus(m_setup.modified, true);
        clear();
    } else {
        showStatus(kNotModified, false);
    }
}

void PartyScreen::Delete() {
    // Any result but Db::kOk shows kNotDeleted and leaves the record loaded.
    if (m_setup.remove(m_loadedId) == Db::kOk) {
        showStatus(m_setup.deleted, true);
        clear();
    } else {
        showStatus(kNotDeleted, false);
    }
}

// Resets the data fields and both lists; zeroing m_loadedId means the next modify or delete needs
// a new BUSCAR.
void PartyScreen::clear() {
    for (QLineEdit* field : {m_name, m_document, m_address, m_phone, m_email})
        field->clear();
    m_observations->clear();
    FormParts::choose(m_search);
    FormParts::choose(m_type);
    m_loadedId = 0;
    m_unsaved->remember();
}

void PartyScreen::block() {
    // Disables every data field and the type list.
    for (QWidget* field : std::initializer_list<QWidget*>{m_name, m_document, m_address, m_phone,
                                                          m_email, m_observations, m_type})
        field->setEnabled(false);
}

void PartyScreen::BtnExit_Click() {
    closeScreen(this);
}

void PartyScreen::showStatus(const QString& text, bool success) {
    // The strip is styled as success or refusal before it is shown.
    if (success)
        HelpLabels::showSuccess(m_status, text);
    else
        HelpLabels::showRefusal(m_status, text);
    m_status->show();
}

void PartyScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The background picture is reapplied after each resize, once the base class has handled it.
    Pictures::applyBackground(this);
}
