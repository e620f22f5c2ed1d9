#pragma once

#include <string>

// Which application menu items are on. Without a document only the items that need none stay on: the
// users menu, Open Main Window, About, the user guide and Quit, and Exit Sync Mode while in sync mode;
// while the first-run wizard runs, the users menu and Open Main Window are off too, since no database
// opens behind its back. Print… needs a tab that prints. The account items want a selected account, the
// transaction items a selected transaction, and New and Edit Transaction the transaction editor.
class FKMenuValidation {
public:
    struct State {
        bool documentOpen = false;
        bool inSyncMode = false;
        bool conduitAvailable = false; // there is a session bus
        bool canPrint = false;         // the active tab of the main window prints
        bool accountSelected = false;
        bool transactionSelected = false;
        bool editorAvailable = false;
        bool firstRun = false; // the first-run wizard is not done
    };

    // `action` is the item's object name: the action's selector without its colon.
    static bool isEnabled(const std::string& action, const State& state);
};
