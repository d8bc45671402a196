/*
 * Fills a freshly created program database with a generated workshop whose every random choice
 * depends only on the seed, the size and the day. generate() checks the options, has Schema create
 * the database file, opens a private SQLite connection and runs a Generator inside one
 * transaction, deleting the file when anything fails. Generator first reads the measures and
 * inputs the schema already holds, then writes users, clients, providers, price-list entries and
 * projects in that order. Later stages lean on earlier ones: anyUser needs the user count, project
 * lines need the price entries, and payments need the statement prepared in projects(). Writer
 * wraps the prepared statements and keeps the first SQL error for the report.
 */
#include "WorkshopGenerator.h"

#include "AmountDue.h"
#include "Amounts.h"
#include "InstallationData.h"
#include "PasswordHash.h"
#include "ProgramFolder.h"
#include "Schema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVector>
#include <algorithm>

namespace Workshop {
namespace {

// The kind strings stored with each project and its lines; projects() compares against them to
// choose states, lines and amounts.
const QString kInvoice = QStringLiteral("Factura");
const QString kQuotation = QStringLiteral("Cotización");
const QString kSale = QStringLiteral("Venta");
// A quotation whose day lies more than this many days before today counts as past its validity.
constexpr int kValidDays = 15;
constexpr qint64 kCedula = 0; // TC_Document positions of the installation data
constexpr qint64 kNit = 1;

// splitmix64: small, fast and the same on every platform and standard library.
class Random {
public:
    explicit Random(quint64 seed)
        : m_state(seed) {}
    // Adds a fixed increment to the state, wrapping modulo 2^64, then mixes it. Seed 0 is fine,
    // since the increment comes before the mixing.
    quint64 next() {
        quint64 z = (m_state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1
    qint64 below(qint64 n) { return n <= 1 ? 0 : qint64(next() % quint64(n)); }
    // Inclusive on both ends: between(1, 180) draws below(180), so 0..179, then adds 1. When high
    // < low, below gets n <= 1 and the result is low.
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }
    // Draws 0..99, so percent(35) is true for 35 of the 100 outcomes; percent(0) is never true and
    // percent(100) always is.
    bool percent(int chance) { return below(100) < chance; }
    // Returns a reference into `from`, so the vector must outlive its use; the static lists below
    // do.
    template <typename T> const T& pick(const QVector<T>& from) {
        return from.at(below(from.size()));
    }

private:
    quint64 m_state;
};

// Reads each literal as UTF-8 so accented names keep their letters.
QVector<QString> words(std::initializer_list<const char*> list) {
    QVector<QString> out;
    for (const char* word : list)
        out << QString::fromUtf8(word);
    return out;
}

// Each list is a function-local static, built on its first call and shared by every later one.
const QVector<QString>& firstNames() {
    static const QVector<QString> names =
        words({"JOSÉ",     "MARÍA",     "LUIS",      "ANA",     "CARLOS",  "LUZ",      "JUAN",
               "SANDRA",   "JORGE",     "CLAUDIA",   "ANDRÉS",  "MARTHA",  "DIEGO",    "GLORIA",
               "FERNANDO", "PATRICIA",  "JAVIER",    "ÁNGELA",  "ÓSCAR",   "DIANA",    "RICARDO",
               "BEATRIZ",  "HERNÁN",    "CAROLINA",  "FABIO",   "LILIANA", "GUSTAVO",  "ADRIANA",
               "ALBERTO",  "NATALIA",   "CAMILO",    "PAOLA",   "SERGIO",  "MÓNICA",   "EDUARDO",
               "CATALINA", "MAURICIO",  "VIVIANA",   "ÁLVARO",  "LORENA",  "GERMÁN",   "ESPERANZA",
               "RAÚL",     "ROCÍO",     "IVÁN",      "YOLANDA", "NÉSTOR",  "MARCELA",  "WILSON",
               "JIMENA",   "SEBASTIÁN", "VALENTINA", "MATEO",   "DANIELA", "SANTIAGO", "LAURA"});
    return names;
}

const QVector<QString>& surnames() {
    static const QVector<QString> names = words(
        {"GÓMEZ",     "RODRÍGUEZ", "MARTÍNEZ", "GARCÍA",   "LÓPEZ",    "GONZÁLEZ", "HERNÁNDEZ",
         "PÉREZ",     "SÁNCHEZ",   "RAMÍREZ",  "TORRES",   "DÍAZ",     "VARGAS",   "MORENO",
         "JIMÉNEZ",   "ROJAS",     "CASTRO",   "ORTIZ",    "RUIZ",     "ÁLVAREZ",  "SUÁREZ",
         "ROMERO",    "HERRERA",   "MEDINA",   "AGUILAR",  "CASTILLO", "MUÑOZ",    "RÍOS",
         "GUTIÉRREZ", "OSORIO",    "CARDONA",  "CÁRDENAS", "RESTREPO", "ARIAS",    "VALENCIA",
         "ZAPATA",    "MEJÍA",     "OSPINA",   "GIRALDO",  "BETANCUR", "QUINTERO", "SALAZAR",
         "PATIÑO",    "BERMÚDEZ",  "CORREA",   "NIÑO",     "PEÑA",     "MONTOYA",  "ACOSTA",
         "LEÓN",      "CABRERA",   "MENDOZA",  "ROMÁN",    "BARRERA",  "CARO",     "VELÁSQUEZ"});
    return names;
}

const QVector<QString>& businessWords() {
    static const QVector<QString> names = words(
        {"EL ROBLE",   "LA CEIBA",   "SAN JOSÉ",  "EL PINO",     "LOS ANDES",    "LA ESQUINA",
         "EL CEDRO",   "LA 80",      "DEL NORTE", "DEL SUR",     "EL PROGRESO",  "LA ECONOMÍA",
         "SANTA FE",   "EL NOGAL",   "LA SABANA", "EL TRIUNFO",  "LA PRIMAVERA", "CENTRAL",
         "EL ARRAYÁN", "LA MONTAÑA", "ANDINA",    "COLONIAL",    "EL GUAYACÁN",  "LA PALMA",
         "MODERNA",    "EL SAMÁN",   "LA UNIÓN",  "EL PORVENIR", "LA FLORESTA",  "DEL VALLE"});
    return names;
}

const QVector<QString>& providerKinds() {
    static const QVector<QString> kinds =
        words({"MADERAS", "DEPÓSITO DE MADERAS", "FERRETERÍA", "TABLEROS", "HERRAJES",
               "DISTRIBUIDORA", "PINTURAS", "ASERRÍO", "COMERCIALIZADORA", "ACABADOS"});
    return kinds;
}

const QVector<QString>& clientBusinesses() {
    static const QVector<QString> kinds =
        words({"INVERSIONES", "CONSTRUCTORA", "RESTAURANTE", "HOTEL", "COLEGIO", "OFICINAS",
               "CLÍNICA", "ALMACÉN", "PANADERÍA", "CONJUNTO RESIDENCIAL"});
    return kinds;
}

const QVector<QString>& brands() {
    static const QVector<QString> names =
        words({"PELIKANO", "TABLEMAC", "DURAPLAC", "ARAUCO", "MASISA", "HETTICH", "GRASS", "BLUM",
               "HAFELE", "PINTUCO", "SIKA", "ABRACOL", "FANDELI", "INDUMA", "NACIONAL"});
    return names;
}

const QVector<QString>& jobs() {
    static const QVector<QString> names = words({"COCINA INTEGRAL",
                                                 "CLÓSET DE DOS PUERTAS",
                                                 "CLÓSET DE TRES PUERTAS",
                                                 "PUERTA PRINCIPAL EN CEDRO",
                                                 "PUERTA DE BAÑO",
                                                 "MUEBLE DE TV",
                                                 "BIBLIOTECA",
                                                 "ESCRITORIO",
                                                 "CAMA DOBLE",
                                                 "CAMAROTE",
                                                 "MESA DE COMEDOR",
                                                 "SEIS SILLAS",
                                                 "MUEBLE DE BAÑO",
                                                 "VESTIER",
                                                 "DIVISIONES DE OFICINA",
                                                 "MOSTRADOR",
                                                 "ESTANTERÍA",
                                                 "MESA DE NOCHE",
                                                 "ZAPATERO",
                                                 "PISO LAMINADO",
                                                 "CIELO RASO EN MADERA",
                                                 "REPARACIÓN DE CAJONES",
                                                 "BARRA AMERICANA",
                                                 "MUEBLE AUXILIAR",
                                                 "PUESTO DE TRABAJO"});
    return names;
}

const QVector<QString>& jobPlaces() {
    static const QVector<QString> names =
        words({"", "", " EN MDF", " EN TRIPLEX", " EN MELAMÍNICO BLANCO", " EN MELAMÍNICO ROBLE",
               " LACADO", " CON HERRAJES DE CIERRE LENTO", " PARA APARTAMENTO", " PARA LOCAL"});
    return names;
}

const QVector<QString>& saleItems() {
    static const QVector<QString> names =
        words({"VENTA DE RETAL", "CORTE DE TABLERO", "CANTEADO", "LIJADO DE PUERTA",
               "AJUSTE DE BISAGRAS", "VENTA DE TABLA", "INSTALACIÓN DE MANIJAS", "PERFORACIÓN"});
    return names;
}

const QVector<QString>& streets() {
    static const QVector<QString> names =
        words({"CALLE", "CARRERA", "AVENIDA", "DIAGONAL", "TRANSVERSAL", "AVENIDA CALLE"});
    return names;
}

// Letters without accents, for e-mail addresses.
QString plain(const QString& text) {
    // NFD splits an accented letter into its base letter and a non-spacing mark; dropping the
    // marks and the spaces turns "JOSÉ" into "JOSE" and "EL ROBLE" into "ELROBLE".
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing && c != QLatin1Char(' '))
            out += c;
    }
    return out;
}

// Every date goes into the database in yyyy-MM-dd form.
QString iso(const QDate& date) {
    return date.toString(Qt::ISODate);
}

// `name` is the full display name; `first` and `last` are the first given name and the first
// surname, used for nicks and e-mail addresses.
struct Person {
    QString name;
    QString first;
    QString last;
};

// The draw order is first name, first surname, the optional second given name (35 %), then the
// second surname. Reordering it shifts every later draw of the shared stream.
Person person(Random& random) {
    Person p;
    p.first = random.pick(firstNames());
    p.last = random.pick(surnames());
    QString name = p.first;
    if (random.percent(35))
        name += QLatin1Char(' ') + random.pick(firstNames());
    p.name = name + QLatin1Char(' ') + p.last + QLatin1Char(' ') + random.pick(surnames());
    return p;
}

QString address(Random& random) {
    // Gives, for example, "CALLE 45 # 12-07", with the last part padded to two digits. The
    // optional apartment is a floor 1..25 times 100 plus a unit 1..8, so " APTO 1203".
    QString text = QStringLiteral("%1 %2 # %3-%4")
                       .arg(random.pick(streets()))
                       .arg(random.between(1, 180))
                       .arg(random.between(1, 120))
                       .arg(random.between(1, 99), 2, 10, QLatin1Char('0'));
    if (random.percent(40))
        text += QStringLiteral(" APTO %1").arg(random.between(1, 25) * 100 + random.between(1, 8));
    return text;
}

QString phone(Random& random) {
    // Three in four are ten-digit mobiles: "3", two digits 00..25 and seven padded digits. The
    // rest are "60", one digit 1..8 and seven digits.
    if (random.percent(75))
        return QStringLiteral("3%1%2")
            .arg(random.between(0, 25), 2, 10, QLatin1Char('0'))
            .arg(random.between(0, 9999999), 7, 10, QLatin1Char('0'));
    return QStringLiteral("60%1%2").arg(random.between(1, 8)).arg(random.between(2000000, 7999999));
}

// Distinct for every i below 90 million: 7907 is prime to the modulus.
QString documentNumber(qint64 base, qint64 i) {
    // For example, base 52000000 and i = 2 give 52000000 + 15814 = 52015814.
    return QString::number(base + (i * 7907) % 90000000);
}

// One TC_Measure row: its id, the TC_Inputs id it belongs to and its description.
struct Measure {
    qint64 id = 0;
    qint64 input = 0;
    QString description;
};

// A price-list entry kept in memory so that project lines repeat its description, measure text and
// unit price.
struct Entry {
    QString description;
    QString measure;
    qint64 price = 0;
};

// Shares the generator's connection. Only the first failure's text is kept, so error() reports the
// step that failed first, not its consequences.
class Writer {
public:
    explicit Writer(QSqlDatabase db)
        : m_db(db) {}

