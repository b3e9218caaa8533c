// A small HTTP server on 127.0.0.1 for the download tests: it serves the files of a folder, logs
// the paths it was asked for and, on request, answers 404, announces more bytes than it sends,
// stalls in the middle of an answer or trickles it byte by byte. It runs on a thread of its own, since the client under test
// blocks the test's thread.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestHttpServer {
public:
    enum class Mode {
        Serve,        // the file named by the path, 404 when there is none
        NotFound,     // 404 for every path
        WrongLength,  // announces 10 bytes more than it sends, then closes
        Stall,        // sends the headers and half the body, then waits stallMs before closing
        Slow,         // sends half the body, waits stallMs, then sends the rest
        Trickle,      // sends the headers, then one byte of the body every stallMs
    };

    explicit TestHttpServer(std::filesystem::path folder);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    int Port() const { return port_; }
    void SetMode(Mode mode) { mode_ = mode; }
    void SetStallMs(int ms) { stallMs_ = ms; }
    // Answers every path with this body and status (and content type) instead of the folder's files;
    // the mode still applies (WrongLength, Stall, Slow).
    void SetBody(const std::string& body, int status = 200, const std::string& contentType = "application/octet-stream");
    // The request paths in arrival order (as sent, not decoded) and the User-Agent of the last one.
    std::vector<std::string> Paths() const;
    std::string LastAgent() const;

    // A port on 127.0.0.1 where nothing listens.
    static int ClosedPort();

private:
    void Run();
    void Answer(int client);

    std::filesystem::path folder_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<Mode> mode_{Mode::Serve};
    std::atomic<int> stallMs_{2000};
    mutable std::mutex mutex_;
    std::vector<std::string> paths_;
    bool fixed_ = false;
    std::string body_;
    int status_ = 200;
    std::string contentType_;
    std::string agent_;
    std::thread thread_;
};
