// The stand-in web map server: HTTP on 127.0.0.1 only. GET …server/Nimbrel.dll?NormalMap2&W&H&X&Y&Z&…
// is answered 200 with an image/gif of W × H pixels (GraticuleMap); a bad size or number gets 400,
// every other target 404, another method 405, a head that is no HTTP request 400 and a head of more
// than 8 KB 431. Each answer closes its connection.
#pragma once

#include "outside/webmapserver/HttpRequestHead.h"

#include <QTcpServer>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QEventLoop;
class QThread;
class QTcpSocket;

namespace webmap {

// The whole answer (status line, fields, body) for a request head that has arrived whole.
std::string AnswerFor(const RequestHead& head);
// The answer for a status without a picture, with a short text body.
std::string PlainAnswer(int status);

class WebMapServer : public QTcpServer {
public:
    explicit WebMapServer(QObject* parent = nullptr);

    // Listens on 127.0.0.1 at port (0: a free one); false, with the reason in errorString(), when not.
    bool Start(quint16 port);

    // The request targets answered so far, in arrival order (safe from any thread).
    std::vector<std::string> Targets() const;

private:
    void Accept();
    void Read(QTcpSocket* socket);

    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
};

// A server on a thread of its own with its own event loop, for the tests: the client under test
// blocks its own thread while it waits for the answer.
class WebMapServerThread {
public:
    explicit WebMapServerThread(quint16 port = 0);
    ~WebMapServerThread();
    WebMapServerThread(const WebMapServerThread&) = delete;
    WebMapServerThread& operator=(const WebMapServerThread&) = delete;

    // 0 when the server could not listen.
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;
    std::vector<std::string> Targets() const;

private:
    std::unique_ptr<QThread> thread_;
    WebMapServer* server_ = nullptr;  // lives on the thread, deleted there
    QEventLoop* loop_ = nullptr;
    int port_ = 0;
};

}  // namespace webmap
