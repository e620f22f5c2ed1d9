/*
 * Refreshes an institute in two steps, directory details first and then the OFX profile, each
 * skipped when it is not due. Both steps work on the private copy of the fields and hand their
 * results to saveInstitute, which changes the stored record on the main thread. A failure leaves
 * its text behind and ends the run.
 */
#include "FKInstituteRefresh.h"

#include "COfxClient.h"
#include "FKDFinancialInstitute.h"
#include "FKDownloadCancel.h"
#include "FKUpdateProfileHandler.h"
#include "Localized.h"
#include "OnMainThread.h"

#include <fmt/format.h>

namespace {
// Runs `change` on the main thread on the institute with that directory number, and saves it; an
// institute that is no longer listed is left alone.
void saveInstitute(int iUid, const std::function<void(FKDFinancialInstitute&)>& change) {
    // The closures capture by reference, so this depends on runOnMainThread returning only after
    // the block has run.
    runOnMainThread([&] {
        auto institute = FKDFinancialInstitute::findFirstByIUid(iUid);
        if (!institute) return;
        change(*institute);
        institute->save();
    });
}
} // namespace

FKInstituteRefresh::FKInstituteRefresh(FKFidbClient client, FKInstituteFields fields)
    : _client(std::move(client)), _fields(std::move(fields)) {}

// Exactly 86400 seconds after the last refresh is not yet due, 86401 is. A last refresh in the
// future gives a negative age and is not due unless forced.
bool FKInstituteRefresh::isDue(const std::optional<Date>& lastRefresh, bool force) {
    return force || !lastRefresh ||
           Date::now().timeIntervalSinceReferenceDate() - lastRefresh->timeIntervalSinceReferenceDate() >
               kRefreshInterval;
}

bool FKInstituteRefresh::update(bool force) {
    _errorText.clear();
    // Details come first because the profile request signs on with the address and ids that they
    // may just have changed.
    if (isDue(_fields.lastUpdate, force) && !updateDetails()) return false;
    if (!isDue(_fields.lastProfileUpdate, force)) return true;
    // Checked after the due test, so a cancelled run with no profile left to fetch still counts as
    // a success.
    if (FKDownloadCancel::downloadCanceled()) return fail(localized("The download was cancelled."));
    return updateProfile(force);
}

bool FKInstituteRefresh::updateDetails() {
    if (!_client.updateFiItem(_fields))
        return fail(localized("The bank's details could not be downloaded from the financial-institution "
                              "directory."));
    // Stamped only after a success, so a failed step stays due at the next attempt.
    _fields.lastUpdate = Date::now();
    saveInstitute(_fields.iUid, [this](FKDFinancialInstitute& institute) {
        _fields.applyDetailsTo(institute);
        institute.setLastUpdate(_fields.lastUpdate);
    });
    return true;
}

bool FKInstituteRefresh::updateProfile(bool force) {
    COfxClient client;
    FKUpdateProfileHandler handler;
    if (!client.GetProfile(_fields.signOn(COfxClient::kAnonymousUser, COfxClient::kAnonymousUser), handler,
                           force))
        return fail(fmt::format(fmt::runtime(localized("The bank's profile could not be downloaded: {}")),
                                client.ErrorText()));
    // A bank whose profile has not changed sends none; the stored one then stays.
    bool received = !handler.profile().empty();
    if (received) {
        _fields.profile = handler.profile();
        _fields.requiresClientUID = handler.requiresClientUID();
    }
    // Stamped even when no profile came, so a bank with an unchanged one is not asked again until
    // the interval has passed.
    _fields.lastProfileUpdate = Date::now();
    saveInstitute(_fields.iUid, [&](FKDFinancialInstitute& institute) {
        if (received) {
            institute.setProfile(_fields.profile);
            institute.setRequiresClientUID(_fields.requiresClientUID);
        }
        institute.setLastProfileUpdate(_fields.lastProfileUpdate);
    });
    return true;
}

// Returns false so that a failing step can store its text and leave in one statement.
bool FKInstituteRefresh::fail(std::string text) {
    _errorText = std::move(text);
    return false;
}
