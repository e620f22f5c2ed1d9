#pragma once

#include "Value.h"

#include <string>

struct FKInstituteFields;

// Reads the financial-institution directory server: the list of all banks, which replaces the local
// institutes, and one bank's details. The network requests block the calling thread, normally a
// worker; every database change runs on the main thread while the caller waits.
class FKFidbClient {
public:
    // The user default that holds the directory's base address (scheme and host).
    static constexpr const char* kDirectoryAddressKey = "FinancialDirectoryAddress";
    static constexpr const char* kDefaultDirectoryAddress = "http://fidir.quorvane.com";

    explicit FKFidbClient(std::string baseAddress);
    // The base address of the user defaults, else the built-in one.
    static FKFidbClient configuredClient();

    // Downloads the bank list and stores it. False, with nothing changed, when no answer arrived or
    // the download was cancelled meanwhile.
    bool updateFiList() const;
    // Stores a bank-list answer on the main thread: the banks replace every institute in one database
    // transaction (an answer without banks keeps them), and "VERSION" becomes the change number.
    static void processChanges(const Value::Dictionary& answer);
    // The bank's details into `fields`; false when no answer arrived.
    bool updateFiItem(FKInstituteFields& fields) const;

    const std::string& baseAddress() const { return _baseAddress; }

private:
    static void replaceInstitutes(const Value::Array& banks);

    std::string _baseAddress;
};
