#pragma once

#include <memory>
#include <string>

class FKDAccount;

// One question that an import asks the user before it begins, and its answer: which account takes
// what the file gives the proposed name (empty for the file's own account).
struct FKAccountQuestion {
    std::string proposedName;
    // The chosen account; none while unanswered or after Cancel. A new one comes unsaved, and the
    // import makes it in its own transaction.
    std::shared_ptr<FKDAccount> account;
    bool createdNewAccount = false;
};
