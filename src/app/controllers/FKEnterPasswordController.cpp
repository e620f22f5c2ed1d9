/*
 * Fills the password window from the host's users and, on OK, has the host check the password
 * before the opening is finished. askForPassword must come first: it sets the sorted list that
 * ok() indexes and the switching flag that both endings pass back.
 */
#include "FKEnterPasswordController.h"

#include "Localized.h"

#include <algorithm>
#include <strings.h>

namespace {
bool caseInsensitiveLess(const FKPasswordUser& a, const FKPasswordUser& b) {
    int order = strcasecmp(a.name.c_str(), b.name.c_str());
    // Names that differ at most in case are ordered by device id, so the host's order does not
    // show through.
    return order != 0 ? order < 0 : a.deviceId < b.deviceId;
}
} // namespace

std::vector<FKEnterPasswordView::Item>
FKEnterPasswordController::items(const std::vector<FKPasswordUser>& users) {
    std::vector<FKEnterPasswordView::Item> items;
    for (const FKPasswordUser& user : users) {
        // The comparison is exact, unlike the sort's: "Ann" and "ann" both stay without a device
        // id.
        bool shared = std::count_if(users.begin(), users.end(),
                                    [&](const FKPasswordUser& other) { return other.name == user.name; }) > 1;
        items.push_back({shared ? user.name + " (" + user.deviceId + ")" : user.name, user.deviceId});
    }
    return items;
}

void FKEnterPasswordController::askForPassword(bool switching, const FKPasswordUser& user) {
    _users = _host.palmUsers();
    std::sort(_users.begin(), _users.end(), caseInsensitiveLess);
    // Standalone is no handheld user, yet its database may be the protected one to open.
    if (std::find(_users.begin(), _users.end(), user) == _users.end()) _users.insert(_users.begin(), user);
    _switching = switching;
    _accepted = false;
    _view.clearPassword();
    // Searched only now, because a user inserted above sits at index 0 and moves the others down.
    auto selected = std::find(_users.begin(), _users.end(), user) - _users.begin();
    _view.setUsers(items(_users), static_cast<size_t>(selected), !switching);
    _view.showWindow();
}

void FKEnterPasswordController::ok() {
    size_t index = _view.selectedIndex();
    // An index past the list, as with no users, ends OK without an alert.
    if (index >= _users.size()) return;
    FKEnteredPassword entered{_users[index], _view.password()};
    if (!_host.checkPassword(entered.user, entered.password)) {
        _view.alert(localized("Your password is incorrect. Passwords are case-sensitive."));
        return;
    }
    _accepted = true;
    _view.hideWindow();
    _view.runAfter(kFinishDelay, [this, entered] { _host.finishOpeningWithPassword(entered, _switching); });
}

void FKEnterPasswordController::cancel() {
    _accepted = false;
    _view.hideWindow();
    _host.finishOpeningWithPassword(std::nullopt, _switching);
}