    // Replaces `query` with a fresh one on m_db before preparing, so callers can pass
    // default-constructed queries.
    bool prepare(QSqlQuery& query, const char* sql) {
        query = QSqlQuery(m_db);
        return check(query.prepare(QString::fromUtf8(sql)), query);
    }
    // Binds by position in list order, so the list must match the statement's placeholders one to
    // one. Every position is rebound on each call, so values from the previous row never carry
    // over.
    bool run(QSqlQuery& query, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        return check(query.exec(), query);
    }
    // Returns `ok` unchanged so callers can test it inline; later failures leave the stored text
    // alone.
    bool check(bool ok, const QSqlQuery& query) {
        if (!ok && m_error.isEmpty())
            m_error = query.lastError().text();
        return ok;
    }
    QString error() const { return m_error; }

private:
    QSqlDatabase m_db;
    QString m_error;
};

class Generator {
public:
    // m_first lies 365 days per year before today, at least one year: years = 3 gives 1095 days.
    // It reads m_size, which works only because m_size is declared before m_first. The payment
    // stream gets its own seed derived from the same one.
    Generator(QSqlDatabase db, const Options& options)
        : m_options(options)
        , m_size(options.size)
        , m_random(options.seed)
        , m_payRandom(options.seed ^ 0x5041594d454e5453ULL)
        , m_writer(db)
        , m_db(db)
        , m_first(options.today.addDays(-365 * qint64(std::max(1, m_size.years)))) {}

