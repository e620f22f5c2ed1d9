/*
 * Gathers what a statement download needs into plain values, so that the exchange can run without
 * touching the account or institute records.
 */
#include "FKStatementRequest.h"

#include "FKDAccount.h"
#include "FKDFinancialInstitute.h"

// Index 7 gives "CREDITLINE"; an index without a case, such as 2, gives "".
std::string FKStatementRequest::ofxAccountType(int typeIndex) {
    switch (typeIndex) {
    case 0:
        return "CHECKING";
    case 1:
        return "SAVINGS";
    case 6:
        return "MONEYMRKT";
    case 7:
        return "CREDITLINE";
    default:
        return "";
    }
}

FKStatementRequest FKStatementRequest::make(const FKDAccount& account, const FKDFinancialInstitute& institute,
                                            std::string login, std::string password, std::string clientUID) {
    FKStatementRequest request;
    request.accountName = account.name();
    request.institute = FKInstituteFields::of(institute);
    request.signOn.userId = std::move(login);
    request.signOn.password = std::move(password);
    request.signOn.clientUid = std::move(clientUID);
    request.bankId = account.bankId();
    request.number = account.number();
    request.accountType = ofxAccountType(static_cast<int>(account.typeIndex()));
    // The statement processor stores each statement's ending date here, so the next request starts
    // where the last one ended.
    request.start = account.dtEnd();
    return request;
}

// Takes the fields as an argument rather than from `institute`, so a caller can pass refreshed
// ones with the same login.
COfxClient::SignOn FKStatementRequest::signOnFor(const FKInstituteFields& fields) const {
    COfxClient::SignOn result = fields.signOn(signOn.userId, signOn.password);
    result.clientUidRequired = fields.requiresClientUID;
    result.clientUid = signOn.clientUid;
    return result;
}
