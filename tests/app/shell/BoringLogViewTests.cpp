/*
 * Checks how boreholes are fed to a drawing control and saved as pictures. Most tests insert rows,
 * then pass a RecordingLogControl wrapped in a Dispatch to the code under test; the control keeps
 * each call as text, a number followed by the arguments, so order and content can be compared.
 * Calls 2 to 6 carry the header, layer, sample, SPT and RQD strings. A drawing then ends with 7,
 * while a save run sends 9 with the file path and then 8. The last tests use the real plug-in and
 * are skipped where it is not built.
 */
#include "app/shell/BoringLogView.h"

#include "BoringLogFixture.h"
#include "app/shell/BoringLogStrings.h"
#include "app/foundation/HoleNumbering.h"
#include "tests/app/shell/RecordingLogControl.h"
#include "tests/support/SkipWithoutTool.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QWidget>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString kHole = QStringLiteral("P0142CB001");

class BoringLogView : public BoringLogFixture {};

// Calls 3 to 6 read "number count string", while the header in call 2 has no count. "6 1 3|45|90^"
// is call 6 with one record: depth to 3, RQD 45, TCR 90.
TEST_F(BoringLogView, SetSichuJusangDoFeedsTheStringsInOrderAndDraws)
{
    AddHole(kHole, "BH-1", 12.5);
    AddLayer(kHole, 0, 3, "매립토", "1", "갈색", "모래");
    AddSample(kHole, "P0142CB001S01", 1, 1.5, "UD");
    AddSpt(kHole, 1.5, 12);
    AddRqd(kHole, 2, 3, 90, 45);
    SetCurrentHoleFromHeader(kHole);

    RecordingLogControl control;
    dispatch::Dispatch dispatch(&control);
    SetSichuJusangDo(dispatch);

    // Fatal on purpose: the indexing below would run past the end of a shorter list.
    ASSERT_EQ(control.calls.size(), 6);
    EXPECT_EQ(control.calls[0], "2 " + GetHoleHeaderData());
    EXPECT_EQ(control.calls[1], "3 1 0|3|매립토|경암층|갈색|모래^");
    EXPECT_EQ(control.calls[2], "4 1 P0142CB001S01|1|1.5|0000|UD^");
    EXPECT_EQ(control.calls[3], "5 1 1.5|12^");
    EXPECT_EQ(control.calls[4], "6 1 3|45|90^");
    EXPECT_EQ(control.calls[5], "7");
}

// The data calls are made even when there are no rows, each with count 0 and an empty string,
// which leaves the trailing blank in "3 0 ".
TEST_F(BoringLogView, HoleWithoutDataGetsCountZeroAndEmptyStrings)
{
    AddHole(kHole, "BH-1");
    SetCurrentHoleFromHeader(kHole);
    RecordingLogControl control;
    dispatch::Dispatch dispatch(&control);
    SetSichuJusangDo(dispatch);
    ASSERT_EQ(control.calls.size(), 6);
    EXPECT_TRUE(control.calls[0].startsWith("2 P0142|"));
    EXPECT_EQ(control.calls.mid(1), QStringList({"3 0 ", "4 0 ", "5 0 ", "6 0 ", "7"}));
}

// Without a connection the header string cannot be built, so the error comes before the first call
// to the control. The same text must reach both the caller, through failure, and the form log.
TEST_F(BoringLogView, NoProjectIsLoggedAndNothingIsCalled)
{
    gConn.reset();
    gLogFormErrors = true;
    RecordingLogControl control;
    dispatch::Dispatch dispatch(&control);
    QString failure;
    EXPECT_FALSE(SetSichuJusangDo(dispatch, &failure));
    EXPECT_TRUE(control.calls.isEmpty());
    EXPECT_TRUE(FormLog().contains(" [Err]MainInfo -> SetSichuJusangDo " + failure)) << FormLog().toStdString();
    EXPECT_FALSE(failure.isEmpty());
}

TEST_F(BoringLogView, ControlWithoutTheMembersIsLoggedAfterTheCallsMade)
{
    AddHole(kHole, "BH-1");
    SetCurrentHoleFromHeader(kHole);
    gLogFormErrors = true;
    // A plain QObject has none of the methods the feed calls, so the failure arises in the
    // dispatch and not in the database.
    QObject bare;
    dispatch::Dispatch dispatch(&bare);
    SetSichuJusangDo(dispatch);
    EXPECT_TRUE(FormLog().contains(" [Err]MainInfo -> SetSichuJusangDo "));
}

