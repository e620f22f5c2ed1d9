#include "FKMenuValidation.h"

#include <array>
#include <string_view>

bool FKMenuValidation::isEnabled(const std::string& action, const State& state) {
    static constexpr std::array<std::string_view, 6> kAlwaysOn{
        "chooseUser", "openCloseMainWindow", "about", "showHelp", "terminate", "showSyncPreferenceWindow"};
    for (std::string_view always : kAlwaysOn)
        if (action == always) return true;
    if (action == "exitSyncMode") return state.conduitAvailable && state.inSyncMode;
    if (action == "printSpecial") return state.documentOpen && state.canPrint;
    if (action == "enterSyncMode") return state.conduitAvailable && (state.documentOpen || state.inSyncMode);
    return state.documentOpen;
}
