/*
 * Maps an action name and a snapshot of the state to on or off through a chain of tests, of which
 * the first that fits decides. The order matters: names tested above the documentOpen line can be
 * on without a document, those below it cannot.
 */
#include "FKMenuValidation.h"

#include <array>
#include <string_view>

bool FKMenuValidation::isEnabled(const std::string& action, const State& state) {
    if (action == "chooseUser" || action == "openCloseMainWindow") return !state.firstRun;
    static constexpr std::array<std::string_view, 4> kAlwaysOn{"about", "showHelp", "terminate",
                                                               "showSyncPreferenceWindow"};
    for (std::string_view always : kAlwaysOn)
        if (action == always) return true;
    if (action == "exitSyncMode") return state.conduitAvailable && state.inSyncMode;
    if (action == "printSpecial") return state.documentOpen && state.canPrint;
    if (action == "enterSyncMode") return state.conduitAvailable && (state.documentOpen || state.inSyncMode);
    if (!state.documentOpen) return false;
    if (action == "newTransaction") return state.editorAvailable && state.accountSelected;
    if (action == "editTransaction") return state.editorAvailable && state.transactionSelected;
    if (action == "deleteTransaction") return state.transactionSelected;
    for (std::string_view accountItem :
         {"showAccountInfo", "adjustEndingBalance", "purgeTransactions", "showOnlineSetupForCurrentAccount",
          "goOnlineActive", "reviewActive"})
        if (action == accountItem) return state.accountSelected;
    // An action not named above, even a misspelt one, is on as long as a document is open.
    return true;
}