    bool run() {
        // The stages must run in this order, and && stops at the first failure, leaving the
        // rollback to generate().
        return readCatalogue() && users() && clients() && providers() && priceList() && projects();
    }
    const Summary& summary() const { return m_summary; }
    QString error() const { return m_writer.error(); }

private:
    qint64 spanDays() const { return m_first.daysTo(m_options.today); }
    // Spreads i = 0..count-1 evenly from m_first. With count 100000 and a span of 1095, i = 50000
    // gives day 547. i never reaches count, so today itself is never produced; count <= 0 gives
    // m_first.
    QDate dayOf(qint64 i, qint64 count) const {
        return m_first.addDays(count <= 0 ? 0 : i * spanDays() / count);
    }
    // Uniform over m_first..today, both ends included.
    QDate anyDay() { return m_first.addDays(m_random.below(spanDays() + 1)); }
    // Draws from 1..m_summary.users. It gives valid ids only after users() has set the count;
    // before that, between(1, 0) returns 1.
    qint64 anyUser() { return m_random.between(1, m_summary.users); }

    bool readCatalogue() {
        QSqlQuery query(m_db);
        if (!m_writer.check(query.exec(QStringLiteral("SELECT Id, Id_TC_Inputs, Description "
                                                      "FROM TC_Measure ORDER BY Id")),
                            query))
            return false;
        // Measures are kept in Id order, each with its input id.
        while (query.next())
            m_measures.append({query.value(0).toLongLong(), query.value(1).toLongLong(),
                               query.value(2).toString()});
        if (!m_writer.check(
                query.exec(QStringLiteral("SELECT Id, Description FROM TC_Inputs ORDER BY Id")),
                query))
            return false;
        while (query.next())
            m_materials.append(query.value(1).toString());
        // Both lists must be non-empty, because priceList picks from them.
        return !m_measures.isEmpty() && !m_materials.isEmpty();
    }