TEST_F(BoringLogView, SaveJusangdoSavesEveryHoleInOrderIntoTheProjectFolder)
{
    const QStringList numbers = {"CB001", "CB002", "SB001"};
    for (const QString& n : numbers) {
        AddHole("P0142" + n, n);
        AddSpt("P0142" + n, 1.5, 10);
    }
    RecordingLogControl control;
    dispatch::Dispatch dispatch(&control);
    EXPECT_TRUE(SaveJusangdo(dispatch, QStringList{""} + numbers));  // a list counted from 1 has an empty entry 0

    // Each hole takes seven calls: 2 to 6, then 9 and 8. Hole i starts at index i * 7, so the
    // second hole covers entries 7 to 13.
    ASSERT_EQ(control.calls.size(), 3 * 7);
    for (int i = 0; i < 3; ++i) {
        const QStringList one = control.calls.mid(i * 7, 7);
        EXPECT_TRUE(one[0].startsWith("2 P0142|"));
        EXPECT_TRUE(one[0].contains("|" + numbers[i] + "|"));
        EXPECT_EQ(one[3], "5 1 1.5|10^");
        EXPECT_EQ(one[5], "9 " + projectDir + "/P0142" + numbers[i] + ".jpg");
        EXPECT_EQ(one[6], "8");
        // On a QStringList, contains compares whole entries, so this finds the call "7" and not a
        // digit inside another call.
        EXPECT_FALSE(one.contains("7"));
    }
    // The run makes each hole the current one in turn and leaves the last one selected.
    EXPECT_EQ(gHoleCode, "P0142SB001");
}

// An empty list must also leave the current hole as it was, not only avoid calls to the control.
TEST_F(BoringLogView, SaveJusangdoWithoutHoleListDoesNothing)
{
    SetCurrentHoleFromHeader(kHole);
    RecordingLogControl control;
    dispatch::Dispatch dispatch(&control);
    SaveJusangdo(dispatch, {});
    EXPECT_TRUE(control.calls.isEmpty());
    EXPECT_EQ(gHoleCode, kHole);
}

TEST_F(BoringLogView, PictureThatCouldNotBeSavedStopsTheRunAndIsLogged)
{
    const QStringList numbers = {"CB001", "CB002", "CB003"};
    for (const QString& n : numbers)
        AddHole("P0142" + n, n);
    gLogFormErrors = true;
    RecordingLogControl control;
    // Counted from 0, so the second save fails: two "9" calls are recorded, CB002 stays the
    // current hole and CB003 is never reached.
    control.failOnSave = 1;
    dispatch::Dispatch dispatch(&control);
    QString failure;
    EXPECT_FALSE(SaveJusangdo(dispatch, numbers, &failure));
    EXPECT_EQ(control.calls.filter(QRegularExpression("^9 ")).size(), 2);
    EXPECT_EQ(gHoleCode, "P0142CB002");
    EXPECT_EQ(failure, "The boring log could not be saved as " + projectDir + "/P0142CB002.jpg");
    EXPECT_TRUE(FormLog().contains(" [Err]MainInfo -> SaveJusangdo " + failure));
}

TEST_F(BoringLogView, HoleNumberThatIsNoCodeIsRefusedAndNothingIsWrittenOutside)
{
    // With a folder "P0142" in the project folder, "P0142/../../Escape" names a file beside the
    // project folder: a project received from elsewhere could write anywhere this way.
    ASSERT_TRUE(QDir().mkpath(projectDir + "/P0142"));
    const QString parent = QFileInfo(projectDir).path();
    AddHole("P0142CB001", "CB001");
    gLogFormErrors = true;
    // The cases cover paths that climb out of the folder, too few digits, too many digits, a
    // hyphen in place of the second letter, and a trailing slash.
    for (const QString& bad : {QString("/../../Escape"), QString("/../Escape"), QString("CB01"), QString("CB0010"),
                               QString("C-001"), QString("CB001/")}) {
        SCOPED_TRACE(bad.toStdString());
        // Removed on each pass, so that the existence check further down proves a save made in
        // this pass.
        QFile::remove(projectDir + "/P0142CB001.jpg");
        RecordingLogControl control;
        control.writeFiles = true;
        dispatch::Dispatch dispatch(&control);
        QString failure;
        // The bad number stands between two good ones, which shows that the hole before it is
        // saved and the one after it is not reached: seven calls in total, enough for one hole.
        EXPECT_FALSE(SaveJusangdo(dispatch, {"CB001", bad, "CB001"}, &failure));
        EXPECT_EQ(failure, "'P0142" + bad + "' is not a hole code: no boring-log picture is written for it");
        // The log grows over the passes of the loop, so only its end belongs to this case.
        EXPECT_TRUE(FormLog().endsWith(" [Err]MainInfo -> SaveJusangdo " + failure + "\r\n"));
        // The hole before was saved; the refused one was neither fed nor saved, and the run stopped.
        EXPECT_EQ(control.calls.filter(QRegularExpression("^9 ")), QStringList({"9 " + projectDir + "/P0142CB001.jpg"}));
        EXPECT_EQ(control.calls.size(), 7);
        EXPECT_TRUE(QFile::exists(projectDir + "/P0142CB001.jpg"));
        EXPECT_EQ(QDir(parent).entryList({"*.jpg"}, QDir::Files), QStringList());
        EXPECT_EQ(QDir(projectDir + "/P0142").entryList(QDir::Files), QStringList());
    }
}

