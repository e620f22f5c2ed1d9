/*
 * Stands in for the receiver of all three kinds of OFX answers, so that a test can compare the
 * order and the values of the client's calls with a list of strings. The Process methods and
 * setRequiresClientUID go through record, which adds a line and picks the answer. Progress is
 * separate: it leaves no line and takes no index, and only counts down.
 */
#pragma once

#include "COfxClient.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Records every call of the client as one line ("transaction DATE|AMOUNT|...", null texts as "-"),
// and can answer a chosen call with a non-zero result or stop at a chosen progress call.
class RecordingOfxHandler : public COfxClient::MGetStatementEventHandler,
                            public COfxClient::MGetAccountInfoEventHandler,
                            public COfxClient::MGetProfileEventHandler {
public:
    std::vector<std::string> calls;
    size_t failCall = SIZE_MAX; // the index of the call answered with `failResult`
    int failResult = 0;
    // With 2 here, two progress calls are answered with true and the third asks the client to
    // stop.
    int progressLeft = 1 << 30;

    bool Progress(unsigned short) override { return progressLeft-- > 0; }
    int ProcessAcctId(const char* accountId) override { return record("account", {accountId}); }
    int ProcessTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                           const char* name, const char* memo, const char* fitId) override {
        return record("transaction", {date, amount, type, checkNumber, name, memo, fitId});
    }
    int ProcessDtEnd(const char* endDate) override { return record("end", {endDate}); }
    int ProcessBalAmt(const char* balance) override { return record("balance", {balance}); }
    int ProcessBankAcctInfo(const char* bankId, const char* accountId, const char* accountType) override {
        return record("bank", {bankId, accountId, accountType});
    }
    int ProcessCreditCardAcctInfo(const char* accountId) override { return record("card", {accountId}); }
    int ProcessProfile(const char* profile) override { return record("profile", {profile}); }
    // This call has no result to return, so choosing it as failCall changes nothing, but it still
    // takes up an index.
    void setRequiresClientUID(bool required) override { record("clientuid", {required ? "Y" : "N"}); }

private:
    // Builds the line from the call's name and its values: "bank" with "1", null and "C" becomes
    // "bank 1|-|C". An empty text stays empty and so differs from null.
    int record(const char* call, std::initializer_list<const char*> values) {
        std::string line = call;
        const char* separator = " ";
        for (const char* value : values) {
            line.append(separator).append(value ? value : "-");
            separator = "|";
        }
        calls.push_back(line);
        // The line is already added, so size minus one is this call's own index, with the first
        // call at 0. The default SIZE_MAX matches no call.
        return calls.size() - 1 == failCall ? failResult : 0;
    }
};
