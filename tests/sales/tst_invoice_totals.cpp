/*
 * Checks the program's invoice arithmetic against an integer-only reference. It covers totals of a
 * one-line draft (`InvoiceDraft::totals`), `InvoiceMath::compute` with hand-worked expectations,
 * `InvoiceMath::lineTotal`, and how a draft keeps deleted lines out of its totals, saved lines,
 * header and balance. Billing values are always built from strings through `Amounts::decimal`, the
 * same way the billing screen stores them. The reference works from each value's exact fraction
 * instead. All six amounts are compared together as one vector in a fixed order (labour, profit,
 * subtotal, IVA, total, deposit), and `neto` is checked on its own. An empty expected vector
 * stands for totals that are refused because they pass `Amounts::kLimit`.
 */
#include "InvoiceDraft.h"

#include <QtTest>

// The totals of a quotation or invoice against an exact reference: every factor and every
// percentage is an integer numerator over an integer denominator, every rounding is done on
// integers. No floating point anywhere in the reference.
namespace {

// One billing value in two forms. `stored` goes through `Amounts::decimal` for the program, and
// `numerator`/`denominator` feed the reference, so the two must name the same number or the
// comparison proves nothing.
struct Fraction {
    const char* stored; // as the billing values screen stores it
    qint64 numerator;
    qint64 denominator;
};

// n / d for n >= 0 and d > 0, the exact quotient rounded half to even.
qint64 halfEven(qint64 n, qint64 d) {
    // Rounding is decided on the remainder alone, with no fractions. Example for 31.5, which is
    // halfEven(315, 10): q = 31 and r = 5, so 2r equals d and q is odd, which gives 32. For 60.5,
    // which is halfEven(605, 10), q = 60 is even and stays 60.
    qint64 q = n / d;
    const qint64 r = n % d;
    if (2 * r > d || (2 * r == d && q % 2 == 1))
        ++q;
    return q;
}

// labour, profit, subtotal, IVA, total, suggested deposit
QVector<qint64> reference(qint64 neto, const Fraction& labour, const Fraction& profit,
                          const Fraction& iva, bool requiresIva) {
    // Worked example with neto 333, labour 3/10 and profit 25/100. Labour is halfEven(999, 10),
    // which is 99 rem 9 and rounds up to 100. Profit is halfEven(8325, 100), which is 83 rem 25
    // and stays 83. The subtotal is 516.
    const qint64 l = halfEven(neto * labour.numerator, labour.denominator);
    const qint64 p = halfEven(neto * profit.numerator, profit.denominator);
    const qint64 subtotal = neto + l + p;
    // The IVA fraction is a percentage, so its denominator is multiplied by 100. For 516 at 16/1
    // this is halfEven(8256, 100), which is 82 rem 56 and rounds up to 83, giving a total of 599.
    const qint64 tax = requiresIva ? halfEven(subtotal * iva.numerator, iva.denominator * 100) : 0;
    const qint64 total = subtotal + tax;
    // The suggested deposit is half the total, rounded half to even. For 599: q = 299 and r = 1,
    // 2r equals 2 and q is odd, so it becomes 300.
    return {l, p, subtotal, tax, total, halfEven(total, 2)};
}

// Puts the program's fields in the reference's order. `winner` is compared in the profit position,
// and `neto` is left out because the caller checks it separately.
QVector<qint64> amounts(const InvoiceTotals& t) {
    return {t.labor, t.winner, t.subtotal, t.iva, t.total, t.suggestedDeposit};
}

// Arguments come IVA first, then labour, then profit, and go into `BillingValues` in that order.
// Each string is expected to parse, since `.value()` is taken without a check.
BillingValues values(const QString& iva, const QString& labour, const QString& profit) {
    return {Amounts::decimal(iva).value(), Amounts::decimal(labour).value(),
            Amounts::decimal(profit).value()};
}

// A draft of one line of `neto`, priced as the screen prices it.
InvoiceDraft draftOf(qint64 neto, const BillingValues& billing, bool requiresIva) {
    InvoiceDraft draft;
    draft.kind = QStringLiteral("Factura");
    // Line fields are description, measure, unit price, quantity and total. With quantity 1, both
    // price and total are `neto`, so the draft's materials equal `neto`.
    draft.lines.append({QStringLiteral("LAMINA"), QStringLiteral("9 MM"), neto, 1, neto});
    draft.values = billing;
    draft.requiresIva = requiresIva;
    return draft;
}

} // namespace

