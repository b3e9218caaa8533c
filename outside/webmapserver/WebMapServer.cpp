#include "outside/webmapserver/WebMapServer.h"

#include "outside/webmapserver/GraticuleMap.h"
#include "outside/webmapserver/HttpRequestHead.h"
#include "outside/webmapserver/MapRequest.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>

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

std::string AnswerFor(const RequestHead& head)
{
    if (head.method != "GET")
        return PlainAnswer(405);
    MapRequest request;
    const int status = ParseMapRequest(head.target, request);
    if (status != 200)
        return PlainAnswer(status);
    const std::vector<std::uint8_t> gif = GraticuleGif(request);
    if (gif.empty())
        return PlainAnswer(500);
    return Answer(200, "image/gif", std::string(gif.begin(), gif.end()));
}

WebMapServer::WebMapServer(QObject* parent) : QTcpServer(parent)
{
    connect(this, &QTcpServer::newConnection, this, &WebMapServer::Accept);
}

bool WebMapServer::Start(quint16 port) { return listen(QHostAddress::LocalHost, port); }

std::vector<std::string> WebMapServer::Targets() const
{
    std::lock_guard lock(mutex_);
    return targets_;
}

void WebMapServer::Accept()
{
    while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
    }
}

void WebMapServer::Read(QTcpSocket* socket)
{
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    QByteArray received = socket->property("received").toByteArray() + socket->readAll();
    RequestHead head;
    const HeadStatus status = ParseRequestHead(std::string_view(received.constData(), received.size()), head);
    if (status == HeadStatus::Incomplete) {
        socket->setProperty("received", received);
        return;
    }
    socket->setProperty("received", QVariant());
    socket->setProperty("answered", true);
    std::string answer;
    if (status == HeadStatus::TooLarge) {
        answer = PlainAnswer(431);
    } else if (status == HeadStatus::Malformed) {
        answer = PlainAnswer(400);
    } else {
        {
            std::lock_guard lock(mutex_);
            targets_.push_back(head.target);
        }
        answer = AnswerFor(head);
    }
    socket->write(answer.data(), static_cast<qint64>(answer.size()));
    socket->disconnectFromHost();
}

WebMapServerThread::WebMapServerThread(quint16 port)
{
    std::promise<int> listening;
    std::future<int> listened = listening.get_future();
    thread_.reset(QThread::create([this, port, &listening] {
        QEventLoop loop;
        WebMapServer server;
        const bool ok = server.Start(port);
        server_ = &server;
        loop_ = &loop;
        listening.set_value(ok ? server.serverPort() : 0);
        if (ok)
            loop.exec();
        server_ = nullptr;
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
    return server_ ? server_->Targets() : std::vector<std::string>();
}

}  // namespace webmap
