#include "app/foundation/ErrorLog.h"

#include "app/foundation/SystemPaths.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/Event.h"
#include "platform/vb/VbRuntime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool appendLine(const QString& path, const QByteArray& line)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return f.write(line) == line.size();
}

QString fallbackFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/BorvaneEditer");
    return folder;
}

}  // namespace

QString ErrLogPath(const QString& fileName)
{
    const QString programFolder = ProgramFolder();
    const QFileInfo folder(programFolder);
    if (folder.isDir() && folder.isWritable())
        return programFolder + u'/' + fileName;
    return fallbackFolder() + u'/' + fileName;
}

void WriteErrLog(const QString& message, const QString& fileName)
{
    try {
        // "** ", the local date and time, the spacing item of five blanks, the message, CR LF.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QByteArray line = (QStringLiteral("** ") + stamp + QStringLiteral("     ") + message +
                                 QStringLiteral("\r\n")).toUtf8();
        const QString path = ErrLogPath(fileName);
        if (appendLine(path, line))
            return;
        const QString folder = fallbackFolder();
        QDir().mkpath(folder);
        appendLine(folder + u'/' + fileName, line);
    } catch (...) {
        // The callers are inside their own error handlers: a log that cannot be written is given up.
    }
}

bool HandledErrLog(ErrLog which, const QString& tag, const std::function<void()>& body) noexcept
{
    return HandledErrLog(which, tag, body, {});
}

bool HandledErrLog(ErrLog which, const QString& tag, const std::function<void()>& body,
                   const std::function<void(const QString&)>& onError) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        const QString description = vb::ErrorDescription(std::current_exception());
        try {
            if (onError)
                onError(description);
        } catch (...) {
        }
        const bool on = which == ErrLog::Form ? gLogFormErrors : gLogModuleErrors;
        if (on)
            WriteErrLog(tag + description, which == ErrLog::Form ? kFormLogFile : kModuleLogFile);
        return false;
    }
}

void InstallHandlerErrorLog()
{
    forms::SetHandlerErrorSink([](const QString& source, const QString& description) {
        if (gLogFormErrors)
            WriteErrLog(QStringLiteral(" [Err] ") + source + u' ' + description, kFormLogFile);
    });
}
