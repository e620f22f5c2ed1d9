// One user action on a database file, for the tests that kill it at a disk sync:
//   kill_subject reconcile DB ACCOUNT       finishes the account's reconciliation under way
//   kill_subject delete-account DB ACCOUNT  deletes the account
#include "FKDAccount.h"
#include "FKDocumentDatabase.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kill_subject reconcile|delete-account DB ACCOUNT\n");
        return 2;
    }
    std::string action = argv[1];
    FKDocumentDatabase document(argv[2], FKDocumentDatabase::Intent::OpenExisting,
                                FKDocumentDatabase::Contents::ListsOnly);
    auto account = FKDAccount::findFirstByName(argv[3]);
    if (!document.canMigrate() || !account) return 1;
    if (action == "reconcile")
        account->finishReconcile();
    else if (action == "delete-account")
        account->deleteAccount();
    else
        return 2;
    return 0;
}
