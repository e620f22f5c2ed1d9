/*
 * Runs the openssl tool to write a key and a certificate into the object's scratch folder, and
 * hands out their paths through one shared object.
 */
#include "TestCertificate.h"

#include <cstdlib>
#include <stdexcept>

const TestCertificate& TestCertificate::shared() {
    // Made on the first call; if the constructor throws, the next call tries again.
    static const TestCertificate certificate;
    return certificate;
}

TestCertificate::TestCertificate() : certificate(_folder.file("cert.pem")), key(_folder.file("key.pem")) {
    // -nodes leaves the key without a passphrase, and the IP entry in subjectAltName lets clients
    // that check the address accept 127.0.0.1.
    std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                          " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                          key + "' -out '" + certificate + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("openssl could not make a test certificate");
}
