#pragma once

#include <string>

// The user's Documents folder, home of the "Fenmark Desktop" data folder.
class DocumentsFolder {
public:
    // $XDG_DOCUMENTS_DIR, else $HOME/Documents.
    static std::string path();
};