class TestInvoiceTotals : public QObject {
    Q_OBJECT
private slots:
    void everyMaterialsValueAgainstTheExactReference();
    void namedCases_data();
    void namedCases();
    void lineTotals_data();
    void lineTotals();
    void totalsComeFromTheLiveLines();
    void balanceIsNeverNegative();
};

// Every materials value from 1 to 200,000 with each labour and profit factor, IVA 16 and 19,
// with and without IVA: the program's totals are the exact reference's, every one.
void TestInvoiceTotals::everyMaterialsValueAgainstTheExactReference() {
    // There are 5 factors, giving 25 labour/profit pairs. Together with 2 IVA rates, 2 IVA choices
    // and 200,000 materials values, that makes the 20,000,000 comparisons counted at the end.
    const Fraction factors[] = {
        {"0.35", 35, 100}, {"0.55", 55, 100}, {"0.7", 7, 10}, {"0.3", 3, 10}, {"0.25", 25, 100}};
    const Fraction percentages[] = {{"16", 16, 1}, {"19", 19, 1}};
    qint64 compared = 0;
    for (const Fraction& labour : factors) {
        for (const Fraction& profit : factors) {
            for (const Fraction& iva : percentages) {
                const BillingValues billing =
                    values(QString::fromLatin1(iva.stored), QString::fromLatin1(labour.stored),
                           QString::fromLatin1(profit.stored));
                for (const bool requiresIva : {true, false}) {
                    // One draft per combination is reused. Only its single line's price and total
                    // are rewritten for each `neto`, so every call to `totals()` must work from
                    // the line's current values.
                    InvoiceDraft draft = draftOf(1, billing, requiresIva);
                    for (qint64 neto = 1; neto <= 200'000; ++neto) {
                        draft.lines[0].unitPrice = neto;
                        draft.lines[0].total = neto;
                        const std::optional<InvoiceTotals> totals = draft.totals();
                        const QVector<qint64> expected =
                            reference(neto, labour, profit, iva, requiresIva);
                        // A missing result, a different `neto` or any amount that differs stops
                        // the test at once. The message holds the inputs that reproduce the case.
                        if (!totals || totals->neto != neto || amounts(*totals) != expected) {
                            QFAIL(qPrintable(
                                QStringLiteral("materials %1, labour %2, profit "
                                               "%3, IVA %4 %5")
                                    .arg(neto)
                                    .arg(QLatin1String(labour.stored), QLatin1String(profit.stored),
                                         QLatin1String(iva.stored), requiresIva ? "SI" : "NO")));
                        }
                        ++compared;
                    }
                }
            }
        }
    }
    // Confirms the nested loops ran in full: 5 × 5 × 2 × 2 × 200,000 = 20,000,000 cases compared.
    QCOMPARE(compared, qint64(5 * 5 * 2 * 2 * 200'000));
}

void TestInvoiceTotals::namedCases_data() {
    QTest::addColumn<qint64>("neto");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("labour");
    QTest::addColumn<QString>("profit");
    QTest::addColumn<bool>("requiresIva");
    // labour, profit, subtotal, IVA, total, suggested deposit; empty: past the limit.
    QTest::addColumn<QVector<qint64>>("expected");
    using A = QVector<qint64>;
    // A factor without an exact binary form lands on the half exactly.
    QTest::newRow("90 x 0.35 = 31.5 -> 32") << qint64(90) << "16"
                                            << "0.35"
                                            << "0" << false << A{32, 0, 122, 0, 122, 61};
    // 110 × 0.55 = 60.5, and 60 is even, so it stays 60. Subtotal 170 gives a deposit of 85.
    QTest::newRow("110 x 0.55 = 60.5 -> 60") << qint64(110) << "16"
                                             << "0.55"
                                             << "0" << false << A{60, 0, 170, 0, 170, 85};
    // Profit is 45 × 7/10 = 31.5, rounded to the even 32, so the subtotal is 77. The deposit is
    // 38.5, which goes to the even 38.
    QTest::newRow("45 x 0.7 = 31.5 -> 32") << qint64(45) << "16"
                                           << "0"
                                           << "0.7" << false << A{0, 32, 77, 0, 77, 38};
    QTest::newRow("worked example") << qint64(333) << "16"
                                    << "0.3"
                                    << "0.25" << true << A{100, 83, 516, 83, 599, 300};
    // 1250 × 19 / 100 = 237.5, and 237 is odd, so it becomes 238. The total is 1488 and the
    // deposit 744.
    QTest::newRow("IVA 19 % of 1250 = 237.5 -> 238")
        << qint64(1250) << "19"
        << "0"
        << "0" << true << A{0, 0, 1250, 238, 1488, 744};
    // A fractional rate: 19.5 % of 1000 is exactly 195. The total is 1195, and the deposit 597.5
    // rounds to the even 598.
    QTest::newRow("IVA of 19.5 %") << qint64(1000) << "19.5"
                                   << "0"
                                   << "0" << true << A{0, 0, 1000, 195, 1195, 598};
    QTest::newRow("odd total 1001 suggests 500") << qint64(1001) << "16"
                                                 << "0"
                                                 << "0" << false << A{0, 0, 1001, 0, 1001, 500};
    QTest::newRow("odd total 1003 suggests 502") << qint64(1003) << "16"
                                                 << "0"
                                                 << "0" << false << A{0, 0, 1003, 0, 1003, 502};
    // Factors with four decimals: 10000 × 0.3333 = 3333 and 10000 × 0.0001 = 1, so the subtotal is
    // 13334 and the deposit 6667.
    QTest::newRow("four decimals") << qint64(10000) << "16"
                                   << "0.3333"
                                   << "0.0001" << false << A{3333, 1, 13334, 0, 13334, 6667};
    // `kLimit` itself is accepted. The lineTotal cases show it is 3 × 333,333,333,333 =
    // 999,999,999,999, so half of it, 499,999,999,999.5, rounds to the even 500,000,000,000.
    QTest::newRow("a total at the limit")
        << Amounts::kLimit << "19"
        << "0"
        << "0" << false << A{0, 0, Amounts::kLimit, 0, Amounts::kLimit, 500'000'000'000};
    // Labour of about 100,000,000 on top of `kLimit` pushes the subtotal past the limit, so no
    // totals are given.
    QTest::newRow("labour just past the limit") << Amounts::kLimit << "19"
                                                << "0.0001"
                                                << "0" << false << A{};
    // IVA is 159,663,865,546.26, which rounds to 546, and the total becomes exactly
    // 1,000,000,000,000, one past the limit. One unit less of materials (the next row) totals
    // 999,999,999,999.
    QTest::newRow("IVA just past the limit") << qint64(840'336'134'454) << "19"
                                             << "0"
                                             << "0" << true << A{};
    QTest::newRow("IVA up to the limit")
        << qint64(840'336'134'453) << "19"
        << "0"
        << "0" << true
        << A{0, 0, 840'336'134'453, 159'663'865'546, 999'999'999'999, 500'000'000'000};
    // Materials already past the limit are refused, even with every factor and the IVA at zero.
    QTest::newRow("materials past the limit") << Amounts::kLimit + 1 << "0"
                                              << "0"
                                              << "0" << false << A{};
}

void TestInvoiceTotals::namedCases() {
    QFETCH(qint64, neto);
    QFETCH(QString, iva);
    QFETCH(QString, labour);
    QFETCH(QString, profit);
    QFETCH(bool, requiresIva);
    QFETCH(QVector<qint64>, expected);
    const std::optional<InvoiceTotals> totals =
        InvoiceMath::compute(neto, values(iva, labour, profit), requiresIva);
    // An empty expected vector means `compute` must return nothing. Otherwise all six amounts must
    // match.
    QCOMPARE(totals.has_value(), !expected.isEmpty());
    if (totals)
        QCOMPARE(amounts(*totals), expected);
}

void TestInvoiceTotals::lineTotals_data() {
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<qint64>("price");
    QTest::addColumn<std::optional<qint64>>("total");
    // 3 × 98,000 = 294,000.
    QTest::newRow("3 x 98.000") << qint64(3) << qint64(98000) << std::optional<qint64>(294000);
    QTest::newRow("at the limit") << qint64(3) << qint64(333'333'333'333)
                                  << std::optional<qint64>(Amounts::kLimit);
    // 2 × 500,000,000,000 = 1,000,000,000,000, one past `kLimit`.
    QTest::newRow("one past the limit")
        << qint64(2) << qint64(500'000'000'000) << std::optional<qint64>();
    // The product is 10^20, which does not fit in a `qint64` (about 9.22 × 10^18). The result must
    // be refused, not wrapped.
    QTest::newRow("past 64 bits") << qint64(10'000'000'000) << qint64(10'000'000'000)
                                  << std::optional<qint64>();
    // A negative quantity is refused, even though the product would be small.
    QTest::newRow("negative") << qint64(-1) << qint64(5) << std::optional<qint64>();
}

void TestInvoiceTotals::lineTotals() {
    QFETCH(qint64, quantity);
    QFETCH(qint64, price);
    QFETCH(std::optional<qint64>, total);
    QCOMPARE(InvoiceMath::lineTotal(quantity, price), total);
}

// Adding and deleting lines never leaves a trace in the totals: they are the live lines'.
void TestInvoiceTotals::totalsComeFromTheLiveLines() {
    const BillingValues billing =
        values(QStringLiteral("19"), QStringLiteral("0.35"), QStringLiteral("0.55"));
    // Materials are 90 + 3 × 45 + 2 × 110 = 445. Marking the 135 line deleted leaves 310 over 2
    // live lines.
    InvoiceDraft draft = draftOf(90, billing, true);
    draft.lines.append({QStringLiteral("MANIJA"), QStringLiteral("96 MM"), 45, 3, 135});
    draft.lines.append({QStringLiteral("TORNILLO"), QStringLiteral("1 PULGADA"), 110, 2, 220});
    QCOMPARE(draft.materials(), std::optional<qint64>(445));
    draft.lines[1].deleted = true;
    QCOMPARE(draft.liveLines(), 2);
    QCOMPARE(draft.materials(), std::optional<qint64>(310));
    const std::optional<InvoiceTotals> totals = draft.totals();
    QVERIFY(totals);
    // The draft's totals must equal those of `compute` on the live materials alone.
    QCOMPARE(amounts(*totals), amounts(*InvoiceMath::compute(310, billing, true)));
    // The same lines entered afresh give the same totals.
    InvoiceDraft again = draftOf(90, billing, true);
    // Rebuilding with only the 90 and 220 lines, and no deleted line ever present, must give
    // identical totals.
    again.lines.append(draft.lines[2]);
    QCOMPARE(amounts(*again.totals()), amounts(*totals));

    // Only live lines are stored.
    const QVector<C_Project::Line> stored = InvoiceSave::lines(draft);
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored[1].VR_Total, 220);
    QCOMPARE(InvoiceSave::header(draft, 1).VR_Total, totals->total);

    // Lines within the limit that sum past it give no totals.
    InvoiceDraft large = draftOf(Amounts::kLimit, billing, false);
    large.lines.append({QStringLiteral("X"), QStringLiteral("Y"), 1, 1, 1});
    QCOMPARE(large.materials(), std::optional<qint64>());
    QVERIFY(!large.totals());
}

void TestInvoiceTotals::balanceIsNeverNegative() {
    // With zero labour, zero profit and no IVA, the total is 599. The balance is total minus
    // deposit: 599 gives 0 and 300 gives 299, which the saved header also holds. A deposit of 600
    // would be negative, so no balance is given.
    InvoiceDraft draft =
        draftOf(599, values(QStringLiteral("16"), QStringLiteral("0"), QStringLiteral("0")), false);
    draft.deposit = 599;
    QCOMPARE(draft.balance(), std::optional<qint64>(0));
    draft.deposit = 300;
    QCOMPARE(draft.balance(), std::optional<qint64>(299));
    QCOMPARE(InvoiceSave::header(draft, 1).VR_Saldo, 299);
    draft.deposit = 600;
    QCOMPARE(draft.balance(), std::optional<qint64>());
}

// Runs without an application object, because nothing here needs one.
QTEST_APPLESS_MAIN(TestInvoiceTotals)
#include "tst_invoice_totals.moc"
