#pragma once

#include "FKAccountQuestion.h"
#include "FKFileType.h"
#include "FKImportController.h"
#include "FKImportView.h"
#include "FKWorkInProgress.h"

#include <memory>
#include <vector>

class UserDefaults;

// The File menu's imports: the file, then every question of the file, then the import, which never
// waits for the user. The work-in-progress guard is held from the menu action to the end, so that no
// sync or conduit writes into the file meanwhile. Cancel at any step imports nothing and tells nothing.
class FKImportActions {
public:
    // None is owned. The formats are read from the defaults at each import.
    FKImportActions(FKImportDocument& document, FKImportView& view, FKWorkInProgress& guard,
                    const UserDefaults& defaults)
        : _controller(document), _view(view), _guard(guard), _defaults(defaults) {}

    void importQif() { importFile(FKFileType::Qif); }
    void importCsv() { importFile(FKFileType::Csv); }
    void importOfx() { importFile(FKFileType::Ofx); }

private:
    // One import from its menu action to its end; it ends when the last answer waiting for it goes.
    struct Run {
        FKWorkInProgress::Scope scope;
        std::vector<FKAccountQuestion> questions;
        size_t next = 0;
    };
    using RunPointer = std::shared_ptr<Run>;

    void importFile(FKFileType type);
    void prepare(FKFileType type, const std::string& path, const RunPointer& run);
    void askNext(const RunPointer& run);
    void runImport(const RunPointer& run);
    // Asks before a file whose every record is in its account already goes in again.
    void askAgain(const RunPointer& run, const FKImportTally& tally);
    void finishImport(const std::function<FKImportResult()>& import);
    // The import's failure, if any, or what it brought.
    void tell(const FKImportResult& result);

    FKImportController _controller;
    FKImportView& _view;
    FKWorkInProgress& _guard;
    const UserDefaults& _defaults;
};
