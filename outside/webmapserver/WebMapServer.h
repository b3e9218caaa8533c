// The stand-in web map server: HTTP on 127.0.0.1 only. GET …server/Nimbrel.dll?NormalMap2&W&H&X&Y&Z&…
// is answered 200 with an image/gif of W × H pixels (GraticuleMap); a bad size or number gets 400,
// every other target 404, another method 405, a head that is no HTTP request 400 and a head of more
// than 8 KB 431. Each answer closes its connection. Nothing after the head is read: a client that
// closes its sending half once its request is sent gets its answer all the same.
//
// It stays up for every client: a request head must arrive whole within the request timeout (an idle
// or half-sent connection is closed then), an answer the client stops reading is dropped after the same
// time without progress, and the open connections are capped below the process's file limit: at the cap
// the oldest connection still waiting for its head is closed to make room. Pictures are painted on a
// small pool of threads, so that a large picture never holds the answers to other clients.
#pragma once

#include "outside/webmapserver/HttpRequestHead.h"
#include "outside/webmapserver/MapRequest.h"

#include <QThreadPool>
#include <QTcpServer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QEventLoop;
class QThread;
class QTcpSocket;
class QTimer;

namespace webmap {

// The answer for a status without a picture, with a short text body.
std::string PlainAnswer(int status);

struct ServerLimits {
    int requestTimeoutMs = 5000;  // a head must arrive whole within this; a stalled answer is dropped after it
    int maxConnections = 512;     // open connections at most; further capped by half the file limit
    int renderThreads = 4;        // painting threads (at most the machine's cores)
};

// The cap on open connections for a limit on the process's open files: half of them, so that the
// listening socket, the event loop and the fonts always find a file; at least 4.
int ConnectionCapFor(int wanted, std::uint64_t fileLimit);

class WebMapServer : public QTcpServer {
public:
    explicit WebMapServer(ServerLimits limits = {}, QObject* parent = nullptr);
    ~WebMapServer() override;

    // Listens on 127.0.0.1 at port (0: a free one); false, with the reason in errorString(), when not.
    bool Start(quint16 port);

    // Called on the server's thread with the target of every request head that arrived whole.
    void SetRequestObserver(std::function<void(const std::string&)> observer);

    // The cap on open connections fixed when the server started, and the connections open now.
    int ConnectionCap() const { return cap_; }
    int OpenConnections() const { return static_cast<int>(connections_.size()); }

private:
    enum class Stage { Head, Painting, Sending };
    struct Connection {
        QTcpSocket* socket = nullptr;  // a child of the server
        QTimer* timer = nullptr;       // a child of the socket
        Stage stage = Stage::Head;
    };

    void Accept();
    void AcceptFailed();
    void Read(std::uint64_t id);
    void Paint(std::uint64_t id, const MapRequest& request);
    void Send(std::uint64_t id, const std::string& answer);
    void Close(std::uint64_t id);
    static void StopReading(QTcpSocket* socket);
    bool CloseOldestWaiting();
    void ResumeAccepting();

    ServerLimits limits_;
    int cap_ = 0;
    std::function<void(const std::string&)> observer_;
    std::map<std::uint64_t, Connection> connections_;  // by id, ids in arrival order
    std::uint64_t nextId_ = 1;
    bool full_ = false;  // accepting paused at the cap until a connection closes
    QThreadPool painters_;
};

// A server on a thread of its own with its own event loop, for the tests: the client under test
// blocks its own thread while it waits for the answer. It keeps the target of every request.
class WebMapServerThread {
public:
    explicit WebMapServerThread(quint16 port = 0, ServerLimits limits = {});
    ~WebMapServerThread();
    WebMapServerThread(const WebMapServerThread&) = delete;
    WebMapServerThread& operator=(const WebMapServerThread&) = delete;

    // 0 when the server could not listen.
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;
    // The request targets answered so far, in arrival order.
    std::vector<std::string> Targets() const;
    // The connections the server holds open now, asked on its own thread; −1 when it is not running.
    int OpenConnections() const;
    // Waits until the server holds count connections open; false when it does not within timeoutMs.
    bool WaitForOpenConnections(int count, int timeoutMs) const;

private:
    std::unique_ptr<QThread> thread_;
    QEventLoop* loop_ = nullptr;
    WebMapServer* server_ = nullptr;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
};

}  // namespace webmap
