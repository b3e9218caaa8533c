/*
 * Runs procedure bodies under a catch-all and turns what they throw into lines of a text log.
 * HandledErrLog and LogCaughtError describe the current exception and hand it to writeHandled,
 * which tests the global switch of the chosen log before it calls WriteErrLog. Errors from control
 * event handlers arrive through the sink set by InstallHandlerErrorLog. WriteErrLog looks at no
 * switch itself, so a caller that uses it directly has to test one first.
 */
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
#include <cstdio>

namespace {

bool appendLine(const QString& path, const QByteArray& line)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // A short write counts as a failure too, and WriteErrLog then writes the whole line again in
    // the fallback folder.
    return f.write(line) == line.size();
}

QString fallbackFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/BorvaneEditer");
    return folder;
}

// A handler's line, to the log of `which` when that log's switch is on.
void writeHandled(ErrLog which, const QString& message) noexcept
{
    const bool on = which == ErrLog::Form ? gLogFormErrors : gLogModuleErrors;
    if (on)
        WriteErrLog(message, which == ErrLog::Form ? kFormLogFile : kModuleLogFile);
}

}  // namespace

QString ErrLogPath(const QString& fileName)
{
    const QString programFolder = ProgramFolder();
    const QFileInfo folder(programFolder);
    // Only the folder is tested, so opening the file in it can still fail; WriteErrLog has its
    // second attempt for that.
    if (folder.isDir() && folder.isWritable())
        return programFolder + u'/' + fileName;
    return fallbackFolder() + u'/' + fileName;
}

void WriteErrLog(const QString& message, const QString& fileName)
{
    try {
        // "** ", the local date and time, the spacing item of five blanks, the message, CR LF. A message
        // of several lines (a description with a line break) stays one line: each break becomes a blank.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QString text = message;
        // The pair goes first: "a\r\nb" becomes "a b", while replacing the single characters first
        // would leave two blanks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
        const QByteArray line = (QStringLiteral("** ") + stamp + QStringLiteral("     ") + text +
                                 QStringLiteral("\r\n")).toUtf8();
        const QString path = ErrLogPath(fileName);
        if (appendLine(path, line))
            return;
        const QString folder = fallbackFolder();
        // Append mode creates a missing file but no missing folder, so the folder has to exist
        // before the second attempt, even when that repeats the first path.
        QDir().mkpath(folder);
        if (!appendLine(folder + u'/' + fileName, line))
            std::fputs("BorvaneEditer: the error log could not be written\n", stderr);
    } catch (...) {
        // The callers are inside their own error handlers: a log that cannot be written is told on
        // the standard error stream only.
        std::fputs("BorvaneEditer: the error log could not be written\n", stderr);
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
        // Taken before onError runs, because in the inner catch std::current_exception() is the
        // handler's own error.
        QString description = vb::ErrorDescription(std::current_exception());
        if (onError) {
            try {
                onError(description);
            } catch (...) {
                description += QStringLiteral(" (then its handling failed: ") +
                               vb::ErrorDescription(std::current_exception()) + u')';
            }
        }
        writeHandled(which, tag + description);
        return false;
    }
}

std::function<void(const QString&)> KeepDescription(QString* into)
{
    // The lambda keeps the bare pointer, so the string must outlive the returned function.
    return [into](const QString& description) {
        if (into)
            *into = description;
    };
}

void LogCaughtError(ErrLog which, const QString& tag) noexcept
{
    writeHandled(which, tag + vb::ErrorDescription(std::current_exception()));
}

void InstallHandlerErrorLog()
{
    forms::SetHandlerErrorSink([](const QString& source, const QString& description) {
        // The switch is read at each error, so changing it takes effect without installing the
        // sink again.
        if (gLogFormErrors)
            WriteErrLog(QStringLiteral(" [Err] ") + source + u' ' + description, kFormLogFile);
    });
}
