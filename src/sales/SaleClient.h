#pragma once

#include <QString>
#include <QtGlobal>

// The client a sales screen's last search loaded: the one its project is stored for and its
// documents name.
struct SaleClient {
    qint64 id = 0; // Client.Id; 0 while no client is loaded
    QString name;
    QString typeName;
    QString document;
    QString address;
    QString phone;
    QString email;
    QString observations;
};
