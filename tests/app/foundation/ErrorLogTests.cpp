/*
 * Checks how error lines are written: their form, the file each kind of error goes to, and the
 * switches that turn logging on. The tests throw inside HandledErrLog, inside a catch block or
 * inside an event handler, then read the log file back and compare its lines. The fixture turns
 * both switches off and redirects the program folder before each test, so a test that expects
 * lines through the handlers has to set its switch first. WriteErrLog itself writes with the
 * switches off.
 */
#include "tests/app/foundation/FoundationFixture.h"

#include "app/foundation/ErrorLog.h"
#include "platform/db/Connection.h"
#include "platform/forms/Event.h"

#include <QRegularExpression>
#include <stdexcept>

namespace {

// Splitting "a\r\nb\r\n" gives "a", "b" and an empty piece after the last line end, which is
// removed. A missing file gives an empty list. Blank lines in between are kept, so they count in
// the size checks.
QStringList logLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromUtf8(f.readAll());
    // This has to be EXPECT and not ASSERT, since a fatal assertion can be used only in a function
    // that returns void.
    EXPECT_TRUE(all.endsWith("\r\n"));
    QStringList lines = all.split("\r\n");
    lines.removeLast();
    return lines;
}

using ErrorLogTest = FoundationFixture;

TEST_F(ErrorLogTest, LinesAreCreatedThenAppendedInTheProgramFolder)
{
    const QString path = programDir + "/ErrMainInfo.txt";
    EXPECT_EQ(ErrLogPath(kFormLogFile), path);
    WriteErrLog(" [Err]CBR-> SettingCBR no such table", kFormLogFile);
    WriteErrLog(" [Err] CompareTwoData", kFormLogFile);
    const QStringList lines = logLines(path);
    ASSERT_EQ(lines.size(), 2);
    // Two asterisks, a blank, date and time, then five blanks and the message. The messages bring
    // a leading blank of their own, which the capture keeps.
    const QRegularExpression form(R"(^\*\* \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}     (.*)$)");
    const auto first = form.match(lines[0]);
    ASSERT_TRUE(first.hasMatch()) << lines[0].toStdString();
    EXPECT_EQ(first.captured(1), " [Err]CBR-> SettingCBR no such table");
    EXPECT_EQ(form.match(lines[1]).captured(1), " [Err] CompareTwoData");
}

TEST_F(ErrorLogTest, HandlerLogsTagAndDescriptionOnlyWhenItsSwitchIsOn)
{
    const auto failing = [] { throw db::Error("no such column: HOLE_X"); };

    // The result is false because the body threw, whether or not anything is logged. With the
    // switch off the log file must not even be created.
    EXPECT_FALSE(HandledErrLog(ErrLog::Module, " [Err]modControlInfo -> CreateHoleNum ", failing));
    EXPECT_FALSE(QFile::exists(programDir + "/Borvane_log.txt"));

    gLogModuleErrors = true;
    EXPECT_FALSE(HandledErrLog(ErrLog::Module, " [Err]modControlInfo -> CreateHoleNum ", failing));
    EXPECT_FALSE(HandledErrLog(ErrLog::Module, " [Err]modCommon -> CreateProject ", [] { throw std::runtime_error(""); }));
    const QStringList lines = logLines(programDir + "/Borvane_log.txt");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith("     [Err]modControlInfo -> CreateHoleNum no such column: HOLE_X"));
    // An empty description still gives the whole line, ending in the tag's blank.
    EXPECT_TRUE(lines[1].endsWith("     [Err]modCommon -> CreateProject "));
    EXPECT_FALSE(QFile::exists(programDir + "/ErrMainInfo.txt"));

    QString shown;
    gLogFormErrors = true;
    // A body that succeeds returns true and writes nothing, so the form log ends up with a single
    // line, from the call after this one.
    EXPECT_TRUE(HandledErrLog(ErrLog::Form, "x", [] {}));
    // An int carries no description, so a fixed text takes its place. The callback receives that
    // same text, which lets a form show the error as well as log it.
    EXPECT_FALSE(HandledErrLog(ErrLog::Form, " [Err]Hole-> SaveHoleData ", [] { throw 42; },
                               [&](const QString& d) { shown = d; }));
    EXPECT_EQ(shown, "Unknown error");
    EXPECT_EQ(logLines(programDir + "/ErrMainInfo.txt").size(), 1);
}

