#pragma once

#include "ScratchFolder.h"

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

// A canned HTTP or HTTPS server on 127.0.0.1 in a child process (loopback_server.py): it answers each
// request with the body of its first matching route, else with `body`, and records the requests. It
// stops by itself after a minute; the destructor ends it sooner.
class LoopbackServer {
public:
    struct Options {
        std::string status = "200 OK";
        std::vector<std::string> headers;
        std::string body;
        bool gzip = false;
        bool tls = false;
        size_t responseSize = 0; // when set, a body of this many bytes instead of `body`
        // Text found in the request line or body, and the body answered to it; the first found wins.
        std::vector<std::pair<std::string, std::string>> routes;
        // Seconds to wait before answering a request that holds `delayMatch` (any, when empty).
        double delay = 0;
        std::string delayMatch;
    };

    explicit LoopbackServer(const Options& options);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path = "/") const;
    // The raw requests received so far, in order.
    std::vector<std::string> requests() const;

private:
    void start(const std::vector<std::string>& arguments);

    ScratchFolder _folder;
    bool _tls;
    pid_t _pid = -1;
    int _port = 0;
};