    bool users() {
        // Hashed once, so every user gets the same stored hash; an empty hash counts as a failure.
        const QString hash = PasswordHash::hash(m_options.password);
        QSqlQuery insert;
        if (hash.isEmpty() ||
            !m_writer.prepare(insert, "INSERT INTO Users (Id, Id_TC_Rolls, Name, Documents, Nick,"
                                      " Phone, Password, CreateDate) VALUES (?,?,?,?,?,?,?,?)"))
            return false;
        // At least one user, so that id 1, the one with every menu, always exists.
        const int count = std::max(1, m_size.users);
        for (qint64 id = 1; id <= count; ++id) {
            const Person p = person(m_random);
            // The first user opens every menu; the others are administrators and clerks.
            const qint64 role =
                id == 1 ? InstallationData::kEveryMenuRoleId : (id % 2 == 0 ? 1 : 0);
            const QString nick =
                id == 1 ? QStringLiteral("GERENTE") : plain(p.first) + QString::number(id);
            // All users are created on m_first, with document numbers from base 52000000.
            if (!m_writer.run(insert, {id, role, p.name, documentNumber(52000000, id), nick,
                                       phone(m_random), hash, iso(m_first)}))
                return false;
            if (id == 1)
                m_summary.firstNick = nick;
        }
        // Set only after the loop, so the later stages' anyUser draws range over every user.
        m_summary.users = count;
        return true;
    }

