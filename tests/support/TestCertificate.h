#pragma once

#include "ScratchFolder.h"

#include <string>

// A self-signed certificate for 127.0.0.1, made with the openssl tool once per test process.
class TestCertificate {
public:
    static const TestCertificate& shared();

private:
    ScratchFolder _folder; // first: the paths below lie in it

public:
    const std::string certificate;
    const std::string key;

private:
    TestCertificate();
};
