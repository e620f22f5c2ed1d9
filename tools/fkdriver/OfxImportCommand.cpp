#include "DriverCommand.h"
#include "DriverSupport.h"
#include "FKDAccount.h"
#include "FKDCategory.h"
#include "FKDTransaction.h"
#include "FKDocumentDatabase.h"
#include "FKImportController.h"
#include "FKOfxImporter.h"
#include "ZuChangeScope.h"
#include "ZuTransaction.h"

#include <cstdio>

namespace {
FKDAccount::Pointer findOrCreateAccount(const std::string& name) {
    if (auto account = FKDAccount::findFirstByName(name)) return account;
    auto account = FKDAccount::createNewAccount();
    account->setName(name);
    account->saveAndUpdateCategory();
    return account;
}

int importOfxCommand(DriverArguments& args) {
    const std::string& path = args.positional(0, "DB");
    const std::string& file = args.positional(1, "FILE");
    const std::string& name = args.positional(2, "ACCOUNT");
    args.finish(3);
    if (!FKDAccount::isValidAccountName(name))
        throw UsageError("an account name has 1 to 25 characters and none of " +
                         std::string(FKDAccount::kInvalidAccountNameCharacters));
    auto document = openDocument(path);
    if (!document) return 1;
    int result = 0;
    std::vector<FKProblem> problems;
    {
        ZuChangeScope changes; // observers hear of the import once, merged
        // A refused file leaves nothing behind, not even the account made for it.
        ZuTransaction transaction;
        FKOfxImporter importer(findOrCreateAccount(name));
        result = importer.ProcessFile(file);
        problems = importer.Problems();
        if (result == 0)
            transaction.commit();
        else
            transaction.rollback();
    }
    std::printf("result\t%d\n", result);
    if (auto failure = FKImportController::alertMessage({result, problems}))
        std::fprintf(stderr, "fkdriver import-ofx: %s\n", failure->c_str());
    return result == 0 ? 0 : 1;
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
