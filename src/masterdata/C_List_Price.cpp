/*
 * Reads and writes supplier price-list entries in Suppliers_List_Prices, each tying a provider, a
 * material (TC_Inputs) and one of its measures (TC_Measure) to a description and a price. Queries
 * are assembled from shared fragments (column list, joins, filters, ORDER BY Id) with every value
 * bound to a "?" placeholder, and each method runs its query through Db::rowFetch, valueFetch or
 * writeStatement on one of two connection strings, data() or consult(). Each count method reuses
 * the join and filter of a list method so both agree on which entries exist. The two writers
 * refuse work without a user or with a price past the amount limit, and stamp the entry with
 * today's date.
 */
#include "C_List_Price.h"

#include "Amounts.h"
#include "C_Connections.h"
#include "Database.h"
#include "Dates.h"
#include "Session.h"

const QString C_List_Price::kVacio = QStringLiteral("Vacio");

namespace {

const QString kNoEntry = QStringLiteral("El insumo NO existe!!!");
const QString kNoReceipt = QStringLiteral("El recibo ingresado NO existe!!!");

// Eight columns in a fixed order; Charge_List_View_sale and the description mode of
// Charge_List_View append the entry's Id as a ninth.
const QString kEntryColumns =
    QStringLiteral("SELECT Provider.Name, TC_Inputs.Description, TC_Measure.Description, "
                   "Suppliers_List_Prices.Description, Suppliers_List_Prices.Price, "
                   "Suppliers_List_Prices.Id_Provider, Suppliers_List_Prices.Id_TC_Inputs, "
                   "Suppliers_List_Prices.Id_TC_Measure");

// An entry with its provider, material and measure; entries missing any of them are left out.
const QString kEntryJoin = QStringLiteral(
    " FROM Suppliers_List_Prices"
    " INNER JOIN Provider ON Provider.Id = Suppliers_List_Prices.Id_Provider"
    " INNER JOIN TC_Inputs ON TC_Inputs.Id = Suppliers_List_Prices.Id_TC_Inputs"
    " INNER JOIN TC_Measure ON TC_Measure.Id = Suppliers_List_Prices.Id_TC_Measure ");

// As the entry join, and the measure must belong to the entry's material.
const QString kStrictJoin =
    kEntryJoin + QStringLiteral(" AND TC_Measure.Id_TC_Inputs = TC_Inputs.Id ");

// Orders by Id, which lists entries in the order they were inserted if Ids only grow.
const QString kOrder = QStringLiteral(" ORDER BY Suppliers_List_Prices.Id");

// Each call builds a fresh C_Connections to read the connection string.
QString data() {
    return C_Connections().StringConnect_Access();
}
QString consult() {
    return C_Connections().StringConnect_Access_consult();
}

} // namespace

std::optional<RecordArray> C_List_Price::Datos_Charge_S() const {
    return TRAER_ARRAY_Datos_Charge_S(consult());
}

std::optional<RecordArray>
C_List_Price::TRAER_ARRAY_Datos_Charge_S(const QString& STRINGDECONECCION) const {
    // Unlike kEntryColumns this list starts with the entry's Id and names the material and measure
    // before the provider.
    return Db::rowFetch(
        STRINGDECONECCION,
        {QStringLiteral("SELECT Suppliers_List_Prices.Id, TC_Inputs.Description, "
                        "TC_Measure.Description, Provider.Name, "
                        "Suppliers_List_Prices.Description, Suppliers_List_Prices.Id_TC_Inputs, "
                        "Suppliers_List_Prices.Id_TC_Measure, Suppliers_List_Prices.Id_Provider") +
             kEntryJoin + kOrder,
         {}},
        {QStringLiteral("El cliente ingresado NO existe!!!"), true});
}

bool C_List_Price::Entry_Exists(const QString& material, const QString& measure,
                                const QString& provider, const QString& description) const {
    // The provider's name goes through its index (which ignores case, as the column does) to
    // the provider's few entries; every text is then compared exactly.
    const QString exactly = Db::dialect(consult()).exact(QStringLiteral("?"));
    return Db::valueFetch(consult(),
                          {QStringLiteral("SELECT EXISTS (SELECT 1") + kEntryJoin +
                               QStringLiteral("WHERE Provider.Name = ? AND Provider.Name = ") +
                               exactly + QStringLiteral(" AND TC_Inputs.Description = ") + exactly +
                               QStringLiteral(" AND TC_Measure.Description = ") + exactly +
                               QStringLiteral(" AND Suppliers_List_Prices.Description = ") +
                               exactly + QStringLiteral(")"),
                           {provider, provider, material, measure, description}},
                          {QStringLiteral("El cliente ingresado NO existe!!!"), true}) == 1;
}

// Lists a material's measures in Id order; Q_Measure counts the same rows through the consult
// connection.
std::optional<RecordArray> C_List_Price::Measure(qint64 IndexInputs) const {
    return Db::rowFetch(data(),
                        {QStringLiteral("SELECT TC_Measure.Id, TC_Measure.Description FROM "
                                        "TC_Measure WHERE TC_Measure.Id_TC_Inputs = ? "
                                        "ORDER BY TC_Measure.Id"),
                         {IndexInputs}},
                        {kNoEntry});
}