    bool clients() {
        QSqlQuery insert;
        if (!m_writer.prepare(insert, "INSERT INTO Client (Id, Name, IdDocument, Documents,"
                                      " StreetAddress, Phone, Email, Observations, Id_user,"
                                      " CreateDate) VALUES (?,?,?,?,?,?,?,?,?,?)"))
            return false;
        for (qint64 id = 1; id <= m_size.clients; ++id) {
            const Person p = person(m_random);
            QString name = p.name;
            qint64 type = kCedula;
            QString document = documentNumber(10000000, id);
            // About 12 % of clients are companies, with a NIT from base 800000000 instead of a
            // cédula from base 10000000. The same id maps to distinct numbers within each base.
            if (m_random.percent(12)) {
                name = m_random.pick(clientBusinesses()) + QLatin1Char(' ') +
                       m_random.pick(businessWords()) + QStringLiteral(" S.A.S.");
                type = kNit;
                document = documentNumber(800000000, id);
            }
            // The address is built from the drawn person's names even when the client is a
            // company.
            const QString email = m_random.percent(70)
                                      ? plain(p.first) + QLatin1Char('.') + plain(p.last) +
                                            QString::number(m_random.below(100)) +
                                            (m_random.percent(60) ? QStringLiteral("@GMAIL.COM")
                                                                  : QStringLiteral("@HOTMAIL.COM"))
                                      : QString();
            const QString note =
                m_random.percent(15) ? QStringLiteral("CLIENTE REFERIDO") : QString();
            // Braced lists evaluate left to right, so the address, phone and user draws happen in
            // this order on every compiler. Client id i is created on dayOf(i - 1), which
            // projects() relies on to pick only clients known by a project's day.
            if (!m_writer.run(insert, {id, name, type, document, address(m_random), phone(m_random),
                                       email, note, anyUser(), iso(dayOf(id - 1, m_size.clients))}))
                return false;
        }
        m_summary.clients = m_size.clients;
        return true;
    }

    bool providers() {
        QSqlQuery insert;
        if (!m_writer.prepare(insert, "INSERT INTO Provider (Id, Name, IdDocument, Documents,"
                                      " StreetAddress, Phone, Email, Observations, Id_User,"
                                      " CreateDate) VALUES (?,?,?,?,?,?,?,?,?,?)"))
            return false;
        const int places = businessWords().size();
        // Provider names take no draws. The kind cycles fastest and the place moves on every 10
        // providers: id 1 is "MADERAS EL ROBLE" and id 11 is "MADERAS LA CEIBA".
        for (qint64 id = 1; id <= m_size.providers; ++id) {
            const QString kind = providerKinds().at((id - 1) % providerKinds().size());
            const QString place = businessWords().at(((id - 1) / providerKinds().size()) % places);
            QString name = kind + QLatin1Char(' ') + place;
            // After the 10 × 30 = 300 combinations, the id is appended to keep names distinct: id
            // 301 is "MADERAS EL ROBLE 301".
            if (id > providerKinds().size() * places)
                name += QStringLiteral(" %1").arg(id);
            const QString email = QStringLiteral("VENTAS@") + plain(kind + place).left(14) +
                                  QStringLiteral(".COM.CO");
            if (!m_writer.run(insert,
                              {id, name, kNit, documentNumber(900000000, id), address(m_random),
                               phone(m_random), email, QString(), anyUser(), iso(anyDay())}))
                return false;
        }
        m_summary.providers = m_size.providers;
        return true;
    }

    bool priceList() {
        QSqlQuery insert;
        if (!m_writer.prepare(insert,
                              "INSERT INTO Suppliers_List_Prices (Id, Id_TC_Inputs, Id_TC_Measure,"
                              " Id_Provider, Description, Price, Id_User, CreateDate)"
                              " VALUES (?,?,?,?,?,?,?,?)"))
            return false;
        for (qint64 id = 1; id <= m_size.priceEntries; ++id) {
            // Each entry takes a random measure; its input id chooses the material name and the
            // price range.
            const Measure& measure = m_random.pick(m_measures);
            const QString material = m_materials.value(measure.input);
            // Boards cost tens of thousands, hardware and finishes a few thousand.
            const qint64 base = measure.input <= 4 ? 60000 : 4000;
            // Draws from base to 4 × base - 1 and rounds down to hundreds: base 4000 with a draw
            // of 5321 gives 9321, stored as 9300.
            const qint64 price = (base + m_random.below(base * 3)) / 100 * 100;
            // The " REF id" suffix makes every description distinct.
            const Entry entry{material + QLatin1Char(' ') + m_random.pick(brands()) +
                                  QStringLiteral(" REF %1").arg(id),
                              measure.description, price};
            // Kept so that project lines reuse the same description, measure and price.
            m_entries.append(entry);
            if (!m_writer.run(insert, {id, measure.input, measure.id,
                                       m_random.between(1, std::max(1, m_size.providers)),
                                       entry.description, price, anyUser(), iso(anyDay())}))
                return false;
        }
        m_summary.priceEntries = m_size.priceEntries;
        return true;
    }

