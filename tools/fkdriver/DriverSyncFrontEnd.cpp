/*
 * Builds the sync front end from the command line: choices reads the arguments, checked refuses a
 * bad mode, and the constructor passes the result to the view and controller.
 */
#include "DriverSyncFrontEnd.h"

#include "SyncLogicClass.h"
#include "UserDefaults.h"

namespace {
// The driver runs after the first-run wizard, as the application does once it is set up.
UserDefaults& wizardDoneDefaults() {
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.registerDefaults({{kFKShowSyncWizardKey, true}});
    return defaults;
}
} // namespace

DriverSyncFrontEnd::Choices DriverSyncFrontEnd::choices(DriverArguments& args) {
    long long mode = args.integerOption("mode").value_or(SyncLogicClass::kMerge);
    bool allowNewDevice = args.flag("allow-new-device");
    // Tested before the cast, since 4294967296 would narrow to 0 and pass as a valid mode. The -1
    // keeps the refusal for checked.
    return {mode < 0 || mode > 2 ? -1 : static_cast<int>(mode), allowNewDevice};
}

DriverSyncFrontEnd::Choices DriverSyncFrontEnd::checked(Choices choices) {
    if (choices.mode < 0) throw UsageError("--mode must be 0, 1 or 2");
    return choices;
}

DriverSyncFrontEnd::DriverSyncFrontEnd(Choices choices)
    : _view(choices.mode, choices.allowNewDevice), _controller(_view, wizardDoneDefaults(), _mainThread) {}