qint64 C_List_Price::Q_Measure(qint64 IndexInputs) const {
    return Db::valueFetch(consult(),
                          {QStringLiteral("SELECT count(TC_Measure.Id) FROM TC_Measure "
                                          "WHERE TC_Measure.Id_TC_Inputs = ?"),
                           {IndexInputs}},
                          {kNoReceipt});
}

namespace {

// No provider here: the sale view shows every provider's entries for one material and measure.
const QString kSaleFilter = QStringLiteral(
    "WHERE Suppliers_List_Prices.Id_TC_Inputs = ? AND Suppliers_List_Prices.Id_TC_Measure = ?");
// Shared by the general list, the description list and Q_Charge_List_View; its values are bound
// provider, material, measure.
const QString kProviderCondition = QStringLiteral("Suppliers_List_Prices.Id_Provider = ? AND "
                                                  "Suppliers_List_Prices.Id_TC_Inputs = ? AND "
                                                  "Suppliers_List_Prices.Id_TC_Measure = ?");
const QString kProviderFilter = QStringLiteral("WHERE ") + kProviderCondition;

} // namespace

std::optional<RecordArray> C_List_Price::Charge_List_View_sale(qint64 IndexInputs,
                                                               qint64 IndexMeasure) const {
    return Db::rowFetch(data(),
                        {kEntryColumns + QStringLiteral(", Suppliers_List_Prices.Id") + kEntryJoin +
                             kSaleFilter + kOrder,
                         {IndexInputs, IndexMeasure}},
                        {kNoEntry});
}

qint64 C_List_Price::Q_Charge_List_View_sale(qint64 IndexInputs, qint64 IndexMeasure) const {
    return Db::valueFetch(
        consult(),
        {QStringLiteral("SELECT count(Suppliers_List_Prices.Id)") + kEntryJoin + kSaleFilter,
         {IndexInputs, IndexMeasure}},
        {kNoReceipt});
}

C_List_Price::ListView C_List_Price::Charge_List_View(qint64 provider, qint64 IndexInputs,
                                                      qint64 IndexMeasure,
                                                      const QString& TextDescription,
                                                      const QString& MODE) const {
    Db::Statement statement;
    // "General" lists all entries of the provider, material and measure. Any other MODE keeps only
    // entries whose description equals TextDescription, requires the measure to belong to the
    // material through kStrictJoin, and adds the Id column.
    if (MODE == QLatin1String("General")) {
        statement = {kEntryColumns + kEntryJoin + kProviderFilter + kOrder,
                     {provider, IndexInputs, IndexMeasure}};
    } else {
        statement = {kEntryColumns + QStringLiteral(", Suppliers_List_Prices.Id") + kStrictJoin +
                         QStringLiteral("WHERE Suppliers_List_Prices.Description = ? AND ") +
                         kProviderCondition + kOrder,
                     {TextDescription, provider, IndexInputs, IndexMeasure}};
    }
    ListView view;
    bool noRow = false;
    // rowFetch sets noRow when the query finds nothing; the view then carries kVacio as its text
    // alongside whatever rows rowFetch returned.
    view.rows = Db::rowFetch(data(), statement, {kNoEntry, false, &noRow});
    if (noRow)
        view.text = kVacio;
    return view;
}

qint64 C_List_Price::Q_Charge_List_View(qint64 provider, qint64 IndexInputs,
                                        qint64 IndexMeasure) const {
    // Counts with the plain join and no description, so it matches the "General" list, not the
    // description mode.
    return Db::valueFetch(
        consult(),
        {QStringLiteral("SELECT count(Suppliers_List_Prices.Id)") + kEntryJoin + kProviderFilter,
         {provider, IndexInputs, IndexMeasure}},
        {kNoReceipt});
}

QString C_List_Price::Add_ListInt(qint64 CbnProvider, qint64 CbnImputs, qint64 CbnMeasure,
                                  const QString& TxtDescription, qint64 TxtValues,
                                  qint64 Id_User) const {
    // A refusal returns an empty string and writes nothing.
    if (refuseWithoutUser(Id_User) || Amounts::refuseBeyondLimit({TxtValues}))
        return {};
    // The values follow the column list (material, measure, provider), which is not the order of
    // the parameters (provider, material, measure).
    return Db::writeStatement(
        data(), {QStringLiteral("INSERT INTO Suppliers_List_Prices (Id_TC_Inputs, "
                                "Id_TC_Measure, Id_Provider, Description, Price, Id_User, "
                                "CreateDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {CbnImputs, CbnMeasure, CbnProvider, TxtDescription, TxtValues, Id_User,
                  Dates::todayStored()}});
}

QString C_List_Price::Update_List(qint64 id, const QString& Description, qint64 VALUES,
                                  qint64 Id_User) const {
    // A refusal returns an empty string and leaves the entry unchanged.
    if (refuseWithoutUser(Id_User) || Amounts::refuseBeyondLimit({VALUES}))
        return {};
    // Only description, price, user and date change; provider, material and measure are kept. The
    // Id is bound last to match the WHERE placeholder.
    return Db::writeStatement(
        data(), {QStringLiteral("UPDATE Suppliers_List_Prices SET Description = ?, Price = ?, "
                                "Id_User = ?, CreateDate = ? WHERE Suppliers_List_Prices.Id = ?"),
                 {Description, VALUES, Id_User, Dates::todayStored(), id}});
}
