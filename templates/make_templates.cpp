// Writes the document templates (Factura.xlsx, C_Cobro.xlsx, Cotizacion.xlsx, Recibo.xlsx) into the
// folder given on the command line. Each has one sheet, "Hoja1", laid out for printing on A4; the
// program fills the empty framed cells and leaves everything else as it is here. The workshop's
// own details are plain texts the workshop can change in any spreadsheet application.
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

namespace {

// These texts fill the heading rows of every template; the collection account's creditor line
// below is a separate literal.
const char* const kWorkshop = "CARPINTERÍA TARVELO";
const char* const kNit = "NIT 000.000.000-0 · Responsable de IVA";
const char* const kAddress = "Calle 00 # 00-00 · Bogotá D.C.";
const char* const kContact = "Tel. 000 000 0000 · carpinteria@correo.com";
// Excel number format with a dollar sign, thousands separators and no decimals: 1234567 shows as
// "$ 1,234,567".
const char* const kMoney = "$ #,##0";
// Day first, then month, then a four-digit year.
const char* const kDate = "dd/mm/yyyy";

// The formats one workbook uses.
struct Formats {
    // Each pointer is borrowed: libxlsxwriter owns every format it adds to a workbook and frees
    // them in workbook_close, so a Formats must not be used after its book is closed.
    lxw_format* name;
    lxw_format* detail;
    lxw_format* title;
    lxw_format* label;
    lxw_format* labelLeft;
    lxw_format* heading;
    lxw_format* value;
    lxw_format* valueBold;
    lxw_format* number;
    lxw_format* digits;
    lxw_format* date;
    lxw_format* money;
    lxw_format* moneyBold;
    lxw_format* block;
    lxw_format* note;
    lxw_format* signature;
    lxw_format* documentNumber;
    lxw_format* phoneNumber;

    // Every format starts from make(); the ones for cells the program fills start from framed(),
    // so all of them share one font and one box style.
    explicit Formats(lxw_workbook* book) {
        name = make(book);
        format_set_bold(name);
        format_set_font_size(name, 16);
        // The colour is given as 0xRRGGBB, as libxlsxwriter expects.
        format_set_font_color(name, 0x5B3A1E);

        detail = make(book);
        format_set_font_size(detail, 9);

        title = make(book);
        format_set_bold(title);
        format_set_font_size(title, 14);
        format_set_align(title, LXW_ALIGN_CENTER);
        // Horizontal and vertical alignment are separate settings in libxlsxwriter, so the second
        // call adds vertical centring and keeps the horizontal one.
        format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
        format_set_top(title, LXW_BORDER_MEDIUM);
        format_set_bottom(title, LXW_BORDER_MEDIUM);

        label = make(book);
        format_set_bold(label);
        format_set_align(label, LXW_ALIGN_RIGHT);

        labelLeft = make(book);
        format_set_bold(labelLeft);

        heading = make(book);
        format_set_bold(heading);
        format_set_align(heading, LXW_ALIGN_CENTER);
        format_set_bg_color(heading, 0xE7DCCB);
        format_set_border(heading, LXW_BORDER_THIN);

        value = framed(book);
        format_set_align(value, LXW_ALIGN_LEFT);

        valueBold = framed(book);
        format_set_bold(valueBold);

        number = framed(book);
        // The "0" format shows a whole number with no decimals, so a quantity of 3 prints as 3,
        // not 3.00.
        format_set_num_format(number, "0");
        format_set_align(number, LXW_ALIGN_CENTER);

        // Long identity and phone numbers show all their digits, never in exponent form.
        digits = framed(book);
        format_set_num_format(digits, "0");
        format_set_align(digits, LXW_ALIGN_LEFT);

        date = framed(book);
        format_set_num_format(date, kDate);
        format_set_align(date, LXW_ALIGN_CENTER);

        money = framed(book);
        format_set_num_format(money, kMoney);

        moneyBold = framed(book);
        format_set_num_format(moneyBold, kMoney);
        format_set_bold(moneyBold);

        block = framed(book);
        format_set_text_wrap(block);
        format_set_align(block, LXW_ALIGN_VERTICAL_TOP);

        note = make(book);
        format_set_text_wrap(note);
        format_set_font_size(note, 9);
        format_set_italic(note);
        format_set_align(note, LXW_ALIGN_VERTICAL_TOP);

        signature = make(book);
        format_set_top(signature, LXW_BORDER_THIN);
        format_set_align(signature, LXW_ALIGN_CENTER);
        format_set_font_size(signature, 9);

        // Identity and phone numbers are stored as numbers when typed as digits; the format
        // puts their label in front whether they are numbers or texts.
        documentNumber = framed(book);
        // The four sections cover positive, negative, zero and text values: 80123456 shows as
        // "C.C. / NIT: 80123456", the text "900.123-4" shows as "C.C. / NIT: 900.123-4", and a
        // zero shows nothing because its section is empty.
        format_set_num_format(documentNumber, "\"C.C. / NIT: \"0;-0;;\"C.C. / NIT: \"@");
        format_set_align(documentNumber, LXW_ALIGN_LEFT);

        phoneNumber = framed(book);
        // Same four-section layout as documentNumber, with the phone label in front.
        format_set_num_format(phoneNumber, "\"Teléfono: \"0;-0;;\"Teléfono: \"@");
        format_set_align(phoneNumber, LXW_ALIGN_LEFT);
    }

