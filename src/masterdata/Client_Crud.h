#pragma once

#include "PartyScreen.h"

// The clients' maintenance screen: create, modify or delete a client.
class Client_Crud : public PartyScreen {
    Q_OBJECT
public:
    explicit Client_Crud(QWidget* parent = nullptr);

    // The screen in create mode, as the sales screens' "CREAR CLIENTE" buttons open it: in the
    // main window of `caller` (re-using the client screen when it is open there), centred in
    // its inner area, captioned "Nuevo Cliente", shown and brought to the front. Without a
    // main window around `caller` the screen opens as a window of its own.
    static Client_Crud* openInCreateMode(QWidget* caller);
};