TEST_F(ErrorLogTest, NoCaughtErrorGoesUnlogged)
{
    gLogModuleErrors = true;
    // A handler whose own handling fails: one line says both.
    EXPECT_FALSE(HandledErrLog(ErrLog::Module, " [Err]modCommon -> CreateProject ",
                               [] { throw db::Error("disk full"); },
                               [](const QString&) { throw std::runtime_error("no message box"); }));
    // A catch block that goes on after the error.
    try {
        throw db::Error("database is locked");
    } catch (...) {
        // The error is not passed in, so it has to come from the exception being handled at that
        // moment. The call therefore belongs inside the catch block.
        LogCaughtError(ErrLog::Module, " [Err]modControlInfo -> DeleteSandTests ");
    }
    // A description of several lines stays one line of the log.
    QString kept = "unchanged";
    // The caller gets the description unchanged, with its line breaks. Only the logged copy is
    // flattened: "first\r\nsecond\nthird" becomes "first second third", the pair CR LF giving one
    // blank.
    EXPECT_FALSE(HandledErrLog(ErrLog::Module, " [Err]modControlInfo -> CreateHoleNum ",
                               [] { throw std::runtime_error("first\r\nsecond\nthird"); }, KeepDescription(&kept)));
    EXPECT_EQ(kept, "first\r\nsecond\nthird");
    EXPECT_TRUE(HandledErrLog(ErrLog::Module, "x", [] {}, KeepDescription(nullptr)));

    const QStringList lines = logLines(programDir + "/Borvane_log.txt");
    // Three failures gave three lines. The successful call with a null target for the description
    // added none.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("     [Err]modCommon -> CreateProject disk full (then its handling failed: no message box)"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith("     [Err]modControlInfo -> DeleteSandTests database is locked"));
    EXPECT_TRUE(lines[2].endsWith("     [Err]modControlInfo -> CreateHoleNum first second third"));

    // With the switch off a caught error leaves no line.
    gLogModuleErrors = false;
    try {
        throw 7;
    } catch (...) {
        LogCaughtError(ErrLog::Module, " [Err]modControlInfo -> DeleteSandTests ");
    }
    EXPECT_EQ(logLines(programDir + "/Borvane_log.txt").size(), 3);
}

TEST_F(ErrorLogTest, ErrorsEscapingAnEventHandlerGoToTheFormLog)
{
    InstallHandlerErrorLog();
    gLogFormErrors = true;
    // The first function supplies the handler's name for the log line, the second is the handler
    // itself. The exception must end inside RunHandler, otherwise it would fail the test here.
    forms::RunHandler([] { return QString("txtNum(2)_Change"); }, [] { throw db::Error("disk I/O error"); });
    const QStringList lines = logLines(programDir + "/ErrMainInfo.txt");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("     [Err] txtNum(2)_Change disk I/O error"));
    // The sink is not part of the fixture's reset, so it is removed here to keep later tests from
    // logging through it.
    forms::SetHandlerErrorSink({});
}

TEST_F(ErrorLogTest, AnUnwritableProgramFolderFallsBackAndNeverThrows)
{
    const QString locked = dir.filePath("locked");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    qputenv("BORVANE_PROGRAM_DIR", locked.toLocal8Bit());
    // Points the user data folder into the temporary directory, so that a log falling back to it
    // does not land in the real home of whoever runs the tests.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    const bool root = QFileInfo(locked).isWritable();  // root writes anywhere: then the folder is used
    EXPECT_NO_THROW(WriteErrLog("message", kFormLogFile));
    if (!root) {
        EXPECT_FALSE(ErrLogPath(kFormLogFile).startsWith(locked));
        EXPECT_EQ(logLines(ErrLogPath(kFormLogFile)).size(), 1);
    }
    qunsetenv("XDG_DATA_HOME");
    // Gives write permission back so that the temporary directory can be cleaned up. The program
    // folder variable needs no such step, as TearDown restores it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
