/*
 * Copies an institute record into a plain value and carries the directory's part of it back. The
 * record is read in one go, after which sign-ons are built from the copy alone.
 */
#include "FKInstituteFields.h"

#include "FKDFinancialInstitute.h"

namespace {
// The copy writes "none" as an empty text, the record as an empty optional; this translates on the
// way back.
std::optional<std::string> orNone(const std::string& text) {
    return text.empty() ? std::nullopt : std::optional(text);
}
} // namespace

FKInstituteFields FKInstituteFields::of(const FKDFinancialInstitute& institute) {
    return {.iUid = institute.iUid(),
            .name = institute.name(),
            .lastUpdate = institute.lastUpdate(),
            .lastProfileUpdate = institute.lastProfileUpdate(),
            .infoVersion = institute.infoVersion(),
            .url = institute.url(),
            .org = institute.org(),
            .fid = institute.fid(),
            .appId = institute.appId(),
            .appVer = institute.appVer(),
            .profile = institute.profile(),
            .requiresClientUID = institute.requiresClientUID()};
}

// Name, profile and both refresh dates are not written here; a caller that changes them sets them
// itself.
void FKInstituteFields::applyDetailsTo(FKDFinancialInstitute& institute) const {
    institute.setInfoVersion(infoVersion);
    institute.setUrl(orNone(url));
    institute.setOrg(orNone(org));
    institute.setAppId(orNone(appId));
    institute.setAppVer(orNone(appVer));
    institute.setFid(orNone(fid));
}

COfxClient::SignOn FKInstituteFields::signOn(std::string userId, std::string password) const {
    COfxClient::SignOn result;
    result.userId = std::move(userId);
    result.password = std::move(password);
    // The bank's values are copied, not moved, so the same fields can build further sign-ons.
    result.url = url;
    result.org = org;
    result.fid = fid;
    result.appId = appId;
    result.appVersion = appVer;
    result.profile = profile;
    return result;
}
