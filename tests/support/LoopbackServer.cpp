/*
 * Runs a Python web server as a child process and reads back the requests it recorded. The
 * constructor turns the options into command-line arguments, writing bodies to files in the
 * object's folder, and start launches the process and waits for its port. The constructor returns
 * only once that port is known, so url is usable at once. Requests come back through files in the
 * same folder, and the destructor stops the process.
 */
#include "LoopbackServer.h"

#include "TestCertificate.h"

#include <csignal>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
constexpr int kStartMilliseconds = 15000;

// The port the server prints on its first line.
int readPort(int fd) {
    // Reads one byte at a time up to the line end: "8080" and a newline give 8080. The time limit
    // applies to each byte, and 16 characters without a line end count as a failed start.
    std::string text;
    char c = 0;
    while (text.size() < 16) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kStartMilliseconds) != 1 || read(fd, &c, 1) != 1) break;
        if (c == '\n') return std::stoi(text);
        text += c;
    }
    throw std::runtime_error("the loopback server did not start");
}
} // namespace

LoopbackServer::LoopbackServer(const Options& options) : _tls(options.tls) {
    // The first entry is the program's own name as the child sees it, not an argument for the
    // script.
    std::vector<std::string> arguments{"python3",  FENMARK_SUPPORT_DIR "/loopback_server.py",
                                       "--record", _folder.path().string(),
                                       "--status", options.status,
                                       "--body",   _folder.write("body", options.body)};
    for (const std::string& header : options.headers)
        arguments.insert(arguments.end(), {"--header", header});
    if (options.gzip) arguments.push_back("--gzip");
    if (options.tls) {
        const TestCertificate& certificate = TestCertificate::shared();
        arguments.insert(arguments.end(), {"--cert", certificate.certificate, "--key", certificate.key});
    }
    for (size_t i = 0; i < options.routes.size(); ++i) {
        const auto& [text, body] = options.routes[i];
        // Each route is passed as its text, "=" and the path of a file with the body. The index in
        // the file name keeps the bodies apart.
        arguments.insert(arguments.end(),
                         {"--route", text + "=" + _folder.write("route-" + std::to_string(i), body)});
    }
    if (options.delay > 0) arguments.insert(arguments.end(), {"--delay", std::to_string(options.delay)});
    if (!options.delayMatch.empty()) arguments.insert(arguments.end(), {"--delay-match", options.delayMatch});
    if (options.responseSize)
        arguments.insert(arguments.end(), {"--response-size", std::to_string(options.responseSize)});
    start(arguments);
}

void LoopbackServer::start(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    // These pointers borrow the strings in arguments, which must stay unchanged until the process
    // is spawned. The list has to end with a null pointer.
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe, which is how the port reaches readPort.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    int failed = posix_spawnp(&_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end; otherwise a server that dies early would
    // not end the pipe, and readPort would wait out its time limit.
    close(pipeFds[1]);
    if (failed) {
        close(pipeFds[0]);
        throw std::runtime_error("python3 could not be started");
    }
    try {
        _port = readPort(pipeFds[0]);
    } catch (...) {
        // The constructor is about to fail and the destructor will not run, so the child is
        // stopped and reaped here.
        close(pipeFds[0]);
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        throw;
    }
    close(pipeFds[0]);
}

LoopbackServer::~LoopbackServer() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    // Waiting after the signal leaves no zombie, and the server is gone before its folder is
    // removed.
    waitpid(_pid, nullptr, 0);
}

std::string LoopbackServer::url(const std::string& path) const {
    return (_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(_port) + path;
}

std::vector<std::string> LoopbackServer::requests() const {
    std::vector<std::string> found;
    // The files are numbered from 0 without gaps, so the first one that cannot be opened ends the
    // list. With request-0.txt and request-1.txt present, two requests are returned in that order.
    for (int number = 0;; ++number) {
        std::ifstream file(_folder.file("request-" + std::to_string(number) + ".txt"), std::ios::binary);
        if (!file) return found;
        std::stringstream text;
        text << file.rdbuf();
        found.push_back(text.str());
    }
}
