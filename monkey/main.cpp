// The monkey: BorvaneEditer started as main() starts it, offscreen, on a copy of the site of the program
// tests (two boreholes, rows in every page of the first), with the stand-in web map server in process,
// and a seeded random stream of user input for the given time. Real message boxes and dialogs open and
// the monkey answers them. It stops at the first crash, hang or failed check and prints the seed and the
// last actions.
//   monkey SECONDS SEED FOLDER [ACTIONS]     FOLDER: an empty folder for the program folder, home and project
// With ACTIONS the run ends after that many actions, whatever the time they take, and SECONDS is only a cap
// that a run stuck reaches (it fails then); without, it ends when SECONDS are up.
#include "app/foundation/DbConnection.h"
#include "app/foundation/QtTranslations.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/MainInfo.h"
#include "app/shell/MainMDI.h"
#include "monkey/ActionLog.h"
#include "monkey/ColumnChecks.h"
#include "monkey/LogWatch.h"
#include "monkey/MetadataChecks.h"
#include "monkey/Monkey.h"
#include "monkey/PictureChecks.h"
#include "monkey/ProjectChecks.h"
#include "monkey/UnsavedInput.h"
#include "monkey/ValueChecks.h"
#include "outside/webmapserver/WebMapServer.h"
#include "platform/db/Connection.h"
#include "platform/forms/Event.h"
#include "platform/forms/Forms.h"
#include "platform/forms/HandlerObserver.h"
#include "platform/forms/Interaction.h"
#include "platform/grid/GridEventObserver.h"
#include "platform/grid/SpreadGrid.h"
#include "tests/app/program/ProgramWindows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QColor>
#include <QImage>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <array>
#include <utility>
#include <memory>
#include <clocale>
#include <sqlite3.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The build's program folder linked file by file into a folder of the run, so that the logs the program
// writes stay there; Server.ini names the stand-in web map server of this process.
QString MakeProgramFolder(const QString& built, const QString& folder, const std::string& serverUrl)
{
    QDir().mkpath(folder);
    for (const QFileInfo& entry : QDir(built).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.fileName() != "Server.ini" && !QFile::link(entry.absoluteFilePath(), folder + "/" + entry.fileName()))
            return "cannot link " + entry.absoluteFilePath();
    QFile shipped(built + "/Server.ini");
    if (!shipped.open(QIODevice::ReadOnly))
        return "cannot read " + shipped.fileName();
    QByteArrayList lines = shipped.readAll().split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith("WebMapServer"))
            line = "WebMapServer || " + QByteArray::fromStdString(serverUrl);
    QFile ini(folder + "/Server.ini");
    if (!ini.open(QIODevice::WriteOnly) || ini.write(lines.join('\n')) < 0)
        return "cannot write " + ini.fileName();
    return {};
}

// Answers the one open dialog of the start with the site, and leaves every other dialog to Qt.
class OpenSite : public forms::QtInteraction {
public:
    explicit OpenSite(QString site) : site_(std::move(site)) {}
    forms::FileDialogResult ShowOpen(const forms::FileDialogRequest&) override
    {
        return {false, site_, QFileInfo(site_).fileName()};
    }

private:
    QString site_;
};

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

