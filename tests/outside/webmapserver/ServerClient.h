// Clients of the stand-in web map server for its tests: a whole request as the map control sends it
// (libcurl), and a plain loopback socket that sends what it is told and waits for the server to close.
#pragma once

#include "platform/inet/Http.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>

struct FetchedAnswer {
    inet::Reply reply;
    std::string body;
};

// The whole answer; firstBytes (when given) is called as the first bytes of the body arrive.
inline FetchedAnswer Fetch(const std::string& url, const std::function<void()>& firstBytes = {})
{
    FetchedAnswer answer;
    // Limits that only a hang reaches: a large picture on a busy machine takes its time.
    inet::Request request{url, "WebMapServerTest", inet::Timeouts{60000, 300000, 1, 0}, -1};
    answer.reply = inet::Get(request, [&](const char* data, std::size_t size, const inet::Reply&) {
        if (answer.body.empty() && size > 0 && firstBytes)
            firstBytes();
        answer.body.append(data, size);
        return true;
    });
    return answer;
}

// A blocking TCP connection to 127.0.0.1; closed when destroyed.
class LoopbackClient {
public:
    explicit LoopbackClient(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0)
            return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LoopbackClient()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool Connected() const { return fd_ >= 0; }

    bool Send(const std::string& bytes) const
    {
        return fd_ >= 0 && ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

    // Reads until the server closes the connection (end of stream or reset) or waitMs pass; true when
    // it closed. What came before the end is kept in received.
    bool WaitClosed(int waitMs, std::string* received = nullptr) const
    {
        if (fd_ < 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd one{fd_, POLLIN, 0};
            const int ready = ::poll(&one, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return false;
            char buffer[4096];
            const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
            if (got == 0 || (got < 0 && errno == ECONNRESET))
                return true;
            if (got < 0)
                return errno != EINTR && errno != EAGAIN;
            if (received)
                received->append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Closes the sending half (the server sees the end of the request stream), keeping the reading one.
    bool CloseSending() const { return fd_ >= 0 && ::shutdown(fd_, SHUT_WR) == 0; }

    // True while the server holds the connection open (nothing to read, no end of stream).
    bool StillOpen() const
    {
        if (fd_ < 0)
            return false;
        pollfd one{fd_, POLLIN, 0};
        return ::poll(&one, 1, 0) == 0;
    }

private:
    int fd_ = -1;
};
