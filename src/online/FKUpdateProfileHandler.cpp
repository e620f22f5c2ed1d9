/*
 * Keeps the received profile text and turns a cancelled download into a false Progress result.
 */
#include "FKUpdateProfileHandler.h"

#include "FKDownloadCancel.h"

bool FKUpdateProfileHandler::Progress(unsigned short) {
    return !FKDownloadCancel::downloadCanceled();
}

int FKUpdateProfileHandler::ProcessProfile(const char* profile) {
    _profile = profile;
    return 0;
}
