#include "outside/webmapserver/WebMapServer.h"

#include "outside/webmapserver/GraticuleMap.h"
#include "outside/webmapserver/HttpRequestHead.h"
#include "outside/webmapserver/MapRequest.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <future>

namespace webmap {

namespace {

const char* ReasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 431: return "Request Header Fields Too Large";
    default: return "Internal Server Error";
    }
}

std::string Answer(int status, const char* contentType, const std::string& body)
{
    return "HTTP/1.1 " + std::to_string(status) + " " + ReasonOf(status) + "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

std::string PlainAnswer(int status)
{
    return Answer(status, "text/plain; charset=us-ascii", std::to_string(status) + " " + ReasonOf(status) + "\n");
}

int ConnectionCapFor(int wanted, std::uint64_t fileLimit)
{
    const std::uint64_t half = fileLimit / 2;
    const std::uint64_t cap = std::min<std::uint64_t>(static_cast<std::uint64_t>(std::max(wanted, 0)), half);
    return static_cast<int>(std::max<std::uint64_t>(cap, 4));
}

WebMapServer::WebMapServer(ServerLimits limits, QObject* parent) : QTcpServer(parent), limits_(limits)
{
    // Connections are taken one at a time, so that none waits inside the server beyond the cap.
    setMaxPendingConnections(1);
    painters_.setMaxThreadCount(std::clamp(limits_.renderThreads, 1, std::max(QThread::idealThreadCount(), 1)));
    connect(this, &QTcpServer::newConnection, this, &WebMapServer::Accept);
    connect(this, &QTcpServer::acceptError, this, &WebMapServer::AcceptFailed);
}

WebMapServer::~WebMapServer()
{
    // A picture still being painted posts its answer to this server: wait for it, the posted answer
    // then goes with the server.
    painters_.clear();
    painters_.waitForDone();
}

bool WebMapServer::Start(quint16 port)
{
    rlimit files{};
    const std::uint64_t fileLimit =
        getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY ? files.rlim_cur : UINT64_MAX;
    cap_ = ConnectionCapFor(limits_.maxConnections, fileLimit);
    return listen(QHostAddress::LocalHost, port);
}

void WebMapServer::SetRequestObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

void WebMapServer::Accept()
{
    while (hasPendingConnections()) {
        if (static_cast<int>(connections_.size()) >= cap_ && !CloseOldestWaiting()) {
            // Every connection is being answered: the newcomer waits in the queue of the system.
            full_ = true;
            pauseAccepting();
            return;
        }
        QTcpSocket* socket = nextPendingConnection();
        if (!socket)
            return;
        const std::uint64_t id = nextId_++;
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        timer->start(limits_.requestTimeoutMs);
        // The head is read without taking it from the socket, and the socket reads no further than a
        // head may reach (one byte more tells a head too large).
        socket->setReadBufferSize(static_cast<qint64>(MaxRequestHead) + 1);
        connections_.emplace(id, Connection{socket, timer, Stage::Head});
        connect(timer, &QTimer::timeout, this, [this, id] { Close(id); });
        connect(socket, &QTcpSocket::disconnected, this, [this, id] { Close(id); });
        connect(socket, &QTcpSocket::readyRead, this, [this, id] { Read(id); });
        connect(socket, &QTcpSocket::bytesWritten, timer, [timer, this] { timer->start(limits_.requestTimeoutMs); });
        // Bytes may have come with the connection.
        if (socket->bytesAvailable() > 0)
            Read(id);
    }
}

void WebMapServer::AcceptFailed()
{
    // Out of files (or another failure of the system's accept): the server has stopped accepting. Make
    // room if a waiting connection can go, and try again shortly either way.
    CloseOldestWaiting();
    QTimer::singleShot(50, this, [this] {
        if (!full_)
            resumeAccepting();
    });
}

bool WebMapServer::CloseOldestWaiting()
{
    // The ids grow with the arrival, so the first waiting one in the map is the oldest.
    const auto oldest = std::find_if(connections_.begin(), connections_.end(),
                                     [](const auto& entry) { return entry.second.stage == Stage::Head; });
    if (oldest == connections_.end())
        return false;
    Close(oldest->first);
    return true;
}

void WebMapServer::ResumeAccepting()
{
    if (!full_)
        return;
    full_ = false;
    resumeAccepting();
    // The connection that waited when accepting stopped is taken now.
    QMetaObject::invokeMethod(this, &WebMapServer::Accept, Qt::QueuedConnection);
}

void WebMapServer::Close(std::uint64_t id)
{
    const auto found = connections_.find(id);
    if (found == connections_.end())
        return;
    QTcpSocket* socket = found->second.socket;
    connections_.erase(found);
    socket->abort();
    socket->deleteLater();
    ResumeAccepting();
}

void WebMapServer::Read(std::uint64_t id)
{
    const auto found = connections_.find(id);
    if (found == connections_.end())
        return;
    Connection& connection = found->second;
    if (connection.stage != Stage::Head)
        return;
    const QByteArray received = connection.socket->peek(connection.socket->bytesAvailable());
    RequestHead head;
    const HeadStatus status = ParseRequestHead(std::string_view(received.constData(), received.size()), head);
    if (status != HeadStatus::Incomplete)
        StopReading(connection.socket);
    switch (status) {
    case HeadStatus::Incomplete:
        return;
    case HeadStatus::TooLarge:
        Send(id, PlainAnswer(431));
        return;
    case HeadStatus::Malformed:
        Send(id, PlainAnswer(400));
        return;
    case HeadStatus::Complete:
        break;
    }
    if (observer_)
        observer_(head.target);
    if (head.method != "GET") {
        Send(id, PlainAnswer(405));
        return;
    }
    MapRequest request;
    const int answer = ParseMapRequest(head.target, request);
    if (answer != 200) {
        Send(id, PlainAnswer(answer));
        return;
    }
    Paint(id, request);
}

void WebMapServer::Paint(std::uint64_t id, const MapRequest& request)
{
    Connection& connection = connections_.at(id);
    connection.stage = Stage::Painting;
    connection.timer->stop();
    // Small pictures go first when the painters are busy.
    const int priority = std::int64_t{request.width} * request.height <= 1024 * 1024 ? 1 : 0;
    painters_.start(
        [this, id, request] {
            std::string answer;
            try {
                const std::vector<std::uint8_t> gif = GraticuleGif(request);
                answer = gif.empty() ? PlainAnswer(500) : Answer(200, "image/gif", std::string(gif.begin(), gif.end()));
            } catch (const std::exception&) {
                answer = PlainAnswer(500);  // out of memory for the picture: the client hears so
            }
            QMetaObject::invokeMethod(
                this, [this, id, answer = std::move(answer)] { Send(id, answer); }, Qt::QueuedConnection);
        },
        priority);
}

void WebMapServer::StopReading(QTcpSocket* socket)
{
    // A read buffer held full stops the socket reading: the end of the client's sending is never seen,
    // so that a client that closed its sending half after its request (as it may) keeps its connection
    // until the answer is written. A client that goes altogether is seen when the answer is written.
    socket->setReadBufferSize(std::max<qint64>(socket->bytesAvailable(), 1));
}

void WebMapServer::Send(std::uint64_t id, const std::string& answer)
{
    const auto found = connections_.find(id);
    if (found == connections_.end())
        return;  // the client went while its picture was painted
    Connection& connection = found->second;
    connection.stage = Stage::Sending;
    connection.timer->start(limits_.requestTimeoutMs);
    connection.socket->write(answer.data(), static_cast<qint64>(answer.size()));
    connection.socket->disconnectFromHost();
}

WebMapServerThread::WebMapServerThread(quint16 port, ServerLimits limits)
{
    std::promise<int> listening;
    std::future<int> listened = listening.get_future();
    thread_.reset(QThread::create([this, port, limits, &listening] {
        QEventLoop loop;
        WebMapServer server(limits);
        server.SetRequestObserver([this](const std::string& target) {
            std::lock_guard lock(mutex_);
            targets_.push_back(target);
        });
        const bool ok = server.Start(port);
        loop_ = &loop;
        server_ = &server;
        listening.set_value(ok ? server.serverPort() : 0);
        if (ok)
            loop.exec();
    }));
    thread_->start();
    port_ = listened.get();
}

WebMapServerThread::~WebMapServerThread()
{
    if (port_ != 0)
        QMetaObject::invokeMethod(loop_, "quit", Qt::QueuedConnection);
    thread_->wait();
}

std::string WebMapServerThread::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::vector<std::string> WebMapServerThread::Targets() const
{
    std::lock_guard lock(mutex_);
    return targets_;
}

int WebMapServerThread::OpenConnections() const
{
    if (port_ == 0)
        return -1;
    int open = -1;
    QMetaObject::invokeMethod(server_, [this, &open] { open = server_->OpenConnections(); }, Qt::BlockingQueuedConnection);
    return open;
}

bool WebMapServerThread::WaitForOpenConnections(int count, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (OpenConnections() == count)
            return true;
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
}

}  // namespace webmap
