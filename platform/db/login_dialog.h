#pragma once
// The real login presenter: a modal dialog, centred on the screen, with the user name
// filled in and a password field that shows no characters. Needs a running application
// object; without one every login counts as cancelled.
#include "db/login_presenter.h"

class TLoginDialog : public TLoginPresenter {
public:
    // Shown on the GUI thread, from whichever thread asks.
    bool Login(const std::string& databaseName, std::string& userName, TSecret& password) override;

private:
    static bool Ask(const std::string& databaseName, std::string& userName, TSecret& password);
};
