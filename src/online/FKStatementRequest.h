#pragma once

#include "COfxClient.h"
#include "FKInstituteFields.h"

#include <string>

class FKDAccount;
class FKDFinancialInstitute;

// Everything one statement request needs, copied on the main thread from the account, its institute
// and its login, so that the job on the worker thread touches no record.
struct FKStatementRequest {
    std::string accountName;
    FKInstituteFields institute;
    // The login, password and client UID; the institute's fields go in once it has been refreshed.
    COfxClient::SignOn signOn;
    std::string bankId;
    std::string number;
    std::string accountType;
    // The end of the last statement received: the new one starts there.
    std::string start;

    // The ACCTTYPE of an account type index; "" for the types that have none.
    static std::string ofxAccountType(int typeIndex);
    static FKStatementRequest make(const FKDAccount& account, const FKDFinancialInstitute& institute,
                                   std::string login, std::string password, std::string clientUID);
    // The sign-on with the (refreshed) institute's server fields.
    COfxClient::SignOn signOnFor(const FKInstituteFields& fields) const;
};