    // About half of the invoices paid in full over one to three payments, a quarter partly,
    // a quarter not at all; each payment on a day from the invoice's to today.
    bool payments(qint64 projectId, const QDate& day, qint64 due) {
        // A roll of 0..49 pays in full, 50..74 partly, and 75..99 pays nothing. Nothing is written
        // when nothing is due.
        const qint64 roll = m_payRandom.below(100);
        if (roll >= 75 || due <= 0)
            return true;
        const bool full = roll < 50;
        const qint64 count = m_payRandom.between(1, full ? 3 : 2);
        // A part paid: 20 to 80 % of what is due.
        qint64 left = full ? due : due * m_payRandom.between(20, 80) / 100;
        static const char* const methods[] = {"Efectivo", "Transferencia", "Tarjeta", "Cheque"};
        const qint64 span = std::max<qint64>(0, day.daysTo(m_options.today));
        for (qint64 n = 0; n < count && left > 0; ++n) {
            // Splits evenly and the last payment takes the rest. With 100000 over 3: 33333, then
            // 66667 / 2 = 33333, then 33334, summing to 100000.
            const qint64 amount = n + 1 == count ? left : left / (count - n);
            left -= amount;
            // The clamp makes a day after today give a span of 0, so the payment falls on the
            // invoice's own day.
            const QString paidOn = iso(day.addDays(m_payRandom.below(span + 1)));
            // Counts payments across all invoices and serves as both the row id and the receipt
            // number; projects() stores its last value in the receipt counter.
            ++m_paymentId;
            if (!m_writer.run(m_paymentInsert, {m_paymentId, projectId, paidOn, amount,
                                                QString::fromLatin1(methods[m_payRandom.below(4)]),
                                                QStringLiteral("REF %1").arg(m_paymentId),
                                                m_paymentId, anyUser(), paidOn}))
                return false;
        }
        return true;
    }

