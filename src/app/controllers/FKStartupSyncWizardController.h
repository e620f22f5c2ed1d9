#pragma once

#include <string>

class UserDefaults;

// The first-run wizard's decisions: three pages (welcome, sync the phone, done), which buttons show,
// and how it ends. Until its first sync went through, no database opens, unless the user chooses to
// go on without a phone; a failed sync keeps the user on the sync page with a line saying so.
class FKStartupSyncWizardController {
public:
    enum class End { Terminate, OpenDatabase, OpenStandalone };

    explicit FKStartupSyncWizardController(UserDefaults& defaults) : _defaults(defaults) {}

    int page() const { return _page; }
    bool nextShown() const { return _page != 3; }
    bool nextEnabled() const { return _page == 1; }
    bool backShown() const { return _page != 3; }
    bool backEnabled() const { return _page == 2; }
    // The Cancel button reads Finish once the first sync went through.
    bool showsFinish() const { return _completed; }
    // "Use without a phone" is offered until a phone has synced.
    bool withoutPhoneShown() const { return !_completed; }
    bool completed() const { return _completed; }
    // The synced user's name; empty until then.
    const std::string& userName() const { return _userName; }
    // Why the wizard is still waiting; empty unless the last sync failed.
    const std::string& failure() const { return _failure; }

    void goNext();
    void goBack();
    // The first-run sync ended; `synced` when the phone's database became the user's.
    void syncFinished(const std::string& name, bool synced);
    // Cancel or Finish: Terminate before a good sync, else OpenDatabase with the wizard done for good.
    End finish();
    // "Use without a phone": the wizard is done for good and the standalone database opens.
    End useWithoutPhone();

private:
    UserDefaults& _defaults;
    int _page = 1;
    bool _completed = false;
    std::string _userName;
    std::string _failure;
};