std::uint32_t Crc32(const QByteArray& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray BigEndian(std::uint32_t v)
{
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

// Files no program should take whole, for a share of the file dialogs' answers: databases that are
// cut short, not SQLite or of another schema, XML that is broken, empty, has a line of a million
// characters or names an external entity, pictures that are none, are empty or claim 60,000 x 60,000
// pixels; names with Korean and spaces.
QString MakeHostileFiles(const QString& folder, const QString& site)
{
    QDir().mkpath(folder);
    QFile siteFile(site);
    if (!siteFile.open(QIODevice::ReadOnly))
        return "cannot read " + site;
    const QByteArray whole = siteFile.readAll();
    QByteArray longLine = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<metadata><idinfo><citation>";
    longLine += QByteArray(1000000, 'x') + "<unclosed></citation></idinfo></metadata>\n";
    QByteArray ihdr = "IHDR" + BigEndian(60000) + BigEndian(60000) + QByteArray("\x08\x02\x00\x00\x00", 5);
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + ihdr + BigEndian(Crc32(ihdr));
    QByteArray bmp = "BM" + QByteArray(8, '\0') + QByteArray("\x36\0\0\0\x28\0\0\0", 8);
    for (std::uint32_t v : {60000u, 60000u}) {
        const char bytes[] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        bmp += QByteArray(bytes, 4);
    }
    bmp += QByteArray("\x01\0\x18\0", 4) + QByteArray(24, '\0');
    const std::pair<const char*, QByteArray> files[] = {
        {"잘린 현장.mdb", whole.left(whole.size() / 3)},
        {"데이터베이스 아님.mdb", "Standard Jet DB? no, only text\n"},
        {"빈 파일.mdb", ""},
        {"깨진 문서.xml", "<?xml version=\"1.0\"?>\n<metadata><idinfo></metadata>\n"},
        {"빈 문서.xml", ""},
        {"긴 줄 문서.xml", longLine},
        {"메타데이터 아님.xml", "<?xml version=\"1.0\"?><foo>bar</foo>"},
        {"외부 엔티티.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE metadata [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n"
                           "<metadata><idinfo>&e;</idinfo></metadata>\n"},
        {"그림 아님.jpg", "GIF89a? no, a text that claims to be a picture\n"},
        {"그림 아님.bmp", "BM but nothing more"},
        {"빈 그림.png", ""},
        {"빈 그림.jpg", ""},
        {"거대한 그림.png", png},
        {"거대한 그림.bmp", bmp},
    };
    for (const auto& [name, bytes] : files)
        if (!WriteFile(folder + "/" + QString::fromUtf8(name), bytes))
            return "cannot write " + folder + "/" + QString::fromUtf8(name);
    // a database of another schema
    sqlite3* other = nullptr;
    const QByteArray otherPath = (folder + QStringLiteral("/다른 스키마.mdb")).toUtf8();
    const bool made = sqlite3_open(otherPath.constData(), &other) == SQLITE_OK &&
                      sqlite3_exec(other, "CREATE TABLE GEO_HEADER (x TEXT); CREATE TABLE notes (a, b);"
                                          "INSERT INTO notes VALUES (1, 'x');", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(other);
    return made ? QString() : "cannot make " + QString::fromUtf8(otherPath);
}

// 파일 → 종료 as a user gives it: the menu opened by a click on its title (the exit timer then picks the
// item in the menu that opened).
bool ExitByMenu(MainMDI& frame)
{
    QMenuBar* bar = frame.menuBar();
    for (QAction* a : bar->actions())
        if (a->menu() && a->isVisible())
            for (QAction* item : a->menu()->actions())
                if (item->text().remove('&') == QStringLiteral("종료")) {
                    monkey::LogAction(("exit: menu '" + a->text() + "'").toStdString());
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
                    return true;
                }
    return false;
}

void Report(const QStringList& problems, const char* what)
{
    if (!problems.isEmpty())
        monkey::Fail(std::string(what) + ":\n  " + problems.join("\n  ").toStdString());
}

// The frame as main() makes it. Closing it ends the program: its close event settles the input typed and
// unloads its windows, then tells the program to end (MainMDI::EndProgram), which the monkey replaces
// until its exit path, so that the program stays for it. A close the program accepts still hides the
// frame, and with the last window shown Qt ends the event loop: while the program stays for the monkey
// (Alt+F4 in the main window or the metadata editor closes the frame that hosts them, the close as the
// window system sends it) the frame is kept on screen with what the close left in it, as the end of the
// metadata editor's window leaves the program loaded for the monkey. Its exit path closes it for good.
class MonkeyFrame : public MainMDI {
public:
    bool staysOnClose = true;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        MainMDI::closeEvent(event);
        if (staysOnClose && event->isAccepted()) {
            monkey::LogAction("the frame's close was accepted; the frame stays for the monkey");
            event->ignore();
        }
    }
};

// What one run holds from its start to the program's end, in the order it is made (and taken down in
// the reverse order).
struct Run {
    int seconds = 0;             // the run's time, or the cap of a run bounded by its actions
    std::uint64_t actions = 0;   // the actions the run sends; 0: it runs for its seconds
    std::uint64_t reachedAt = 0;   // the action by which it reached all a short run must (0: not yet)
    std::uint64_t seed = 0;
    QString folder;
    QString programDir, work, site, hostile;
    std::unique_ptr<webmap::WebMapServerThread> server;
    std::unique_ptr<monkey::LogWatch> logs;
    std::unique_ptr<MonkeyFrame> frame;
    std::unique_ptr<monkey::ProjectWatch> watch;
    std::unique_ptr<monkey::ValueChecks> values;
    std::unique_ptr<monkey::MetadataChecks> metadata;
    std::unique_ptr<monkey::UnsavedInputChecks> unsaved;
    monkey::PictureChecks pictures;
    bool watching = false;   // the questions about unsaved input go to the checks (until the time is up)
    QSet<QString> savedSince;   // the windows saved since the oracle of unsaved input last looked
    QSet<QString> creditedSince;   // and the windows whose save an action made since, compared or not
    std::unique_ptr<monkey::Monkey> monkey;
    QElapsedTimer clock;
    QTimer end;
    QTimer exitTimer;
    QElapsedTimer exitStarted, exitStep, windDown;
    int exitTries = 0;
    bool ended = false;
    QPointer<QMessageBox> answeredBox;
    monkey::SavedRows saved;
    QStringList shortfall;   // what the run must reach and did not
};

// The exit status of a run that found no fault but fell short of what it must reach (a fault is 1).
constexpr int kCoverageShort = 3;

// The stored tests of the field test page's picture tabs get a graph each, as a user's project holds them:
// the picture named by the test's code in its kind's folder (Image/FIELD_…), so that the checks of picture
// files have files to watch from the start.
QString GivePictures(db::Connection& conn, const QString& images)
{
    const std::array<std::array<const char*, 3>, 3> kinds{{{"GEO_FIELD_WATERPRESSURE", "WP_CODE", "FIELD_WATERPRESSURE"},
                                                          {"GEO_FIELD_PERMEABILITY", "FIELDPER_CODE", "FIELD_PERMEABLITY"},
                                                          {"GEO_FIELD_PRESSUREMETER", "FIELDPRES_CODE", "FIELD_PRESSUREMETER"}}};
    QImage graph(32, 24, QImage::Format_RGB32);
    for (const auto& [table, codeColumn, folder] : kinds) {
        const QString dir = images + "/" + QString::fromLatin1(folder);
        if (!QDir().mkpath(dir))
            return "cannot make " + dir;
        db::Recordset rows = conn.Execute(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(codeColumn),
                                                                                 QString::fromLatin1(table)));
        int k = 0;
        for (; !rows.EOF_(); rows.MoveNext()) {
            const QString code = rows.Fields(0).ToString();
            graph.fill(QColor::fromHsv((++k * 47) % 360, 160, 200));
            if (!graph.save(dir + "/" + code + ".jpg", "JPG"))
                return "cannot write the graph of " + code;
            conn.Execute(QStringLiteral("UPDATE %1 SET GRAPH_IMAGE = ?, GRAPH_LOCAL = ? WHERE %2 = ?")
                             .arg(QString::fromLatin1(table), QString::fromLatin1(codeColumn)),
                         code + ".jpg", QStringLiteral("graph %1.jpg").arg(k), code);
        }
    }
    return {};
}

// The fill names the first borehole's samples by hand ("UD-12", "SPT-3", "NX-10"): codes the sample page
// cannot renumber, so that a change of kind, 삽입 and 삭제 there were refused and the results stored under
// the samples never followed a new code. The site's samples get codes of the program's form instead (the
// hole code, the kind and the number: UD01, SS02, DS03, each kind one the list offers), every laboratory
// row follows its sample, and the triaxial summary (its type CU) is coded by its sample and type, as the
// triaxial page writes it.
void GiveStandardSampleCodes(db::Connection& conn)
{
    const char* const renamed[][3] = {{"UD-12", "UD01", "UD"}, {"SPT-3", "SS02", "SS"}, {"NX-10", "DS03", "DS"}};
    const QString hole = QStringLiteral("P0142CB001");
    for (const auto& [from, to, kind] : renamed) {
        const QString old = hole + QString::fromLatin1(from);
        const QString code = hole + QString::fromLatin1(to);
        conn.Execute(QStringLiteral("UPDATE GEO_SAMPLE_INFO SET SAMPLE_CODE = ?, SAMPLE_NUMBER = ?, SAMPLE_SHAPE = ? "
                                    "WHERE SAMPLE_CODE = ?"),
                     {code, code.right(4), QString::fromLatin1(kind), old});
        for (const char* table : {"GEO_CLASSIFICATION", "GEO_CBR_COMPAC", "GEO_CONSOLIDATION", "GEO_CONSOLIDATION_USUAL",
                                  "GEO_UNCONFINED_USUAL"})
            conn.Execute(QStringLiteral("UPDATE %1 SET SAMPLE_CODE = ? WHERE SAMPLE_CODE = ?").arg(QString::fromLatin1(table)),
                         {code, old});
        // (the fill gives the summary a test code of no form, and no specimens: the triaxial page writes
        // those under the sample's code and the type)
        conn.Execute(QStringLiteral("UPDATE GEO_TRIAXIAL_USUAL SET SAMPLE_CODE = ?, TRI_CODE = ? WHERE SAMPLE_CODE = ?"),
                     {code, code + QStringLiteral("CU"), old});
    }
}

// The program folder of the run (with the stand-in web map server), its home, and the site: a project
// in the home's work folder with rows in every page of its first borehole.
void SetUpSite(Run& run)
{
    run.server = std::make_unique<webmap::WebMapServerThread>();
    if (run.server->Port() == 0)
        monkey::Fail("the stand-in web map server could not listen");
    const QString built = QString::fromLocal8Bit(qgetenv("BORVANE_PROGRAM_DIR"));
    run.programDir = run.folder + "/program";
    if (const QString problem = MakeProgramFolder(built, run.programDir, run.server->BaseUrl()); !problem.isEmpty())
        monkey::Fail(problem.toStdString());
    qputenv("BORVANE_PROGRAM_DIR", run.programDir.toLocal8Bit());
    qputenv("HOME", (run.folder + "/home").toLocal8Bit());
    QDir().mkpath(run.folder + "/home");
    // the lines the program logs from its start on
    run.logs = std::make_unique<monkey::LogWatch>();
    run.work = run.folder + "/home/ObrikWork";
    run.site = MakeSiteProject(run.programDir + "/Pelvorn.mdb", run.work);
    if (run.site.isEmpty())
        monkey::Fail("cannot make the site in " + run.work.toStdString());
    // A project the program made holds the metadata DTD beside its database (파일 → 새 파일).
    if (!QFile::copy(run.programDir + "/Sample.dtd", QFileInfo(run.site).absolutePath() + "/Sample.dtd"))
        monkey::Fail("cannot copy Sample.dtd into the site");
    db::Connection conn;
    conn.Open(ProjectConnectionString(run.site));
    FillSiteData(conn, QStringLiteral("P0142CB001"));
    // The fill numbers each table's rows 1 to 3, but every row is the only test, specimen or step of its
    // parent (each has a code of its own): its number is 1, so that the site keeps the rules of stored rows
    // from the start, also once a save gives a test another code.
    for (const char* numbered : {"UPDATE GEO_WP_TEST SET WPTEST_ORDER = 1", "UPDATE GEO_ROCK_UNIAXIAL SET TEST_ORDER = 1",
                                 "UPDATE GEO_ROCK_TRIAXIAL SET TEST_ORDER = 1", "UPDATE GEO_ROCK_POINTLOAD SET TEST_ORDER = 1",
                                 "UPDATE GEO_ROCK_JOINTSHEAR SET TEST_ORDER = 1", "UPDATE GEO_TRIAXIAL_CU SET TRICU_TESTORDER = 1",
                                 "UPDATE GEO_TRIAXIAL_UU SET TRIUU_TESTORDER = 1"})
        conn.Execute(QString::fromLatin1(numbered));
    GiveStandardSampleCodes(conn);
    if (const QString problem = GivePictures(conn, QFileInfo(run.site).absolutePath() + "/Image"); !problem.isEmpty())
        monkey::Fail(problem.toStdString());
    conn.Close();
    // Pictures a user picks for tests and boreholes (the picture dialogs list the site's folder): small
    // JPEG files, each of other bytes, so that a picture stored can be told by its bytes.
    const char* const pictures[] = {"현장 사진.jpg", "시험 그래프.jpg", "core.jpg"};
    for (int i = 0; i < 3; ++i) {
        QImage image(40 + 8 * i, 30, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(120 * i, 200, 200));
        if (!image.save(QFileInfo(run.site).absolutePath() + "/" + QString::fromUtf8(pictures[i]), "JPG"))
            monkey::Fail("cannot write the site's pictures");
    }
}

// The program started as its main starts it, the site opened through 파일 → 열기; then the hostile files.
void StartProgram(Run& run)
{
    // 종료 ends nothing here: the monkey goes on until its time is up.
    // What the end would drop is told to the oracle of unsaved input.
    MainMDI::EndProgram() = [&run] {
        monkey::LogAction("the program was told to end; it stays for the monkey");
        if (run.watching && run.unsaved)
            run.unsaved->ProgramToldToEnd();
    };
    run.frame = std::make_unique<MonkeyFrame>();
    if (!run.frame->Start())
        monkey::Fail("the program did not start");
    run.frame->show();
    forms::SetHandlerErrorSink([](const QString& source, const QString& description) {
        monkey::Fail(("an error escaped the handler " + source + ": " + description).toStdString());
    });
    forms::SetInteraction(std::make_unique<OpenSite>(run.site));
    forms::Instance<MainInfo>().FileOpen.Action().trigger();
    forms::SetInteraction(nullptr);   // from here on every box and dialog is Qt's own, on screen
    if (gDBPath != run.site)
        monkey::Fail("the site did not open");

    run.hostile = run.folder + "/hostile files";
    if (const QString problem = MakeHostileFiles(run.hostile, run.site); !problem.isEmpty())
        monkey::Fail(problem.toStdString());
}

// The windows whose save the action made: the data pages and the metadata editor's document.
QSet<QString> SavedInAction(const Run& run)
{
    QSet<QString> saved = run.values->SavedInAction();
    if (run.metadata->SavedInAction())
        saved.insert(monkey::kMetadataDocument);
    return saved;
}

// The checks that watch the files and values, and the monkey, which acts from here on.
void StartMonkey(Run& run)
{
    run.watch = std::make_unique<monkey::ProjectWatch>(run.work);
    run.values = std::make_unique<monkey::ValueChecks>(run.work);
    run.values->BeforeAction();
    run.metadata = std::make_unique<monkey::MetadataChecks>();
    run.unsaved = std::make_unique<monkey::UnsavedInputChecks>();
    run.unsaved->compareUnwritten = [&run](const QString& window, const QMap<QString, QString>& typed) {
        return run.values->CompareUnwritten(window, typed);
    };
    run.unsaved->BeforeAction();
    // Qt's own boxes still, each question about unsaved input noted with the windows it names as they
    // are saved, and its answer
    auto watched = std::make_unique<monkey::WatchedInteraction>();
    watched->asking = [&run](const monkey::UnsavedQuestion& question) {
        if (!run.watching)
            return;
        run.values->QuestionAsked(question);
        run.metadata->QuestionAsked(question.windows.contains(monkey::kMetadataDocument));
    };
    watched->answered = [&run](const monkey::UnsavedQuestion& question) {
        if (!run.watching)
            return;
        run.values->QuestionAnswered(question);
        run.metadata->QuestionAnswered(question.answer == forms::vbYes);
        if (run.monkey)
            run.monkey->UnsavedQuestionAnswered(question.answer);
    };
    watched->boxShown = [&run](const QString& prompt) {
        if (run.watching)
            run.metadata->BoxShown();
        if (run.watching && run.monkey)
            run.monkey->BoxShown(prompt);
    };
    forms::SetInteraction(std::move(watched));
    run.watching = true;
    run.monkey = std::make_unique<monkey::Monkey>(run.seed, QFileInfo(run.site).absolutePath(), run.work, run.hostile);
    monkey::Monkey& monkey = *run.monkey;
    monkey::SetFailFigures([&monkey] {
        return ("the routes taken: " + monkey.RoutesTaken() + "\n==== " + monkey.KeyboardFigures()).toStdString();
    });
    forms::SetHandlerObserver([&monkey, &run](const QString& name) {
        monkey.Reached().HandlerRan(name);
        run.metadata->HandlerRan(name);
        monkey::NoteHandlerRan(name);
    });
    grid::SetEventObserver([&monkey](const grid::SpreadGrid& g, const char* event) {
        monkey.Reached().HandlerRan(g.objectName() + "_" + QString::fromLatin1(event));
    });
    // The sanitizers slow the program down several times: a handler may take seconds, never half a minute.
    monkey::StartWatchdog(30);
    if (run.actions) {
        monkey.LimitActions(run.actions);
        monkey.Reached().NoLateShares();
        std::fprintf(stderr, "monkey: seed %llu for %llu actions (at most %d s) on %s\n",
                     static_cast<unsigned long long>(run.seed), static_cast<unsigned long long>(run.actions), run.seconds,
                     qPrintable(run.site));
    } else
        std::fprintf(stderr, "monkey: seed %llu for %d s on %s\n", static_cast<unsigned long long>(run.seed), run.seconds,
                     qPrintable(run.site));
    monkey.Start(15, [&run, &monkey] {
        if (forms::HandlerDepth() != 0)
            return;
        Report(run.watch->CheckChanged(), "a saved file is damaged");
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;   // checked once the window is closed
        Report(run.values->AfterAction(), "a saved value is lost");
        Report(run.metadata->AfterAction(), "a saved value is lost");
        Report(run.pictures.AfterAction(gDBPath, run.values->WroteInAction(), run.values->SavedInAction()),
               "a picture file does not match its rows");
        run.savedSince.unite(SavedInAction(run));
        run.creditedSince.unite(run.values->CreditedInAction());
        monkey.Reached().NoteSavesCompared(run.values->SavesComparedByPage());
        monkey.Reached().NoteMetadataSaves(run.metadata->SavesCompared());
        if (run.reachedAt == 0 && monkey.Reached().Missing(false).isEmpty()) {
            run.reachedAt = monkey.Actions();
            monkey::LogAction(QStringLiteral("check: all a short run must reach is reached, by action %1")
                                  .arg(run.reachedAt)
                                  .toStdString());
        }
        run.values->BeforeAction();
    }, [&run] {
        // (once the program is idle: what the action's input set going, a count's reload posted for later
        // say, belongs to that action, not to the next)
        if (forms::HandlerDepth() != 0 || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;
        Report(run.unsaved->AfterAction(std::exchange(run.savedSince, {}), std::exchange(run.creditedSince, {})),
               "typed input is dropped without a question");
        run.unsaved->BeforeAction();
    });
}

// The checks when the time is up: values, files, every page loaded once more; then what the run reached
// and what the program logged, and the run's figures.
void FinalChecks(Run& run)
{
    monkey::Monkey& monkey = *run.monkey;
    monkey::LogAction("time is up: the final checks");
    forms::SetHandlerObserver(nullptr);
    grid::SetEventObserver(nullptr);
    Report(run.values->AfterAction(), "a saved value is lost");
    Report(run.metadata->AfterAction(), "a saved value is lost");
    Report(run.pictures.AfterAction(gDBPath, run.values->WroteInAction(), run.values->SavedInAction()),
           "a picture file does not match its rows");
    run.savedSince.unite(SavedInAction(run));
    run.creditedSince.unite(run.values->CreditedInAction());
    Report(run.unsaved->AfterAction(std::exchange(run.savedSince, {}), std::exchange(run.creditedSince, {})),
           "typed input is dropped without a question");
    run.watching = false;
    Report(run.watch->CheckAll(), "a file is damaged at the end");
    Report(monkey::LoadEveryPage(run.site), "a page does not load");
    Report(run.watch->CheckAll(), "a file is damaged after the final load");
    std::fprintf(stderr, "monkey: what the run reached\n%s", qPrintable(monkey.Reached().Table()));
    if (const QString shares = monkey.Reached().LateShares(); !shares.isEmpty())
        std::fprintf(stderr, "monkey: the data pages' shares %s", qPrintable(shares));
    std::fprintf(stderr, "monkey: what the program logged\n%s", qPrintable(run.logs->Summary()));
    // Every tab and grid is checked in runs of 10 minutes or more; a shorter run names those it missed.
    const bool areas = run.actions == 0 && run.seconds >= 600;
    if (!areas)
        if (const QStringList missed = monkey.Reached().Missing(true); !missed.isEmpty())
            std::fprintf(stderr, "monkey: not reached (checked in runs of 10 minutes or more):\n  %s\n",
                         qPrintable(missed.join("\n  ")));
    // (the run's figures come before the checks that may end it)
    std::fprintf(stderr, "monkey: seed %llu: %llu actions in %lld s, %d saved files checked, %d pages taken down at a save, %d saves compared "
                         "with their page loaded again (%ld values), %d saves held against their columns (%ld values; %s), "
                         "%d metadata saves compared with their file read again (%ld values), %d changes of the databases checked row by row\n",
                 static_cast<unsigned long long>(run.seed), static_cast<unsigned long long>(monkey.Actions()),
                 static_cast<long long>(run.clock.elapsed() / 1000), run.watch->Checked(), run.values->PagesTakenDown(),
                 run.values->SavesCompared(), run.values->ValuesCompared(), monkey::SavesHeldAgainstColumns(),
                 monkey::ValuesHeldAgainstColumns(), qPrintable(monkey::SavesHeldByPage()), run.metadata->SavesCompared(),
                 run.metadata->ValuesCompared(), run.values->ChangesChecked());
    if (run.reachedAt)
        std::fprintf(stderr, "monkey: the run reached the pages, the map, a file dialog and the metadata editor's sections "
                             "(all a short run must) by action %llu\n",
                     static_cast<unsigned long long>(run.reachedAt));
    std::fprintf(stderr, "monkey: of the saves compared: %s\n", qPrintable(run.values->SavesComparedByKind()));
    std::fprintf(stderr, "monkey: %d databases written held to the rules of stored rows (the table the page tests share: "
                         "numbers, parents, counts; and total depths replaced)\n",
                 run.values->StoredRowsChecked());
    std::fprintf(stderr, "monkey: %d actions that wrote held their picture files against the rows naming them\n",
                 run.pictures.Checked());
    std::fprintf(stderr, "monkey: the routes taken: %s\n", qPrintable(monkey.RoutesTaken()));
    std::fprintf(stderr, "monkey: %s\n", qPrintable(monkey.EntriesChecked()));
    std::fprintf(stderr, "monkey: %s; where the keys find the keyboard as a command left it (a run of 30 minutes or more "
                         "falls short without every way of every area shown):\n%s",
                 qPrintable(monkey.KeyboardFigures()), qPrintable(monkey.Reached().KeyboardTable()));
    std::fprintf(stderr, "monkey: input typed and not saved: %s\n", qPrintable(run.unsaved->Figures()));
    monkey.Reached().NoteSavesCompared(run.values->SavesComparedByPage());
    std::fprintf(stderr, "monkey: the saves compared per data page (a run of 10 minutes or more falls short without one)\n%s",
                 qPrintable(monkey.Reached().SavesTable()));
    monkey.Reached().NoteMetadataSaves(run.metadata->SavesCompared());
    std::fprintf(stderr, "monkey: the metadata boxes the rounds typed and saved (a run of 10 minutes or more falls short "
                         "without a save of each of the first six)\n%s",
                 qPrintable(monkey.Reached().MetadataBoxesTable()));
    Report(run.logs->Unexpected(), "the program logged lines no input of the run explains");
    // What the run did not reach is no fault of the program: the exit path and its checks still come,
    // and the run ends with a status of its own (kCoverageShort) when they pass.
    const bool noted = areas && run.seconds >= 1800;
    if (!noted)
        if (const QStringList missed = monkey.Reached().PastesMissing() + monkey.Reached().KeyboardReachMissing(); !missed.isEmpty())
            std::fprintf(stderr, "monkey: the pastes, Escapes, entries of typed input and the keyboard's reach not reached (checked in runs of 30 minutes or more):\n  %s\n",
                         qPrintable(missed.join("\n  ")));
    run.shortfall = monkey.Reached().Shortfall(areas, noted);
    if (!run.shortfall.isEmpty())
        std::fprintf(stderr, "monkey: the run did not reach (or a data page fell below 1 %% of the late actions):\n  %s\n",
                     qPrintable(run.shortfall.join("\n  ")));
}

// Every tick of the run's clock: once the time is up the monkey winds down; when no box or window is
// left open, the final checks, and then the program's end as a user gives it, after which nothing
// saved may be lost.
void EndWhenTimeIsUp(Run& run)
{
    if (run.actions != 0 && !run.monkey->LimitReached()) {
        // (a cap far above what the slowest machine needs: only a run that is stuck reaches it)
        if (run.clock.elapsed() >= run.seconds * 1000LL)
            monkey::Fail(QStringLiteral("the run sent %1 of its %2 actions in its cap of %3 s: it is stuck")
                             .arg(run.monkey->Actions())
                             .arg(run.actions)
                             .arg(run.seconds)
                             .toStdString());
        return;
    }
    if (run.actions == 0 && run.clock.elapsed() < run.seconds * 1000LL)
        return;
    run.monkey->WindDown();
    if (!run.windDown.isValid())
        run.windDown.start();
    if (!run.monkey->Quiet() || forms::HandlerDepth() != 0) {
        if (run.windDown.elapsed() > 60000)
            monkey::Fail("the boxes and windows still open at the end did not close within 60 s");
        return;
    }
    run.end.stop();
    FinalChecks(run);
    run.saved = monkey::RowsOf(run.work);
    run.monkey->Stop();
    run.frame->staysOnClose = false;
    MainMDI::EndProgram() = [&run] {
        monkey::LogAction("the program ends");
        run.ended = true;
        QApplication::exit(0);
    };
    run.exitStarted.start();
    run.exitTimer.start(100);
}

// One step of the exit path: the close box and the menu's 종료 in turn (every second seed begins with
// the menu), the menu when the close box keeps being refused (the metadata editor's menus, shown in the
// frame's bar while it is active, have no 종료).
void ExitStep(Run& run)
{
    monkey::Heartbeat();
    if (run.exitStarted.elapsed() > 60000)
        monkey::Fail("the program did not end within 60 s of its exit path");
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) {
        if (!run.exitStep.isValid())
            run.exitStep.start();
        return;
    }
    if (run.exitStep.isValid() && run.exitStep.elapsed() < 300)
        return;
    if (forms::HandlerDepth() != 0 || run.ended)
        return;
    run.exitStep.start();
    ++run.exitTries;
    const bool byMenu = (run.exitTries + static_cast<int>(run.seed % 2)) % 2 == 0 || run.exitTries >= 6;
    if (!byMenu || !ExitByMenu(*run.frame)) {
        monkey::LogAction("exit: the close box of the frame");
        // (sent from a timer of its own: a question the close asks runs its box's loop there, and the exit
        // timer, which answers it, does not fire while its own handler waits)
        QTimer::singleShot(0, run.frame.get(), [frame = run.frame.get()] {
            QCloseEvent close;
            QCoreApplication::sendEvent(frame->windowHandle(), &close);
        });
    }
}

// The menus and boxes the exit path opens, answered as a user who leaves: 종료 in the menu, no to
// saving, yes otherwise.
void AnswerOnExit(Run& run)
{
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : menu->actions())
            if (a->text().remove('&') == QStringLiteral("종료") && a->isEnabled()) {
                monkey::LogAction("exit: menu item 종료");
                // (clicked from a timer of its own, as the close box is sent)
                QTimer::singleShot(0, menu, [menu, at = menu->actionGeometry(a).center()] {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
                });
                return;
            }
        QTest::keyClick(menu, Qt::Key_Escape);
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || run.answeredBox == box || run.exitStep.elapsed() < 200)
        return;
    run.answeredBox = box;
    QAbstractButton* answer = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                              : box->buttons().isEmpty() ? nullptr : box->buttons().constFirst();
    const bool save = box->text().contains(QStringLiteral("저장"));
    for (QAbstractButton* b : box->buttons())
        if (save ? b->text().contains(QStringLiteral("아니")) || b->text() == QStringLiteral("저장 안 함")
                 : (b->text().contains(QStringLiteral("예")) || box->buttonRole(b) == QMessageBox::AcceptRole))
            answer = b;
    monkey::LogAction(("exit: box '" + box->text().left(60) + "': " + (answer ? answer->text() : QStringLiteral("Escape")))
                          .toStdString());
    if (answer)
        QTest::mouseClick(answer, Qt::LeftButton);
    else
        QTest::keyClick(box, Qt::Key_Escape);
}

