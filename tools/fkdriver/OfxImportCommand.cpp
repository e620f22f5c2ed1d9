/*
 * Imports one statement file into a named account and prints the result code, then the tally on
 * success. The database, the account chooser and the import controller are built in that order,
 * each needed by what follows.
 */
#include "DriverAccountChooser.h"
#include "DriverCommand.h"
#include "DriverImportDocument.h"
#include "DriverSupport.h"
#include "FKDAccount.h"
#include "FKImportController.h"
#include "FKOfxImporter.h"

#include <cstdio>

namespace {
int importOfxCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    const std::string& file = args.positional(1, "FILE");
    const std::string& name = args.positional(2, "ACCOUNT");
    args.finish(3);
    // Checked before the database is opened, so a bad name ends as a usage error.
    if (!FKDAccount::isValidAccountName(name))
        throw UsageError("an account name has 1 to 25 characters and none of " +
                         std::string(FKDAccount::kInvalidAccountNameCharacters));
    auto database = openDocument(path);
    if (!database) return 1;
    DriverImportDocument document(*database);
    DriverAccountChooser chooser(name, name);
    FKImportController controller(document, chooser);
    // A refused file leaves nothing behind, not even the account made for it.
    FKImportResult result = controller.importOfx(file, [](FKDAccount::Pointer account) {
        return std::make_unique<FKOfxImporter>(std::move(account));
    });
    std::printf("result\t%d\n", result.code);
    if (result.code == 0) printImportTally(result.tally);
    // The message goes by alertMessage alone, while the exit code depends only on result.code.
    if (auto failure = FKImportController::alertMessage(result))
        std::fprintf(stderr, "fkdriver import-ofx: %s\n", failure->c_str());
    return result.code == 0 ? 0 : 1;
}

const DriverRegistration
    importOfx({"import-ofx",
               "DB FILE ACCOUNT",
               "import an OFX or QFX statement file into the account, created when "
               "missing; entries already imported are skipped, and a refused file changes nothing",
               {},
               importOfxCommand,
               true});
} // namespace
