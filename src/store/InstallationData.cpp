/*
 * Builds the statements that seed a new database: document types, roles, materials with their
 * measures, one billing-values row and one configuration row. Each catalogue row takes its
 * position in its list as Id, counting from 0, and numbered() binds that Id as the first value.
 * Measures get no Id here and point at their material's Id instead. Each material is emitted just
 * before its measures, so running the statements in order inserts every material before the rows
 * that refer to it.
 */
#include "InstallationData.h"

#include <QStringList>

namespace {

// One catalogue entry: the material's name and the measures it comes in, each of which becomes a
// TC_Measure row.
struct Material {
    const char* name;
    QStringList measures;
};

// A carpentry workshop's usual catalogue: boards and sheets, edging, hardware and finishes.
QVector<Material> materials() {
    return {
        {"TABLERO MDF",
         {"3 MM 1.83 X 2.44 M", "9 MM 1.83 X 2.44 M", "15 MM 1.83 X 2.44 M",
          "18 MM 1.83 X 2.44 M"}},
        {"TRIPLEX",
         {"4 MM 1.22 X 2.44 M", "9 MM 1.22 X 2.44 M", "15 MM 1.22 X 2.44 M",
          "18 MM 1.22 X 2.44 M"}},
        {"AGLOMERADO MELAMÍNICO",
         {"15 MM BLANCO 1.83 X 2.44 M", "15 MM ROBLE 1.83 X 2.44 M", "18 MM WENGUÉ 1.83 X 2.44 M"}},
        {"TABLA DE PINO", {"1 X 10 PULG X 3 M", "1 X 12 PULG X 3 M", "2 X 4 PULG X 3 M"}},
        {"TABLA DE CEDRO", {"1 X 10 PULG X 3 M", "1 X 12 PULG X 3 M"}},
        {"CANTO PVC", {"22 MM ROLLO 100 M", "45 MM ROLLO 50 M"}},
        {"BISAGRA", {"CAZOLETA 35 MM RECTA", "CAZOLETA 35 MM CURVA", "PIANO 1 M"}},
        {"CORREDERA", {"TELESCÓPICA 35 CM", "TELESCÓPICA 45 CM", "CIERRE LENTO 50 CM"}},
        {"TORNILLO", {"6 X 1 PULG CAJA 100", "8 X 1 1/2 PULG CAJA 100", "8 X 2 PULG CAJA 100"}},
        {"PEGANTE", {"COLBÓN MADERA 1 KG", "COLBÓN MADERA GALÓN", "CONTACTO 1/4 GALÓN"}},
        {"BARNIZ", {"TRANSPARENTE 1/4 GALÓN", "TRANSPARENTE GALÓN"}},
        {"LACA", {"CATALIZADA GALÓN", "NITROCELULOSA GALÓN", "SELLADOR GALÓN"}},
        {"MANIJA", {"ALUMINIO 96 MM", "ACERO 128 MM"}},
        {"LIJA", {"GRANO 120 PLIEGO", "GRANO 220 PLIEGO"}},
    };
}

// Puts the row's Id in front of the other values, so the SQL's first placeholder must be Id; for
// example, Id 1 with {"NIT"} binds (1, "NIT").
Db::Statement numbered(const char* sql, qint64 id, const QVariantList& values) {
    QVariantList all{id};
    all += values;
    return {QString::fromUtf8(sql), all};
}

} // namespace

namespace InstallationData {

QVector<Db::Statement> statements(const QString& wallpaperPath) {
    QVector<Db::Statement> out;

    const QStringList documents{"CÉDULA DE CIUDADANÍA", "NIT", "CÉDULA DE EXTRANJERÍA", "PASAPORTE",
                                "TARJETA DE IDENTIDAD"};
    for (qint64 id = 0; id < documents.size(); ++id)
        out << numbered("INSERT INTO TC_Document (Id, Description) VALUES (?, ?)", id,
                        {documents.at(id)});

    const QVector<QStringList> roles{
        {"ADMINISTRADOR", "ADM"}, {"OPERARIO", "OPE"}, {"CONSULTA", "CON"}, {"GERENTE", "GER"}};
    // Ties the header's constant to this list's order: "GERENTE" sits at index 3, so moving it
    // fails the build instead of handing that role's Id to another role.
    static_assert(kEveryMenuRoleId == 3, "the every-menu role is the fourth one");
    for (qint64 id = 0; id < roles.size(); ++id)
        out << numbered("INSERT INTO TC_Rolls (Id, Description, Alias) VALUES (?, ?, ?)", id,
                        {roles.at(id).at(0), roles.at(id).at(1)});

    const QVector<Material> catalogue = materials();
    for (qint64 id = 0; id < catalogue.size(); ++id) {
        out << numbered("INSERT INTO TC_Inputs (Id, Description) VALUES (?, ?)", id,
                        {QString::fromUtf8(catalogue.at(id).name)});
        // A measure's Id_TC_Inputs is its material's index in the catalogue; for example, the
        // three "BISAGRA" measures (index 6) all get 6.
        for (const QString& measure : catalogue.at(id).measures)
            out << Db::Statement{
                QStringLiteral("INSERT INTO TC_Measure (Description, Id_TC_Inputs) VALUES (?, ?)"),
                {measure, id}};
    }

    // A single row with Id 1, written with literal values and nothing bound.
    out << Db::Statement{QStringLiteral("INSERT INTO TC_OperatingValues (Id, IVA, Winner, Labor)"
                                        " VALUES (1, '19', '0.3', '0.8')"),
                         {}};
    // Header and footer start empty, and only the wallpaper path comes from the caller.
    out << Db::Statement{
        QStringLiteral("INSERT INTO Config (Id, WallPaper, Head, Foot) VALUES (1, ?, '', '')"),
        {wallpaperPath}};
    return out;
}

} // namespace InstallationData
