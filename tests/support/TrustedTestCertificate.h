#pragma once

#include "NQServerCommunicator.h"
#include "TestCertificate.h"

// Makes the communicator trust the test certificate (and only it) for a scope.
class TrustedTestCertificate {
public:
    TrustedTestCertificate() {
        NQServerCommunicator::sharedCommunicator().setCertificateAuthorityFile(
            TestCertificate::shared().certificate);
    }
    ~TrustedTestCertificate() { NQServerCommunicator::sharedCommunicator().setCertificateAuthorityFile(""); }
    TrustedTestCertificate(const TrustedTestCertificate&) = delete;
    TrustedTestCertificate& operator=(const TrustedTestCertificate&) = delete;
};
