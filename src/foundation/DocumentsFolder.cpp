/*
 * Looks up the Documents folder through XdgFolder on each call.
 */
#include "DocumentsFolder.h"

#include "XdgFolder.h"

std::string DocumentsFolder::path() {
    return XdgFolder::path("XDG_DOCUMENTS_DIR", "Documents");
}
