// WebMapServer: the stand-in web map server as a program. scripts/run starts it on the port of
// Server.ini's "WebMapServer" (127.0.0.1 only) and stops it by its process id. Port 0 takes a free
// one; the port it listens on is written to standard error.
//   WebMapServer <port>
#include "outside/webmapserver/WebMapServer.h"

#include <QGuiApplication>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    int port = -1;
    if (argc == 2) {
        const char* end = argv[1] + std::strlen(argv[1]);
        if (std::from_chars(argv[1], end, port).ptr != end)
            port = -1;
    }
    if (port < 0 || port > 65535) {
        std::fprintf(stderr, "usage: WebMapServer <port 0-65535>\n");
        return 2;
    }
    // The pictures are painted off screen: no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    webmap::WebMapServer server;
    if (!server.Start(static_cast<quint16>(port))) {
        std::fprintf(stderr, "WebMapServer: cannot listen on 127.0.0.1:%d: %s\n", port,
                     server.errorString().toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(stderr, "WebMapServer: listening on http://127.0.0.1:%d/\n", static_cast<int>(server.serverPort()));
    return app.exec();
}
