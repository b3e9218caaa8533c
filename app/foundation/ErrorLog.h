#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

// The two error logs in the program folder.
inline const QString kFormLogFile = QStringLiteral("ErrMainInfo.txt");
inline const QString kModuleLogFile = QStringLiteral("Borvane_log.txt");

// Appends one line "** <date> <time>     <message>" (CR LF; a line break inside the message becomes a
// blank) to the named log file in the program folder, creating the file when missing; falls back to the
// user's data folder when the program folder is not writable. Never throws: a log that cannot be
// written is given up with a line on the standard error stream.
void WriteErrLog(const QString& message, const QString& fileName);

// The path WriteErrLog writes the named log to (the program folder, or the fallback folder).
QString ErrLogPath(const QString& fileName);

// Which switch and file a handler logs to.
enum class ErrLog { Form, Module };

// The handler convention: runs the procedure body; when it fails, logs tag + description to the log of
// `which` if that log's switch is on, and returns false (the error is cleared and the procedure left).
// Returns true when the body ran to its end. Never lets an exception out.
bool HandledErrLog(ErrLog which, const QString& tag, const std::function<void()>& body) noexcept;

// The same convention for handlers that do more than log (e.g. show a message first): `onError` gets
// the description and runs before the line is logged. When `onError` fails too, the line says so.
bool HandledErrLog(ErrLog which, const QString& tag, const std::function<void()>& body,
                   const std::function<void(const QString&)>& onError) noexcept;

// An `onError` for HandledErrLog that keeps the description in `into` (nothing when it is null), for
// procedures that hand the reason of a failure back to their caller.
std::function<void(const QString&)> KeepDescription(QString* into);

// For a catch block that goes on after an error (cleans up, returns a default): logs tag + the
// description of the error being handled to the log of `which` if that log's switch is on.
void LogCaughtError(ErrLog which, const QString& tag) noexcept;

// Sends errors that escape a control's event handler to "ErrMainInfo.txt" (when gLogFormErrors is on).
// The program installs it once at start-up.
void InstallHandlerErrorLog();
