#include "FKImportController.h"

#include "FKDAccount.h"
#include "FKOfxImporter.h"
#include "OnlineDatabase.h"

#include <gtest/gtest.h>

namespace {
class NoDocument : public FKImportDocument {
public:
    void updateTransactions() override {}
    void updateClassesAndCategories() override {}
    void selectAccount(const std::shared_ptr<FKDAccount>& account) override { selected = account; }
    std::shared_ptr<FKDAccount> selected;
};

// Answers with the account of a name, or cancels.
class NamedChooser : public FKAccountChooser {
public:
    // An empty name plays the user who cancels: no account is chosen and the result is false. A
    // name that is not in the database has the same effect.
    bool createOrSelectAccount(const std::string& proposedName) override {
        proposed.push_back(proposedName);
        _chosen = name.empty() ? nullptr : FKDAccount::findFirstByName(name);
        return _chosen != nullptr;
    }
    std::shared_ptr<FKDAccount> account() const override { return _chosen; }
    bool createdNewAccount() const override { return false; }

    std::string name;
    std::vector<std::string> proposed;

private:
    FKDAccount::Pointer _chosen;
};

const std::string kStatement = std::string(FENMARK_TEST_DIR) + "/fixtures/checking.ofx";

// The controller gets a factory instead of a finished importer, because the account is known only
// after the chooser has answered.
FKImportResult importOfx(FKImportController& controller) {
    return controller.importOfx(kStatement, [](FKDAccount::Pointer account) {
        return std::make_unique<FKOfxImporter>(std::move(account));
    });
}

TEST(FKImportControllerOfx, CancelImportsNothingAndASecondImportAddsNothing) {
    OnlineDatabase database;
    NoDocument document;
    NamedChooser chooser;
    FKImportController controller(document, chooser);
    auto checking = FKDAccount::findFirstByName("Checking");

    FKImportResult cancelled = importOfx(controller);
    // A cancel is not an error: the code is 0 as after a good import, and there is no message to
    // show.
    EXPECT_EQ(cancelled.code, 0);
    EXPECT_FALSE(FKImportController::alertMessage(cancelled));
    EXPECT_TRUE(checking->transactions().empty());

    chooser.name = "Checking";
    EXPECT_EQ(importOfx(controller).code, 0);
    size_t imported = checking->transactions().size();
    // Without this check, an import that files nothing would also pass the comparison after the
    // third one.
    EXPECT_GT(imported, 0u);
    EXPECT_EQ(document.selected, checking);
    EXPECT_EQ(importOfx(controller).code, 0);
    EXPECT_EQ(checking->transactions().size(), imported);
    // The chooser was asked in all three imports, the cancelled one included, and got an empty
    // proposed name each time.
    EXPECT_EQ(chooser.proposed, (std::vector<std::string>{"", "", ""}));
}
} // namespace
