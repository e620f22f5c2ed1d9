/*
 * Sends one request to an OFX server through COfxClient and prints the answer as tab-separated
 * lines. ofx picks the request by its first word, signOn gathers the address and credentials, and
 * the client hands each value to an OfxAnswerLines object. The lines are held back until the
 * outcome is known, so a failed request puts only its result code on standard output.
 */
#include "COfxClient.h"
#include "DriverCommand.h"
#include "NQServerCommunicator.h"
#include "OfxDateTime.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {
// Collects what a server answers as result lines, one per value handed on.
class OfxAnswerLines : public COfxClient::MGetStatementEventHandler,
                       public COfxClient::MGetAccountInfoEventHandler,
                       public COfxClient::MGetProfileEventHandler {
public:
    std::vector<std::string> lines;

    bool Progress(unsigned short) override { return true; }

    int ProcessAcctId(const char*) override { return 0; }
    int ProcessTransaction(const char* date, const char* amount, const char* type, const char* checkNumber,
                           const char* name, const char* memo, const char* fitId) override {
        // The columns follow a different order from the parameters, with fitId first. These lines
        // carry no leading word, unlike the account, balance, profile and clientuid lines.
        add({fitId, type, date, amount, name, memo, checkNumber});
        return 0;
    }
    // Balance and end date arrive in separate calls, so both are stored until addBalance joins
    // them; either may come first.
    int ProcessDtEnd(const char* endDate) override {
        _endDate = endDate;
        return 0;
    }
    int ProcessBalAmt(const char* balance) override {
        _balance = balance;
        return 0;
    }
    int ProcessBankAcctInfo(const char* bankId, const char* accountId, const char* accountType) override {
        add({"account", accountType, bankId, accountId});
        return 0;
    }
    int ProcessCreditCardAcctInfo(const char* accountId) override {
        // The empty bank column keeps the account number in the fourth column, where bank account
        // lines have it.
        add({"account", "CREDITCARD", "", accountId});
        return 0;
    }
    int ProcessProfile(const char* profile) override {
        add({"profile", profile});
        return 0;
    }
    void setRequiresClientUID(bool required) override { _clientUidRequired = required; }

    // Called once the request has returned, which puts the balance after the transactions. If
    // several balances were reported, the last one is printed.
    void addBalance() {
        if (_balance) add({"balance", _balance->c_str(), _endDate.c_str()});
    }
    void addClientUid() { add({"clientuid", _clientUidRequired ? "Y" : "N"}); }

private:
    // Tabs and line ends inside a value would break the line format.
    static std::string field(const char* text) {
        // A null pointer is turned into an empty column here, so add accepts null among its
        // fields.
        std::string value = text ? text : "";
        for (char& c : value)
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
        return value;
    }
    void add(std::initializer_list<const char*> fields) {
        std::string line;
        size_t index = 0;
        // The index is 0 for the first field only, so a tab goes before each later one: "a", ""
        // and "b" give "a\t\tb".
        for (const char* f : fields)
            line.append(index++ ? "\t" : "").append(field(f));
        lines.push_back(line);
    }

    // Unset means that no balance was reported, which differs from a balance of zero: the first
    // prints no line, the second does.
    std::optional<std::string> _balance;
    std::string _endDate;
    bool _clientUidRequired = false;
};

std::string password() {
    const char* value = std::getenv("FKDRIVER_PASSWORD");
    if (!value || !*value)
        throw UsageError("the password is read from the environment variable FKDRIVER_PASSWORD");
    return value;
}

// Positional 0 is the request word, so the URL is number 1. With anonymous set, --user may be left
// out; if it is given it still wins, and then the password is required too.
COfxClient::SignOn signOn(DriverArguments& args, bool anonymous) {
    COfxClient::SignOn s;
    s.url = args.positional(1, "URL");
    s.org = args.option("org").value_or("");
    s.fid = args.option("fid").value_or("");
    if (auto user = args.option("user")) {
        s.userId = *user;
        s.password = password();
    } else if (anonymous) {
        s.userId = s.password = COfxClient::kAnonymousUser;
    } else {
        throw UsageError("missing --user");
    }
    // Set on the shared communicator, so it has to happen before the caller makes its request.
    if (auto authorities = args.option("cainfo"))
        NQServerCommunicator::sharedCommunicator().setCertificateAuthorityFile(*authorities);
    return s;
}

// The client's error code is read only after a failure; success prints 0, followed by the
// collected lines.
int report(bool succeeded, const COfxClient& client, const OfxAnswerLines& answer) {
    std::printf("result\t%d\n", succeeded ? 0 : client.ErrorCode());
    if (!succeeded) {
        std::fprintf(stderr, "fkdriver ofx: %s\n", client.ErrorText().c_str());
        return 1;
    }
    for (const std::string& line : answer.lines)
        std::printf("%s\n", line.c_str());
    return 0;
}

int statement(DriverArguments& args) {
    COfxClient::SignOn s = signOn(args, false);
    std::string account = args.option("acct").value_or("");
    // An empty --acct is refused just like a missing one.
    if (account.empty()) throw UsageError("missing --acct");
    std::string bankId = args.option("bank-id", "");
    std::string type = args.option("type", "");
    std::string start = args.option("start", "");
    // The conversion serves only as a check: the request gets the text as typed, and an empty
    // start skips the check.
    if (!start.empty() && !ConvertOfxDate(start)) throw UsageError("--start needs a date YYYYMMDD");
    args.finish(2);
    COfxClient client;
    OfxAnswerLines answer;
    bool succeeded = client.GetStatement(s, bankId, account, type, start, answer);
    // Added whatever the outcome, because report leaves the collected lines out after a failure.
    answer.addBalance();
    return report(succeeded, client, answer);
}

int accounts(DriverArguments& args) {
    COfxClient::SignOn s = signOn(args, false);
    args.finish(2);
    COfxClient client;
    OfxAnswerLines answer;
    // The request runs while the arguments are evaluated. The answer is passed by reference, so
    // report sees the lines the request added.
    return report(client.GetAccountInfo(s, answer), client, answer);
}

int profile(DriverArguments& args) {
    COfxClient::SignOn s = signOn(args, true);
    args.finish(2);
    COfxClient client;
    OfxAnswerLines answer;
    bool succeeded = client.GetProfile(s, answer, true);
    // Added after the request so that it reflects what the server reported; it reads N if the
    // handler was never told otherwise.
    answer.addClientUid();
    return report(succeeded, client, answer);
}

int ofx(DriverArguments& args) {
    const std::string& what = args.positional(0, "statement, accounts or profile");
    if (what == "statement") return statement(args);
    if (what == "accounts") return accounts(args);
    if (what == "profile") return profile(args);
    throw UsageError("unknown request '" + what + "'");
}

const DriverRegistration registration({"ofx",
                                       "statement URL --org O --fid F --user U --acct A [--bank-id B] "
                                       "[--type T] [--start YYYYMMDD] [--cainfo PEM]\n"
                                       "      | accounts URL --org O --fid F --user U [--cainfo PEM]\n"
                                       "      | profile URL --org O --fid F [--user U] [--cainfo PEM]",
                                       "ask a bank's OFX server for a statement, the account list or its "
                                       "profile (password from FKDRIVER_PASSWORD)",
                                       {},
                                       ofx});
} // namespace