TEST_F(BoringLogView, PicturePathIsInTheProjectFolder)
{
    EXPECT_EQ(BoringLogPicturePath("P0142CB001"), projectDir + "/P0142CB001.jpg");
    EXPECT_THROW(BoringLogPicturePath("P0142/../x"), std::invalid_argument);
    // The picture folder comes from the open project, so without a database path there is nothing
    // to build a path from and the call must throw.
    gDBPath.clear();
    EXPECT_ANY_THROW(BoringLogPicturePath("P0142CB001"));
}

}  // namespace


namespace {

// The boring-log control of the program folder, fed from a fixture project as the main window feeds it.
class BoringLogWithControl : public BoringLogFixture {
protected:
    void SetUp() override
    {
        BoringLogFixture::SetUp();
        // Taken from the saved value because the environment variable already points to the
        // temporary program folder, where there is no plug-in.
        const QString folder = QString::fromLocal8Bit(builtProgramDir);
        if (!QFileInfo::exists(folder + "/libLithmere.so"))
            SKIP_WITHOUT_TOOL("the Lithmere plug-in is not built in " << folder.toStdString());
        loaded = dispatch::LoadControl(folder, "Lithmere", &host);
        ASSERT_NE(loaded.widget, nullptr) << loaded.error.toStdString();
        for (const QString& n : {QString("CB001"), QString("CB002")}) {
            const QString hole = "P0142" + n;
            AddHole(hole, n, 12.5, 3.2, 6, "110001 세종로 1");
            AddLayer(hole, 0, 3, "매립토", "1", "갈색", "자갈 섞인 모래");
            AddLayer(hole, 3, 9, "풍화토", "2", "담황갈색", "실트질 모래");
            AddSample(hole, hole + "S01", 1, 1.45, "SPT");
            AddSpt(hole, 1.5, 12);
            AddSpt(hole, 4.5, 31);
            AddRqd(hole, 7, 9, 90, 45);
        }
    }

    // Declared before loaded, so it is destroyed after it.
    QWidget host;
    dispatch::LoadedControl loaded;
};

TEST_F(BoringLogWithControl, DrawsTheCurrentBorehole)
{
    SetCurrentHoleFromHeader("P0142CB001");
    host.resize(600, 800);
    loaded.widget->resize(600, 800);
    SetSichuJusangDo(loaded.dispatch);
    const QImage shot = loaded.widget->grab().toImage();
    // Looks at every fourth pixel in both directions. At 600 by 800 pixels that is 150 * 200 =
    // 30000 samples, of which more than 2000 must differ from white, so an empty page does not
    // pass.
    int ink = 0;
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            ink += shot.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 2000);
}

TEST_F(BoringLogWithControl, SavesEveryBoreholeAsAPictureInTheProjectFolder)
{
    // Logging is switched on so that the empty log expected at the end means that no error was
    // reported.
    gLogFormErrors = true;
    SaveJusangdo(loaded.dispatch, {"CB001", "CB002"});
    for (const char* code : {"P0142CB001", "P0142CB002"}) {
        // The image is null when the file is missing and also when it cannot be decoded, so this
        // checks more than existence.
        const QImage picture(projectDir + "/" + code + ".jpg");
        EXPECT_FALSE(picture.isNull()) << code;
    }
    EXPECT_EQ(FormLog(), "");
}

}  // namespace