    // One base font for every cell, so each template looks the same whatever default font the
    // spreadsheet application has.
    static lxw_format* make(lxw_workbook* book) {
        lxw_format* f = workbook_add_format(book);
        format_set_font_name(f, "Arial");
        format_set_font_size(f, 10);
        return f;
    }

    // A thin box on all four sides plus vertical centring marks each cell the program writes into.
    static lxw_format* framed(lxw_workbook* book) {
        lxw_format* f = make(book);
        format_set_border(f, LXW_BORDER_THIN);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        return f;
    }
};

// What each layout function receives: the workbook, its single sheet, and the formats made for
// that workbook, which live on write()'s stack only while the layout runs.
struct Book {
    lxw_workbook* book;
    lxw_worksheet* sheet;
    Formats* f;
};

// RANGE turns text such as "B1:J1" into row and column numbers. worksheet_merge_range writes the
// text into the first cell and applies the format across the whole range, so borders frame the
// merged block.
void merge(const Book& b, const char* range, const char* text, lxw_format* format) {
    worksheet_merge_range(b.sheet, RANGE(range), text, format);
}

void put(const Book& b, const char* cell, const char* text, lxw_format* format) {
    worksheet_write_string(b.sheet, CELL(cell), text, format);
}

// A blank cell written with a format keeps its border and number format before any value arrives;
// libxlsxwriter skips a blank cell that has no format.
void frame(const Book& b, const char* cell, lxw_format* format) {
    worksheet_write_blank(b.sheet, CELL(cell), format);
}

// Paper, orientation, margins in inches (left, right, top, bottom) and print area. fit_to_pages(1,
// 1) scales the area to one page wide and one page tall.
void setUpPage(const Book& b, const char* printArea) {
    worksheet_set_paper(b.sheet, 9); // A4
    worksheet_set_portrait(b.sheet);
    worksheet_set_margins(b.sheet, 0.5, 0.5, 0.6, 0.6);
    worksheet_fit_to_pages(b.sheet, 1, 1);
    worksheet_print_area(b.sheet, RANGE(printArea));
    worksheet_gridlines(b.sheet, LXW_HIDE_ALL_GRIDLINES);
}

// Name, tax number, address and contact of the workshop, centred over the page.
void centredHeading(const Book& b, const char* lastColumn) {
    const std::string last(lastColumn);
    merge(b, ("A1:" + last + "1").c_str(), kWorkshop, b.f->name);
    merge(b, ("A2:" + last + "2").c_str(), kNit, b.f->detail);
    merge(b, ("A3:" + last + "3").c_str(), kAddress, b.f->detail);
    merge(b, ("A4:" + last + "4").c_str(), kContact, b.f->detail);
    // Rows are zero-based here: row 0 (sheet row 1) gets 22 points for the larger name, and rows 1
    // to 3 get 13 points.
    for (int row = 0; row < 4; ++row)
        worksheet_set_row(b.sheet, row, row == 0 ? 22 : 13, nullptr);
}

// The invoice is fourteen columns wide, with the workshop's details on the left and the title
// block on the right. It does not use centredHeading, so it sets its own first row height.
void invoice(const Book& b) {
    Formats& f = *b.f;
    lxw_worksheet* s = b.sheet;
    // Column A is a narrow left margin; columns B to N carry the content.
    worksheet_set_column(s, COLS("A:A"), 2, nullptr);
    worksheet_set_column(s, COLS("B:B"), 11, nullptr);
    worksheet_set_column(s, COLS("C:F"), 9, nullptr);
    worksheet_set_column(s, COLS("G:G"), 13, nullptr);
    worksheet_set_column(s, COLS("H:I"), 9, nullptr);
    worksheet_set_column(s, COLS("J:K"), 6, nullptr);
    worksheet_set_column(s, COLS("L:L"), 16, nullptr);
    worksheet_set_column(s, COLS("M:M"), 14, nullptr);
    worksheet_set_column(s, COLS("N:N"), 15, nullptr);
    worksheet_set_row(s, 0, 22, nullptr);

    merge(b, "B1:J1", kWorkshop, f.name);
    merge(b, "B2:J2", kNit, f.detail);
    merge(b, "B3:J3", kAddress, f.detail);
    // The contact line stops at column E because G4 holds the "Fecha:" label.
    merge(b, "B4:E4", kContact, f.detail);
    merge(b, "L1:N2", "FACTURA DE VENTA", f.title);

    merge(b, "L3:M3", "Factura No.", f.label);
    frame(b, "N3", f.number);
    put(b, "G4", "Fecha:", f.label);
    // Merging with an empty text is how a multi-cell input box gets framed and given its number
    // format.
    merge(b, "H4:I4", "", f.date);
    put(b, "G5", "Plazo (días):", f.label);
    merge(b, "H5:I5", "", f.number);
    // The formula overwrites the first cell of the merged H5:I5. COUNT counts only numeric cells,
    // and dates are numbers, so the days are computed only when both dates are present. Example:
    // H4 is 1 March and H6 is 16 March, giving 15; with either date missing the cell shows an
    // empty text.
    worksheet_write_formula(s, CELL("H5"), "=IF(COUNT(H4,H6)=2,H6-H4,\"\")", f.number);
    put(b, "G6", "Entrega:", f.label);
    merge(b, "H6:I6", "", f.date);

    put(b, "L5", "Orden de compra:", f.label);
    merge(b, "M5:N5", "", f.value);
    put(b, "L6", "Forma de pago:", f.label);
    merge(b, "M6:N6", "", f.value);

    put(b, "B7", "Cliente:", f.labelLeft);
    merge(b, "C7:J7", "", f.valueBold);
    put(b, "L7", "C.C. / NIT:", f.label);
    // The identity number and the phone both use the digits format, so a long number never shows
    // in exponent form.
    merge(b, "M7:N7", "", f.digits);
    put(b, "B8", "Dirección:", f.labelLeft);
    merge(b, "C8:F8", "", f.value);
    put(b, "G8", "Teléfono:", f.label);
    merge(b, "H8:J8", "", f.digits);
    put(b, "L8", "Ciudad:", f.label);
    merge(b, "M8:N8", "", f.value);

    merge(b, "B10:K10", "DESCRIPCIÓN DEL TRABAJO", f.heading);
    put(b, "L10", "VALOR UNITARIO", f.heading);
    put(b, "M10", "CANTIDAD", f.heading);
    put(b, "N10", "VALOR TOTAL", f.heading);
    // The description is one merged block over sheet rows 11 to 20. The loop frames the same rows
    // in zero-based columns 11, 12 and 13 (L, M and N).
    merge(b, "B11:K20", "", f.block);
    for (int row = 10; row < 20; ++row) {
        worksheet_write_blank(s, row, 11, f.money);
        worksheet_write_blank(s, row, 12, f.number);
        worksheet_write_blank(s, row, 13, f.money);
    }
    // M11 is written after the loop's blank, so the first line's quantity starts at 1.
    worksheet_write_number(s, CELL("M11"), 1, f.number);

    merge(b, "B22:J22", "OBSERVACIONES", f.heading);
    merge(b, "B23:J25",
          "Esta factura de venta se asimila en todos sus efectos a una letra de cambio "
          "(Art. 774 del Código de Comercio). Garantía de un año sobre defectos de fabricación.",
          f.note);
    merge(b, "B26:J28",
          "IVA: se cobra a los clientes que lo requieren, sobre el subtotal. Si la casilla IVA "
          "está vacía, el trabajo no lleva IVA.",
          f.note);

    // The totals sit in column N, with their labels merged over L and M.
    merge(b, "L22:M22", "SUBTOTAL", f.label);
    frame(b, "N22", f.money);
    merge(b, "L24:M24", "IVA", f.label);
    frame(b, "N24", f.money);
    merge(b, "L25:M25", "TOTAL", f.label);
    frame(b, "N25", f.moneyBold);
    merge(b, "L27:M27", "ABONO", f.label);
    frame(b, "N27", f.money);
    merge(b, "L28:M28", "SALDO", f.label);
    frame(b, "N28", f.moneyBold);

    // A signature cell's top border is the line to sign on.
    merge(b, "B32:F32", "Firma y sello del taller", f.signature);
    merge(b, "I32:N32", "Recibí conforme: firma y C.C. del cliente", f.signature);
    // The print area ends one row below the signatures.
    setUpPage(b, "A1:N33");
}

// The head of a one-page numbered form eight columns wide: the workshop's heading, the
// form's title, and the framed cells of its date (B7) and number (H7).
void numberedHead(const Book& b, const char* title, const char* numberLabel) {
    Formats& f = *b.f;
    worksheet_set_column(b.sheet, COLS("A:H"), 11, nullptr);
    centredHeading(b, "H");
    worksheet_set_row(b.sheet, 4, 24, nullptr);
    merge(b, "A5:H5", title, f.title);
    put(b, "A7", "Fecha:", f.labelLeft);
    merge(b, "B7:C7", "", f.date);
    merge(b, "E7:G7", numberLabel, f.label);
    frame(b, "H7", f.valueBold);
}

// The client's identity and phone rows have no label cells; their formats supply the labels.
void collectionAccount(const Book& b) {
    Formats& f = *b.f;
    numberedHead(b, "CUENTA DE COBRO", "Cuenta de cobro No.");

    merge(b, "A9:H9", "CLIENTE", f.heading);
    merge(b, "A10:H10", "", f.valueBold);
    merge(b, "A11:H11", "", f.documentNumber);
    merge(b, "A12:H12", "", f.phoneNumber);

    merge(b, "A14:H14", "DEBE A:", f.heading);
    // A literal text, so a change to kWorkshop or kNit does not reach this line.
    merge(b, "A15:H15", "CARPINTERÍA TARVELO · NIT 000.000.000-0", f.value);

    merge(b, "A18:F18", "LA SUMA DE:", f.label);
    merge(b, "G18:H18", "", f.moneyBold);

    merge(b, "A20:H20", "POR CONCEPTO DE:", f.heading);
    merge(b, "A21:H25", "", f.block);

    merge(b, "A27:H28",
          "Favor consignar en la cuenta de ahorros No. 000-000000-00 del Banco ____________ a "
          "nombre de CARPINTERÍA TARVELO. El valor cobrado incluye el IVA cuando el cliente lo "
          "requiere.",
          f.note);

    merge(b, "A32:D32", "Firma del taller", f.signature);
    merge(b, "F32:H32", "Recibido por el cliente", f.signature);
    setUpPage(b, "A1:H33");
}

void quotation(const Book& b) {
    Formats& f = *b.f;
    lxw_worksheet* s = b.sheet;
    worksheet_set_column(s, COLS("A:H"), 11, nullptr);
    centredHeading(b, "H");
    worksheet_set_row(s, 4, 24, nullptr);
    merge(b, "A5:H5", "COTIZACIÓN", f.title);

    put(b, "A7", "Fecha:", f.labelLeft);
    merge(b, "B7:C7", "", f.date);
    merge(b, "E7:G7", "Cotización No.", f.label);
    frame(b, "H7", f.valueBold);
    put(b, "A8", "Válida hasta:", f.labelLeft);
    merge(b, "B8:C8", "", f.date);
    // The formula replaces the first cell of B8:C8. Example: B7 is 1 March, so B8 shows 16 March;
    // an empty or text date makes ISNUMBER false and leaves the cell empty.
    worksheet_write_formula(s, CELL("B8"), "=IF(ISNUMBER(B7),B7+15,\"\")", f.date);

    merge(b, "A10:H10", "", f.valueBold);
    merge(b, "A11:H11", "Ciudad", f.detail);
    merge(b, "A13:H13",
          "Reciba un cordial saludo. Nos permitimos presentar la siguiente cotización:", f.value);

    merge(b, "A14:H14", "DESCRIPCIÓN DEL TRABAJO", f.heading);
    merge(b, "A15:H21", "", f.block);

    merge(b, "A23:F23", "VALOR TOTAL:", f.label);
    merge(b, "G23:H23", "", f.moneyBold);

    merge(b, "A26:H27", "", f.note);
    merge(b, "A28:H28",
          "Forma de pago: 50% de anticipo al aprobar la cotización y el saldo contra entrega.",
          f.note);

    merge(b, "A30:D30", "Tiempo de fabricación (días):", f.label);
    frame(b, "E30", f.number);

    merge(b, "A33:D33", "Firma y sello del taller", f.signature);
    merge(b, "F33:H33", "Aprobada por el cliente", f.signature);
    setUpPage(b, "A1:H34");
}

// A cash receipt for one payment against an invoice. The program fills the framed cells: the
// receipt's number and date, the client, the invoice, the amount, the method and reference,
// and what the invoice still owes after it.
void receipt(const Book& b) {
    Formats& f = *b.f;
    numberedHead(b, "RECIBO DE CAJA", "Recibo de caja No.");

    merge(b, "A9:H9", "RECIBIMOS DE", f.heading);
    merge(b, "A10:H10", "", f.valueBold);
    merge(b, "A11:H11", "", f.documentNumber);

    merge(b, "A13:F13", "LA SUMA DE:", f.label);
    merge(b, "G13:H13", "", f.moneyBold);
    // The label carries the whole sentence; only the invoice number goes in G14.
    merge(b, "A14:F14", "POR CONCEPTO DE: pago de la factura No.", f.label);
    merge(b, "G14:H14", "", f.number);
    merge(b, "A15:F15", "Valor total de la factura:", f.label);
    merge(b, "G15:H15", "", f.money);
    merge(b, "A16:F16", "Forma de pago:", f.label);
    merge(b, "G16:H16", "", f.value);
    merge(b, "A17:F17", "Referencia:", f.label);
    merge(b, "G17:H17", "", f.value);
    merge(b, "A18:F18", "SALDO PENDIENTE DE LA FACTURA:", f.label);
    merge(b, "G18:H18", "", f.moneyBold);

    merge(b, "A20:H21", "", f.note);

    merge(b, "A25:D25", "Recibido por el taller", f.signature);
    merge(b, "F25:H25", "Entregado por el cliente", f.signature);
    setUpPage(b, "A1:H26");
}

// Returns false when workbook_new cannot create the workbook or workbook_close fails. The file
// itself is written only at close, so any error in writing it shows up there.
bool write(const std::string& path, const char* title, void (*layout)(const Book&)) {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book)
        return false;
    // A fixed creation time keeps the generated files the same from build to build.
    lxw_doc_properties properties{};
    // lxw_doc_properties takes non-const char*, so the texts are copied into std::strings that
    // stay alive until workbook_set_properties has run.
    std::string titleText(title);
    std::string company(kWorkshop);
    properties.title = titleText.data();
    properties.company = company.data();
    properties.created = 1704067200; // 2024-01-01
    workbook_set_properties(book, &properties);
    Formats formats(book);
    // The sheet is named "Hoja1", the one sheet each template holds.
    Book b{book, workbook_add_worksheet(book, "Hoja1"), &formats};
    layout(b);
    return workbook_close(book) == LXW_NO_ERROR;
}

} // namespace

// Exits with 2 on a wrong argument count, 1 if any template fails, and 0 when all four are
// written.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_templates OUTPUT_FOLDER\n");
        return 2;
    }
    // A "/" separator is accepted by the file functions on every platform, so it is simply
    // appended.
    const std::string folder = std::string(argv[1]) + "/";
    // && stops at the first failure, so the templates after it are not written.
    const bool ok = write(folder + "Factura.xlsx", "Factura de venta", invoice) &&
                    write(folder + "C_Cobro.xlsx", "Cuenta de cobro", collectionAccount) &&
                    write(folder + "Cotizacion.xlsx", "Cotización", quotation) &&
                    write(folder + "Recibo.xlsx", "Recibo de caja", receipt);
    if (!ok)
        std::fprintf(stderr, "make_templates: cannot write the templates into %s\n", argv[1]);
    return ok ? 0 : 1;
}
