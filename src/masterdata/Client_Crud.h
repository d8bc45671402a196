#pragma once

#include "PartyScreen.h"

// The clients' maintenance screen: create, modify or delete a client.
class Client_Crud : public PartyScreen {
    Q_OBJECT
public:
    explicit Client_Crud(QWidget* parent = nullptr);
};
