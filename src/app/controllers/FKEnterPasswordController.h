#pragma once

#include "FKEnterPasswordView.h"
#include "FKPasswordHost.h"

#include <string>
#include <vector>

// The password window shown before a protected database opens: the user (handheld users, and
// Standalone when the database to open is Standalone's) and the password, checked against that user's
// crib before the window hands them to the application.
class FKEnterPasswordController {
public:
    static constexpr double kFinishDelay = 0.1;

    FKEnterPasswordController(FKPasswordHost& host, FKEnterPasswordView& view) : _host(host), _view(view) {}

    // Empties the password, selects `user` and shows the window; the pop-up is enabled only at start-up
    // (while switching, the user was chosen in the users menu already).
    void askForPassword(bool switching, const FKPasswordUser& user);
    // OK: a wrong password alerts "Your password is incorrect. Passwords are case-sensitive." and the
    // window stays; a right one closes it and, after kFinishDelay, hands user and password to the host.
    void ok();
    // Closes the window and tells the host at once, with nothing.
    void cancel();

    bool didEnterPassword() const { return _accepted; }
    bool isSwitching() const { return _switching; }
    // The users of the pop-up, in its order.
    const std::vector<FKPasswordUser>& users() const { return _users; }

    // The pop-up's titles: the name, with the device id, as "Ann (0A1B)", when the name has two devices.
    static std::vector<FKEnterPasswordView::Item> items(const std::vector<FKPasswordUser>& users);

private:
    FKPasswordHost& _host;
    FKEnterPasswordView& _view;
    std::vector<FKPasswordUser> _users;
    bool _accepted = false;
    bool _switching = false;
};
