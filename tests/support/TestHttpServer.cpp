/*
 * A small HTTP server on the loopback address that serves files from a folder, or one fixed body,
 * to the code under test. One background thread accepts a connection, reads the request head,
 * answers according to the current mode and closes, so requests are handled strictly one after
 * another. Test code calls in from its own thread, and mutex_ guards the fixed reply and the
 * recorded paths and agent.
 */
#include "tests/support/TestHttpServer.h"

#include "outside/webmapserver/HttpRequestHead.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool SendAll(int socket, const std::string& data)
{
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // hung up into an error return instead of a SIGPIPE that would end the test program.
        const ssize_t n = send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

std::string Decode(const std::string& path)
{
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Needs two characters after the percent sign: "a%20b" becomes "a b", while a "%2" at the
        // end is copied as it stands.
        if (path[i] == '%' && i + 2 < path.size()) {
            out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += path[i];
        }
    }
    return out;
}

// The length is whatever the caller says, not measured from a body, which lets WrongLength
// announce a false one.
std::string Head(int status, std::size_t length, const std::string& contentType = std::string())
{
    std::ostringstream head;
    head << "HTTP/1.1 " << status << (status == 200 ? " OK" : status == 404 ? " Not Found" : " Status")
         << "\r\nContent-Length: " << length << "\r\n";
    if (!contentType.empty())
        head << "Content-Type: " << contentType << "\r\n";
    head << "Connection: close\r\n\r\n";
    return head.str();
}

}  // namespace

TestHttpServer::TestHttpServer(std::filesystem::path folder) : folder_(std::move(folder))
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname() reads back below, so servers
    // running side by side do not collide.
    address.sin_port = 0;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 16);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since Run() uses the listener. The socket already listens, so a client may
    // connect as soon as the constructor returns.
    thread_ = std::thread([this] { Run(); });
}

TestHttpServer::~TestHttpServer()
{
    // The order matters: the thread must have ended before the listener it polls is closed. The
    // wait is usually short, but a client that sends nothing can hold it for up to 2 seconds.
    stop_ = true;
    thread_.join();
    close(listener_);
}

std::string TestHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> TestHttpServer::Paths() const
{
    std::lock_guard lock(mutex_);
    return paths_;
}

void TestHttpServer::SetBody(const std::string& body, int status, const std::string& contentType)
{
    std::lock_guard lock(mutex_);
    // Stays set, so from here on every path gets this body and the folder is no longer read.
    fixed_ = true;
    body_ = body;
    status_ = status;
    contentType_ = contentType;
}

std::string TestHttpServer::LastAgent() const
{
    std::lock_guard lock(mutex_);
    return agent_;
}

int TestHttpServer::ClosedPort()
{
    // The socket is bound to get a free port number but never listens, so after the close a
    // connection there is refused unless something else takes the port.
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

void TestHttpServer::Run()
{
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 50 ms limit makes the loop look at stop_ again even when no client comes.
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Answer(client);
        close(client);
    }
}

void TestHttpServer::Answer(int client)
{
    std::string request;
    webmap::RequestHead head;
    char buffer[4096];
    while (true) {
        // Parses everything received so far on each round, as a head may arrive in several pieces.
        // The first round sees an empty request and goes on to read.
        const webmap::HeadStatus status = webmap::ParseRequestHead(request, head);
        if (status == webmap::HeadStatus::Complete)
            break;
        if (status != webmap::HeadStatus::Incomplete) {
            SendAll(client, Head(400, 0));
            return;
        }
        pollfd waiting{client, POLLIN, 0};
        if (poll(&waiting, 1, 2000) <= 0)
            return;
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::string& path = head.target;
    bool fixed = false;
    std::string body;
    int status = 200;
    std::string contentType;
    {
        // The reply's parts are copied together so that a SetBody() call cannot mix two replies,
        // and the lock is gone before the slow sending starts. The path is recorded, still
        // encoded, before any answer, so a client that has its reply finds it in Paths().
        std::lock_guard lock(mutex_);
        paths_.push_back(path);
        agent_ = head.Field("User-Agent");
        fixed = fixed_;
        body = body_;
        status = status_;
        contentType = contentType_;
    }
    const Mode mode = mode_;
    std::ifstream file;
    if (!fixed) {
        // The leading slash has to go: joining an absolute path would replace folder_ altogether.
        // "/a%20b.png" looks for "a b.png" in the folder.
        const std::filesystem::path local = folder_ / Decode(path).substr(1);
        std::error_code error;
        if (std::filesystem::is_regular_file(local, error))
            file.open(local, std::ios::binary);
    }
    // NotFound mode wins even over a fixed body and its status.
    if (mode == Mode::NotFound || (!fixed && !file.is_open())) {
        body = "<html>not found</html>";
        SendAll(client, Head(404, body.size()) + body);
        return;
    }
    if (!fixed)
        body.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    switch (mode) {
    case Mode::WrongLength:
        // Announces 10 bytes more than are sent, so the client sees the connection close too
        // early.
        SendAll(client, Head(status, body.size() + 10, contentType) + body);
        return;
    case Mode::Stall:
    case Mode::Slow: {
        // Half the body goes out, rounded down: of 5 bytes, 2 now. After the wait Slow sends the
        // other 3, while Stall closes without them.
        SendAll(client, Head(status, body.size(), contentType) + body.substr(0, body.size() / 2));
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(stallMs_.load());
        while (!stop_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (mode == Mode::Slow)
            SendAll(client, body.substr(body.size() / 2));
        return;
    }
    case Mode::Trickle: {
        SendAll(client, Head(status, body.size(), contentType));
        // One byte at a time with a pause after each: 5 bytes at a stallMs_ of 100 take about half
        // a second. The destructor's stop_ cuts both loops short.
        for (std::size_t i = 0; i < body.size() && !stop_; ++i) {
            if (!SendAll(client, body.substr(i, 1)))
                return;
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(stallMs_.load());
            while (!stop_ && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return;
    }
    default:
        SendAll(client, Head(status, body.size(), contentType) + body);
        return;
    }
}