    // Prepares the project insert, one multi-row line insert per line count and the payment
    // insert. It then writes each project with its lines and payments, and finally updates the
    // receipt counter and the invoices' paid amounts.
    bool projects() {
        QSqlQuery project;
        // A project's lines go in with one statement: one prepared statement per line count.
        QVector<QSqlQuery> lineInserts(std::max(1, m_size.maxLines) + 1);
        if (!m_writer.prepare(project,
                              "INSERT INTO Project (Id, CampoType_Operator, State_Project,"
                              " Id_Operator, Id_Client, Description, CreateDate,"
                              " TimeOfManufacture, VR_Inputs, VR_Labor, VR_Winner, VR_Subtotal,"
                              " VR_Iva, VR_Total, VR_Abono, VR_Saldo, Id_User)"
                              " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"))
            return false;
        for (int count = 1; count < lineInserts.size(); ++count) {
            QStringList rows;
            // For example, count 3 gives three groups of 11 placeholders, 33 in all.
            for (int n = 0; n < count; ++n)
                rows << QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?)");
            const QByteArray sql = QStringLiteral("INSERT INTO Project_Detail (Id, Id_Project,"
                                                  " CampoType, Description, Measure, Quantity,"
                                                  " VR_Unit, VR_Total, NumberProviderFact,"
                                                  " Vr_FactProvider, Winner_Loser) VALUES ")
                                       .toUtf8() +
                                   rows.join(QLatin1Char(',')).toUtf8();
            if (!m_writer.prepare(lineInserts[count], sql.constData()))
                return false;
        }
        if (!m_writer.prepare(m_paymentInsert,
                              "INSERT INTO Payment (Id, Id_Project, PaymentDate, Amount, Method,"
                              " Reference, Id_Annulled, Receipt_Number, Id_User, CreateDate)"
                              " VALUES (?,?,?,?,?,?,NULL,?,?,?)"))
            return false;
        // Each kind has its own running number, so invoice 1, quotation 1 and sale 1 all exist.
        // lineId runs across all projects.
        qint64 invoices = 0, quotations = 0, sales = 0, lineId = 0;
        for (qint64 id = 1; id <= m_size.projects; ++id) {
            const QDate day = dayOf(id - 1, m_size.projects);
            const qint64 age = day.daysTo(m_options.today);
            // The clients known by that day, as they were registered over the same span.
            const qint64 known =
                std::clamp<qint64>((m_first.daysTo(day) + 1) * m_size.clients / (spanDays() + 1), 1,
                                   std::max(1, m_size.clients));
            const qint64 client = m_random.between(1, known);
            // 0..39 makes an invoice (40 %), 40..74 a quotation (35 %) and 75..99 a sale (25 %).
            const qint64 roll = m_random.below(100);
            QString kind, state;
            qint64 number = 0;
            bool reconciled = false;
            if (roll < 40) {
                kind = kInvoice;
                number = ++invoices;
                // Only invoices older than 30 days can be reconciled. The && skips the draw for
                // younger ones, which keeps the stream's sequence tied to the day.
                reconciled = age > 30 && m_random.percent(m_size.reconciledInvoicePercent);
                state = reconciled ? QStringLiteral("Cancelado") : QStringLiteral("inicial");
                m_summary.reconciledInvoices += reconciled ? 1 : 0;
            } else if (roll < 75) {
                kind = kQuotation;
                number = ++quotations;
                const bool due = age > kValidDays;
                // A quotation not yet due stays "valida" without a draw. A due one stays "valida"
                // with overdueQuotationPercent chance and is then counted in dueQuotations.
                const bool stillValid = !due || m_random.percent(m_size.overdueQuotationPercent);
                state = stillValid ? QStringLiteral("valida") : QStringLiteral("Expiro");
                m_summary.dueQuotations += due && stillValid ? 1 : 0;
            } else {
                kind = kSale;
                number = ++sales;
                state = QStringLiteral("Cancelado");
            }

            qint64 inputs = 0;
            QVariantList lineValues;
            if (kind == kSale) {
                // A sale gets a single placeholder line with "N/A" texts, zero amounts and NULL
                // reconciliation fields, so its inputs stay 0.
                lineValues = {++lineId,
                              id,
                              kind,
                              QStringLiteral("N/A"),
                              QStringLiteral("N/A"),
                              0,
                              0,
                              0,
                              QVariant(),
                              QVariant(),
                              QVariant()};
            } else {
                // Each line draws a price entry and a quantity 1..12: 5 × 9300 gives a line total
                // of 46500.
                const qint64 lines = m_random.between(1, std::max(1, m_size.maxLines));
                for (qint64 n = 0; n < lines; ++n) {
                    const Entry& entry = m_random.pick(m_entries);
                    const qint64 quantity = m_random.between(1, 12);
                    const qint64 total = quantity * entry.price;
                    inputs += total;
                    QVariant providerInvoice, paid, difference;
                    if (reconciled) {
                        // The provider's real cost is 90..110 % of the line total. For 46500 at
                        // 104 %, that is 48360, leaving a difference of -1860. Lines of
                        // unreconciled projects keep the three fields NULL.
                        const qint64 real = total * m_random.between(90, 110) / 100;
                        providerInvoice = QString::number(m_random.between(1000, 999999));
                        paid = real;
                        difference = total - real;
                    }
                    lineValues << ++lineId << id << kind << entry.description << entry.measure
                               << quantity << entry.price << total << providerInvoice << paid
                               << difference;
                }
            }
            // Each line carries 11 values, so size / 11 is the line count and selects the
            // statement prepared for exactly that many rows; a sale gives 1.
            if (!m_writer.run(lineInserts[lineValues.size() / 11], lineValues))
                return false;

            // The billing values of the installation data: labour 0.8, profit 0.3, IVA 19 %,
            // priced as the program prices them.
            const qint64 labour = kind == kSale ? 0 : *Amounts::times(inputs, {8, 1});
            const qint64 profit = kind == kSale ? 0 : *Amounts::times(inputs, {3, 1});
            // For a sale, labour and profit are 0, so the subtotal is 0 as well.
            const qint64 subtotal = inputs + labour + profit;
            const qint64 iva = *Amounts::percentOf(subtotal, {19, 0});
            // A sale's total is a flat 10000..400000 in steps of 1000, not derived from lines; the
            // other kinds total subtotal plus IVA.
            const qint64 total = kind == kSale ? m_random.between(10, 400) * 1000 : subtotal + iva;
            // Only invoices carry a deposit. VR_Saldo receives total minus deposit for invoices
            // and 0 otherwise, and only that remainder goes to payments().
            const qint64 deposit = kind == kInvoice ? Amounts::divided(total, 2) : 0;
            const QString description = kind == kSale
                                            ? m_random.pick(saleItems())
                                            : m_random.pick(jobs()) + m_random.pick(jobPlaces());
            // The description has already been drawn; the manufacturing days (3..30, non-sales
            // only) and then the user are drawn here, in list order.
            if (!m_writer.run(project, {id, kind, state, number, client, description, iso(day),
                                        kind == kSale ? 0 : m_random.between(3, 30), inputs, labour,
                                        profit, subtotal, kind == kSale ? 0 : iva, total, deposit,
                                        kind == kInvoice ? total - deposit : 0, anyUser()}))
                return false;
            if (kind == kInvoice && !payments(id, day, total - deposit))
                return false;
        }
        QSqlQuery counter(m_db);
        // Stores m_paymentId, the last receipt number written, in the "Recibo" counter row; it is
        // 0 when no payment was made.
        if (!m_writer.check(counter.exec(QStringLiteral("UPDATE Project_Counter SET Last = %1"
                                                        " WHERE Kind = 'Recibo'")
                                             .arg(m_paymentId)),
                            counter))
            return false;
        // Each invoice keeps what its payments add up to, as a payment's transaction keeps it.
        QSqlQuery paid(m_db);
        // Runs after every payment row exists, since the paid amounts are derived from the Payment
        // table.
        if (!m_writer.check(paid.exec(AmountDue::paidFromPayments()), paid))
            return false;
        // Ids start at 1 with no gaps, so the last id is also the number of payments.
        m_summary.payments = m_paymentId;
        m_summary.invoices = invoices;
        m_summary.quotations = quotations;
        m_summary.sales = sales;
        m_summary.lines = lineId;
        return true;
    }

