#pragma once

#include "PartyScreen.h"

// The providers' maintenance screen: create, modify or delete a provider.
class Provider_Crud : public PartyScreen {
    Q_OBJECT
public:
    explicit Provider_Crud(QWidget* parent = nullptr);
};