// After the program's event loop: the frame goes with everything it holds, as the program's main
// returns; nothing saved before the end may be lost after it, and the end may log nothing unexplained.
// The run's exit status: 0, or kCoverageShort when it found no fault but did not reach all it must.
int ChecksAfterEnd(Run& run)
{
    if (!run.ended)
        monkey::Fail("the program's event loop ended before its exit path");
    run.frame.reset();
    Report(monkey::RowsLost(run.saved, monkey::RowsOf(run.work)), "rows saved before the program's end are lost after it");
    Report(run.watch->CheckAll(), "a file is damaged after the program's end");
    forms::UnloadAll();
    if (const QStringList unexpected = run.logs->Unexpected(); !unexpected.isEmpty()) {
        std::fprintf(stderr, "monkey: what the program logged, its end included\n%s", qPrintable(run.logs->Summary()));
        Report(unexpected, "the program logged lines no input of the run explains");
    }
    std::fprintf(stderr, "monkey: seed %llu: the program ended by its exit path in %lld ms; nothing saved was lost; "
                         "%s\n",
                 static_cast<unsigned long long>(run.seed), static_cast<long long>(run.exitStarted.elapsed()),
                 run.shortfall.isEmpty() ? "all checks passed" : "every check of the program passed");
    if (run.shortfall.isEmpty())
        return 0;
    std::fprintf(stderr, "monkey: seed %llu: no fault found; coverage short: %s\n", static_cast<unsigned long long>(run.seed),
                 qPrintable(run.shortfall.join("; ")));
    return kCoverageShort;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: monkey SECONDS SEED FOLDER [ACTIONS]\n");
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    const std::uint64_t actions = argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 0;
    const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    const QString folder = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
    // A folder another run still uses (its program folder, project, log) is no place for this one.
    if (QFileInfo::exists(folder + "/program") || QFileInfo::exists(folder + "/home")) {
        std::fprintf(stderr, "monkey: the folder %s holds another run's program folder or home\n", argv[3]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("PROJ_NETWORK", "OFF", 1);

    // The order of a hash's entries is the same in every run (Qt seeds hashes at random by default): a
    // window or list the program fills from a hash shows its entries as in the run before.
    QHashSeed::setDeterministicGlobalSeed();
    // every connection the program opens tells the monkey what it writes
    monkey::WatchWrites();
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("BorvaneEditer"));
    InstallQtKoreanTexts();
    monkey::StartActionLog(seed, QFile::encodeName(folder + "/actions.log").constData());

    // (made after the application: it holds the windows and timers, which go before it)
    Run run;
    run.seconds = seconds;
    run.actions = actions;
    run.seed = seed;
    run.folder = folder;
    SetUpSite(run);
    StartProgram(run);
    StartMonkey(run);

    run.clock.start();
    QObject::connect(&run.end, &QTimer::timeout, [&run] { EndWhenTimeIsUp(run); });
    QObject::connect(&run.exitTimer, &QTimer::timeout, [&run] { ExitStep(run); });
    QObject::connect(&run.exitTimer, &QTimer::timeout, [&run] { AnswerOnExit(run); });
    run.end.start(100);
    app.exec();
    return ChecksAfterEnd(run);
}
