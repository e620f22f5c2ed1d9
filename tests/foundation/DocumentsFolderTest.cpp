/*
 * Checks that the documents folder follows an absolute XDG_DOCUMENTS_DIR and falls back to
 * Documents under HOME when the variable is unset (nullptr here) or relative, like "Dokumente".
 */
#include "DocumentsFolder.h"
#include "EnvironmentScope.h"

#include <gtest/gtest.h>

TEST(DocumentsFolder, IsXdgDocumentsDirElseDocumentsInHome) {
    EnvironmentScope home("HOME", "/home/ann");
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ann/Dokumente", "/home/ann/Dokumente"},
        {nullptr, "/home/ann/Documents"},
        {"Dokumente", "/home/ann/Documents"},
    };
    for (const auto& [documents, expected] : cases) {
        EnvironmentScope xdg("XDG_DOCUMENTS_DIR", documents);
        EXPECT_EQ(DocumentsFolder::path(), expected) << (documents ? documents : "unset");
    }
}
