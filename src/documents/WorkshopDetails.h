#pragma once

#include <QString>

// The workshop's own details, which head every document: as the clerk typed them on "Datos del
// Taller", any of them may be empty. `logo` names the picture kept in the program folder (a
// file name there), empty for none.
struct WorkshopDetails {
    QString name;
    QString nit;
    QString address;
    QString city;
    QString phone;
    QString email;
    QString taxRegime;    // the sentence on the workshop's tax regime ("Responsable de IVA")
    QString paymentTerms; // the payment terms the documents state
    QString logo;

    bool operator==(const WorkshopDetails& other) const {
        return name == other.name && nit == other.nit && address == other.address &&
               city == other.city && phone == other.phone && email == other.email &&
               taxRegime == other.taxRegime && paymentTerms == other.paymentTerms &&
               logo == other.logo;
    }
    bool operator!=(const WorkshopDetails& other) const { return !(*this == other); }
};
