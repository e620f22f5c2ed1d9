#pragma once

#include "FKAccountChooser.h"
#include "FKFileFormats.h"
#include "FKImportDocument.h"

#include <functional>
#include <optional>
#include <string>

// The user's road into the QIF and CSV imports, once the file is chosen: asks for the account where
// the format needs one and runs the importer in one change scope, so that observers hear of the
// import once, merged. Results are the importers' (0, -1, -128, -2 to -4); an exception of the model
// passes on after the held-back changes are delivered and the transactions reloaded.
class FKImportController {
public:
    FKImportController(FKImportDocument& document, FKAccountChooser& chooser)
        : _document(document), _chooser(chooser) {}

    // Cancelling the account chooser imports nothing and gives 0.
    int importCsv(const std::string& path, const FKFileFormats& formats);
    // One database transaction; a file without account blocks asks for the account first.
    int importQif(const std::string& path, const FKFileFormats& formats);

    // The alert to show after an import with that result, if any.
    static std::optional<std::string> alertMessage(int result);

private:
    int doWithChangesHeld(const std::function<int()>& action);
    int importCsvFile(const std::string& path, const FKFileFormats& formats);
    int importQifFile(const std::string& path, const FKFileFormats& formats);

    FKImportDocument& _document;
    FKAccountChooser& _chooser;
};
