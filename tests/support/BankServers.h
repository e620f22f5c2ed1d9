#pragma once

#include "DirectoryFixtures.h"
#include "FKFidbClient.h"
#include "LoopbackServer.h"
#include "OfxFixtures.h"
#include "TrustedTestCertificate.h"
#include "UserDefaults.h"

#include <algorithm>
#include <string>
#include <vector>

// The financial-institution directory (http) and one bank (https, trusted) on loopback, the
// directory being the configured one for the scope. The directory lists `banks` and gives every bank
// the loopback bank's address; the bank answers profile and account-information requests.
class BankServers {
public:
    struct Options {
        std::string banks = DirectoryFixtures::bank(101, "First Example Bank");
        std::string accountInfo = OfxFixtures::accountInfo(OfxFixtures::bankAccount("4111", "ACTIVE"));
        // Without a sign-on list the bank requires a client UID.
        std::string profile = "<PROFRS><MSGSETLIST></MSGSETLIST><DTPROFUP>20090301<FINAME>Bank</PROFRS>";
        // The answer to statement requests.
        std::string statement =
            OfxFixtures::bankStatement("<LEDGERBAL><BALAMT>0.00<DTASOF>20090307</LEDGERBAL>");
        std::string bankPath = "/ofx";
        bool bankOverHttp = false;
        double directoryDelay = 0;
        // Seconds before the bank answers a statement request.
        double statementDelay = 0;
    };

    explicit BankServers(const Options& options)
        : _bank(bankOptions(options)), _directory(directoryOptions(options, _bank.url(options.bankPath))) {
        UserDefaults::standardUserDefaults().setObject(Value(_directory.url("")),
                                                       FKFidbClient::kDirectoryAddressKey);
    }
    ~BankServers() { UserDefaults::standardUserDefaults().removeObject(FKFidbClient::kDirectoryAddressKey); }
    BankServers(const BankServers&) = delete;
    BankServers& operator=(const BankServers&) = delete;

    const LoopbackServer& bank() const { return _bank; }
    const LoopbackServer& directory() const { return _directory; }

    // How many requests that server received holding `text`.
    static size_t count(const LoopbackServer& server, const std::string& text) {
        auto requests = server.requests();
        return std::count_if(requests.begin(), requests.end(), [&](const std::string& request) {
            return request.find(text) != std::string::npos;
        });
    }

private:
    static LoopbackServer::Options bankOptions(const Options& options) {
        LoopbackServer::Options bank;
        bank.tls = !options.bankOverHttp;
        bank.routes = {{"<PROFRQ>", OfxFixtures::profile("<CODE>0<SEVERITY>INFO", options.profile)},
                       {"<ACCTINFORQ>", options.accountInfo},
                       {"<STMTRQ>", options.statement}};
        bank.delay = options.statementDelay;
        bank.delayMatch = "<STMTRQ>";
        return bank;
    }
    static LoopbackServer::Options directoryOptions(const Options& options, const std::string& bankUrl) {
        LoopbackServer::Options directory;
        directory.headers = {"Content-Type: text/xml"};
        directory.routes = {{"Action=banklist", DirectoryFixtures::bankList(options.banks)},
                            {"Action=bankdetail", DirectoryFixtures::bankDetails(bankUrl)}};
        directory.delay = options.directoryDelay;
        return directory;
    }

    TrustedTestCertificate _trusted;
    LoopbackServer _bank;
    LoopbackServer _directory;
};
