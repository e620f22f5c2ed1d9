#include "DriverCommand.h"
#include "DriverSyncFrontEnd.h"
#include "PrivateTempFolder.h"
#include "SyncFileOperations.h"
#include "SyncLogicClass.h"

#include <cstdio>

namespace {
// Runs what the sync front end runs for a database received from a phone. The file is received into
// the private temporary folder; on success the database that would go back to the phone replaces
// HANDHELD.
int mergeCommand(DriverArguments& args) {
    const std::string& handheld = args.positional(0, "HANDHELD");
    auto choices = DriverSyncFrontEnd::choices(args);
    args.finish(1);
    DriverSyncFrontEnd frontEnd(DriverSyncFrontEnd::checked(choices));
    FKiPhoneSyncController& controller = frontEnd.controller();

    std::string received = PrivateTempFolder::shared().path() + "/FenmarkDatabase.db";
    SyncFileOperations::copy(handheld, received);
    // The driver's view answers at once.
    int result = FKiPhoneSyncController::kNotADatabase;
    controller.databaseReceived(received, [&result](int replied) { result = replied; });
    frontEnd.mainThread().runPending();
    std::printf("result\t%d\ndatabase\t%s\n", result, controller.currentDataBasePath().c_str());
    bool merged = result == SyncLogicClass::kMerged || result == SyncLogicClass::kDesktopCreated;
    if (merged) SyncFileOperations::copy(received, handheld);
    if (const auto& problem = controller.problem())
        std::fprintf(stderr, "fkdriver merge: %s\n", problem->description().c_str());
    else if (!merged)
        std::fprintf(stderr, "fkdriver merge: no merge (result %d)\n", result);
    return merged ? 0 : 1;
}

const DriverRegistration merge({"merge",
                                "HANDHELD [--mode 0|1|2] [--allow-new-device]",
                                "merge a database received from a phone into its user's desktop database "
                                "(HOME or XDG_DOCUMENTS_DIR names the documents folder); mode 0 merges, 1 "
                                "makes the desktop database the handheld's, 2 sends the desktop's back",
                                {"allow-new-device"},
                                mergeCommand});
} // namespace
