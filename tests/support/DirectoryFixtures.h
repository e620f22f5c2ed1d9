/*
 * Builds the XML answers a test server gives for the bank list and for one bank's details, and
 * finds an address that refuses connections. Texts are put in unescaped, so a name or URL with an
 * ampersand must arrive already escaped.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// Answers of the financial-institution directory for the tests.
namespace DirectoryFixtures {
inline std::string bank(int uid, const std::string& name) {
    return "<BANK><UID>" + std::to_string(uid) + "</UID><BANKNAME>" + name + "</BANKNAME></BANK>";
}

inline std::string bankList(const std::string& banks, const std::string& version = "<VERSION>42</VERSION>") {
    return "<?xml version=\"1.0\"?><FIDB>" + version + "<BANKS>" + banks + "</BANKS></FIDB>";
}

inline std::string bankDetails(const std::string& url,
                               const std::string& fields = "<ORG>Bank</ORG><FID>1001</FID><QWIN>QWIN</QWIN>"
                                                           "<APPVER>1700</APPVER>") {
    return "<?xml version=\"1.0\"?><FIDB><URL>" + url + "</URL>" + fields + "</FIDB>";
}

// An address on 127.0.0.1 where nothing listens.
inline std::string closedAddress() {
    // Port 0 lets the system pick a free port, and getsockname reads back which one. The socket
    // never listens and is closed, so connecting there is refused as long as no other program
    // takes the port.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback port");
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}
} // namespace DirectoryFixtures