    const Options m_options;
    const Size m_size;
    Random m_random;
    // The payments draw from a stream of their own, so the rest is as it was without them.
    Random m_payRandom;
    // Prepared in projects() before the first call to payments(), which reuses it for every row.
    QSqlQuery m_paymentInsert;
    qint64 m_paymentId = 0;
    Writer m_writer;
    // A handle of its own for the queries that bypass Writer's prepare and run; failures still go
    // through Writer's check.
    QSqlDatabase m_db;
    const QDate m_first;
    QVector<Measure> m_measures;
    QVector<QString> m_materials;
    QVector<Entry> m_entries;
    Summary m_summary;
};

// Writes the text only when a destination was given and always returns false; generate() ignores
// the return value.
bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

bool sizeIsSound(const Size& size) {
    // Projects may be 0, which only leaves the project tables empty. Every other count needs at
    // least 1, and both percentages must lie in 0..100.
    return size.clients >= 1 && size.providers >= 1 && size.priceEntries >= 1 &&
           size.projects >= 0 && size.years >= 1 && size.users >= 1 && size.maxLines >= 1 &&
           size.overdueQuotationPercent >= 0 && size.overdueQuotationPercent <= 100 &&
           size.reconciledInvoicePercent >= 0 && size.reconciledInvoicePercent <= 100;
}

} // namespace

std::optional<Summary> generate(const QString& folder, const Options& options, QString* error) {
    if (!sizeIsSound(options.size) || !options.today.isValid()) {
        fail(error, QStringLiteral("the size or the day is out of range"));
        return std::nullopt;
    }
    if (options.password.isEmpty()) {
        fail(error, QStringLiteral("the users need a password"));
        return std::nullopt;
    }
    // The path tested below comes from ProgramFolder after it has been pointed at `folder`, so
    // this call must come first.
    ProgramFolder::setPath(folder);
    const QString path = ProgramFolder::databasePath();
    // Refuses an existing database, so the failure path never deletes a file this run did not
    // create.
    if (QFile::exists(path)) {
        fail(error, QStringLiteral("%1 already exists").arg(path));
        return std::nullopt;
    }
    if (!Schema::createDatabase()) {
        fail(error, QStringLiteral("the database could not be created in %1").arg(folder));
        return std::nullopt;
    }

    // A named connection keeps the default connection untouched. In Qt, removeDatabase must run
    // after every QSqlDatabase for the name is gone, which is why `db` lives in the inner block.
    const QString name = QStringLiteral("workshop-generator");
    std::optional<Summary> summary;
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery pragma(db);
            // Only this connection: a lost run is thrown away anyway.
            pragma.exec(QStringLiteral("PRAGMA synchronous = OFF"));
            // In SQLite a negative cache_size is counted in kibibytes, so this allows a 128 MiB
            // page cache.
            pragma.exec(QStringLiteral("PRAGMA cache_size = -131072"));
            pragma.finish();
            Generator generator(db, options);
            // Runs only when the transaction began and commits only when every stage succeeded.
            // Writer's first SQL error is preferred; otherwise the connection's last error is
            // reported.
            if (db.transaction() && generator.run() && db.commit())
                summary = generator.summary();
            else
                reason = generator.error().isEmpty() ? db.lastError().text() : generator.error();
            // Covers a failed start, a failed stage and a failed commit alike.
            if (!summary)
                db.rollback();
        } else {
            reason = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!summary) {
        // Removes the file Schema created, so a failed run leaves no database and a retry finds
        // the folder free.
        QFile::remove(path);
        fail(error, reason);
    }
    return summary;
}

} // namespace Workshop
