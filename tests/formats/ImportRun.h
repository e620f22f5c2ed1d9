#pragma once

#include "FakeAccounts.h"
#include "RecordSummary.h"

#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// An importer on an in-memory account list whose account "Checking" is active.
template <class Importer> struct ImportRun {
    ImportRun() {
        importer.State().SetAccounts(&accounts);
        importer.State().SetActiveAccount(&checking);
    }

    int Import(const std::string& bytes) { return importer.ProcessBytes(bytes); }

    // The summaries of the imported transactions, in order.
    Lines Imported() const {
        Lines lines;
        for (const auto& imported : accounts.imported)
            lines.push_back(Summary(imported.record, accounts));
        return lines;
    }
    // The accounts the transactions went into.
    Lines ImportedInto() const {
        Lines names;
        for (const auto& imported : accounts.imported)
            names.push_back(imported.account);
        return names;
    }

    FakeAccounts accounts;
    FakeAccount& checking = accounts.AddAccount("Checking");
    Importer importer;
};
