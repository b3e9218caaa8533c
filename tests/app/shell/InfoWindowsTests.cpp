/*
 * Tests three small windows: a program information box, a tip-of-the-day window and a soil and
 * rock classification chart. They drive the real forms through their buttons and click events and
 * read back captions, visibility and loaded state. The tip tests share a fixture that gives each
 * one its own settings folder and program folder. There a test writes a tip file first, opens the
 * window, then unloads it and settles before opening again. One further test reads the tip file of
 * the program folder itself.
 */
#include "app/shell/frmProgramInfo.h"
#include "app/shell/frmTip.h"
#include "app/pagekit/frmUSCS.h"

#include "DialogScreenshot.h"
#include "platform/fs/CappedFile.h"
#include "platform/settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

void Settle()
{
    // Objects given to deleteLater go away only when their DeferredDelete event is delivered. No
    // event loop runs between the steps of a test, so the events are delivered here; a check for
    // an unloaded window comes after this call.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ProgramInfo, VersionLabel)
{
    struct Case {
        int major, minor, revision;
        const char* label;
    };
    // A zero minor or revision is left out rather than printed. The dot after the major number
    // stays, so 1, 0, 3 gives "ver 1..3" and 2, 0, 0 gives "ver 2.", while a zero revision takes
    // its dot with it, as 6, 4, 0 gives "ver 6.4".
    const Case cases[] = {
        {6, 4, 8, "ver 6.4.8"}, {6, 4, 0, "ver 6.4"}, {1, 0, 3, "ver 1..3"}, {2, 0, 0, "ver 2."}, {10, 12, 105, "ver 10.12.105"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frmProgramInfo::VersionLabel(c.major, c.minor, c.revision), c.label);
}

TEST(ProgramInfo, LoadsOnceAndOkOnlyHides)
{
    frmProgramInfo& info = forms::Instance<frmProgramInfo>();
    EXPECT_EQ(info.Caption(), "프로그램 정보");
    EXPECT_EQ(info.Label2.Caption(), "ver 6.4.8");
    EXPECT_EQ(info.OK.Caption(), "확 인");
    info.Show();
    DialogScreenshot(info, "frmProgramInfo");
    // Setting a command button's value to true presses it, so this runs the OK handler.
    info.OK.SetValue(true);
    EXPECT_FALSE(info.Visible());
    EXPECT_EQ(&forms::Instance<frmProgramInfo>(), &info);
    // The form outlives OK, so it is unloaded here to keep it from reaching later tests in the
    // same process.
    forms::Unload<frmProgramInfo>();
}

class TipWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        settings::SetSettingsFolder(dir.filePath("settings"));
        // The variable belongs to the whole process, so its value is kept before being replaced
        // and put back in TearDown. TipFileShipped reads the same variable and needs the original
        // folder.
        savedProgramDir = qgetenv("BORVANE_PROGRAM_DIR");
        programDir = dir.filePath("program");
        QDir().mkpath(programDir);
        qputenv("BORVANE_PROGRAM_DIR", programDir.toLocal8Bit());
    }
    void TearDown() override
    {
        forms::Unload<frmTip>();
        Settle();
        qputenv("BORVANE_PROGRAM_DIR", savedProgramDir);
    }
    void WriteTips(const QByteArray& bytes)
    {
        // WriteOnly truncates, so each call replaces the earlier tips. The file is closed when the
        // function returns, which puts the bytes on disk before a window reads them.
        QFile file(programDir + "/TIPOFDAY.TXT");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QString Setting()
    {
        // The default "<absent>" tells a setting that was never written from one stored as an
        // empty string.
        return settings::GetSetting(frmTip::SettingAppName(), "Options", "시작 시 이 화면 표시", "<absent>");
    }

    QTemporaryDir dir;
    QString programDir;
    QByteArray savedProgramDir;
};

TEST_F(TipWindow, OpensWithATipAndWritesTheSetting)
{
    WriteTips("첫째 팁\r\n둘째 팁\r\n셋째 팁\r\n");
    EXPECT_EQ(Setting(), "<absent>");
    ASSERT_TRUE(frmTip::Open());
    frmTip* tip = forms::IfLoaded<frmTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->Visible());
    EXPECT_EQ(tip->Caption(), "업그레이드 정보");
    EXPECT_EQ(tip->chkLoadTipsAtStartup.Value(), forms::vbChecked);
    // Opening alone stores the setting: it was absent just before, and the box was not touched.
    EXPECT_EQ(Setting(), "1");
    EXPECT_EQ(tip->Tips(), QStringList({"첫째 팁", "둘째 팁", "셋째 팁"}));
    EXPECT_TRUE(tip->Tips().contains(tip->lblTipText.Caption()));
    // Twenty presses on three tips must run past the end of any simple pass through the list. The
    // order is left open; only membership and the match with CurrentTip are checked. CurrentTip
    // counts from 1, so 3 stands for Tips().at(2).
    for (int i = 0; i < 20; ++i) {
        tip->cmdNextTip.SetValue(true);
        EXPECT_TRUE(tip->Tips().contains(tip->lblTipText.Caption()));
        EXPECT_EQ(tip->lblTipText.Caption(), tip->Tips().at(tip->CurrentTip() - 1));
    }
    DialogScreenshot(*tip, "frmTip");
    tip->cmdOK.SetValue(true);
    Settle();
    EXPECT_EQ(forms::IfLoaded<frmTip>(), nullptr);
}

TEST_F(TipWindow, ClearingTheCheckBoxKeepsTheWindowClosed)
{
    WriteTips("팁\r\n");
    ASSERT_TRUE(frmTip::Open());
    forms::IfLoaded<frmTip>()->chkLoadTipsAtStartup.click();
    EXPECT_EQ(Setting(), "0");  // written at once
    forms::IfLoaded<frmTip>()->cmdOK.SetValue(true);
    Settle();
    EXPECT_FALSE(frmTip::Open());
    Settle();
    EXPECT_EQ(forms::IfLoaded<frmTip>(), nullptr);
    EXPECT_EQ(Setting(), "0");
}

TEST_F(TipWindow, SettingValues)
{
    WriteTips("팁\r\n");
    struct Case {
        const char* stored;
        bool opens;
    };
    // Only a zero, with or without blanks around it, keeps the window closed. Text that is no
    // number, an empty value and other numbers all open it.
    const Case cases[] = {{"1", true}, {"0", false}, {" 0 ", false}, {"abc", true}, {"2", true}, {"", true}};
    for (const Case& c : cases) {
        settings::SaveSetting(frmTip::SettingAppName(), "Options", "시작 시 이 화면 표시", c.stored);
        EXPECT_EQ(frmTip::Open(), c.opens) << c.stored;
        forms::Unload<frmTip>();
        Settle();
    }
}

TEST_F(TipWindow, TipFileCases)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList tips;
    };
    // CR LF, CR alone and LF alone each end a line. A final line end starts no further tip, so the
    // second case gives three entries, not four, with the blank line kept as the middle one. An
    // empty file still opens the window.
    const Case cases[] = {
        {"one line", "하나뿐인 팁", {"하나뿐인 팁"}},
        {"blank line is a tip", "가\r\n\r\n나\r\n", {"가", "", "나"}},
        {"CR only and LF only", "가\r나\n다", {"가", "나", "다"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTips(c.bytes);
        ASSERT_TRUE(frmTip::Open());
        frmTip& tip = *forms::IfLoaded<frmTip>();
        EXPECT_EQ(tip.Tips(), c.tips);
        if (c.tips.isEmpty())
            EXPECT_EQ(tip.lblTipText.Caption(), "");  // no tip and no message
        else
            EXPECT_TRUE(c.tips.contains(tip.lblTipText.Caption()));
        // With a single tip, the next one has to be the same tip again.
        if (c.tips.size() == 1) {
            tip.cmdNextTip.SetValue(true);
            EXPECT_EQ(tip.lblTipText.Caption(), c.tips[0]);
        }
        forms::Unload<frmTip>();
        Settle();
    }
}

TEST_F(TipWindow, MissingFileShowsTheMessageAndNoEarlierTip)
{
    // A first opening with a readable file gives a tip that could leak into the second opening,
    // once the file is gone.
    WriteTips("예전 팁\r\n");
    ASSERT_TRUE(frmTip::Open());
    forms::Unload<frmTip>();
    Settle();
    QFile::remove(programDir + "/TIPOFDAY.TXT");

    ASSERT_TRUE(frmTip::Open());
    frmTip& tip = *forms::IfLoaded<frmTip>();
    EXPECT_EQ(tip.lblTipText.Caption(),
              "TIPOFDAY.TXT 파일을 찾지 못했습니까? \r\n\r\nTIPOFDAY.TXT 파일을 [메모장]을 사용하여 한 줄에 한 팁씩 "
              "작성한 후 해당 응용 프로그램이 있는 디렉터리에 복사하십시오.");
    EXPECT_TRUE(tip.Visible());
    EXPECT_TRUE(tip.Tips().isEmpty());
    const QString message = tip.lblTipText.Caption();
    tip.cmdNextTip.SetValue(true);  // no tip of an earlier opening comes back
    EXPECT_EQ(tip.lblTipText.Caption(), message);
}

TEST_F(TipWindow, ATipFilePastTheCapIsNotReadAndShowsTheMessage)
{
    WriteTips("팁\r\n");
    // Growing the file keeps its first line as a good tip, so the empty list below comes from the
    // size, one byte over the cap, and not from the content.
    std::filesystem::resize_file((programDir + "/TIPOFDAY.TXT").toStdString(), fs::MaxTextFileBytes + 1);
    ASSERT_TRUE(frmTip::Open());
    frmTip& tip = *forms::IfLoaded<frmTip>();
    EXPECT_TRUE(tip.Tips().isEmpty());
    EXPECT_TRUE(tip.lblTipText.Caption().startsWith("TIPOFDAY.TXT 파일을 찾지 못했습니까?")) << tip.Tips().size();
}

TEST_F(TipWindow, EachOpeningReadsTheFileAfresh)
{
    WriteTips("가\r\n나\r\n");
    // A list shared between openings and appended to would hold four entries the second time.
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(frmTip::Open());
        EXPECT_EQ(forms::IfLoaded<frmTip>()->Tips(), QStringList({"가", "나"})) << opening;
        forms::Unload<frmTip>();
        Settle();
    }
    WriteTips("다\r\n");
    ASSERT_TRUE(frmTip::Open());
    EXPECT_EQ(forms::IfLoaded<frmTip>()->Tips(), QStringList({"다"}));
}

TEST_F(TipWindow, LoadTipsRefusesWhatIsNoOrdinaryFile)
{
    WriteTips("가\r\n");
    frmTip& tip = forms::Instance<frmTip>();
    ASSERT_EQ(tip.Tips(), QStringList({"가"}));
    // The file changes after the form has loaded its list, and the hidden copy takes the new text
    // too. A refused path that was read all the same would then show as "나" in the list.
    WriteTips("나\r\n");
    QFile::copy(programDir + "/TIPOFDAY.TXT", programDir + "/.hidden.TXT");
    EXPECT_FALSE(tip.LoadTips(""));
    EXPECT_FALSE(tip.LoadTips(programDir));                 // a folder
    EXPECT_FALSE(tip.LoadTips(programDir + "/없는파일.TXT"));
    EXPECT_FALSE(tip.LoadTips(programDir + "/.hidden.TXT"));  // hidden files do not count
    EXPECT_EQ(tip.Tips(), QStringList({"가"}));  // a refused file leaves the list
    EXPECT_TRUE(tip.LoadTips(programDir + "/TIPOFDAY.TXT"));
    // Loading the same file twice would give two entries if the list were appended to.
    EXPECT_TRUE(tip.LoadTips(programDir + "/TIPOFDAY.TXT"));
    EXPECT_EQ(tip.Tips(), QStringList({"나"}));  // assigned, never appended
}

TEST(TipFileShipped, EveryLineIsATip)
{
    // The built program folder holds the shipped file.
    QFile file(qEnvironmentVariable("BORVANE_PROGRAM_DIR") + "/TIPOFDAY.TXT");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Decoding turns bytes that are not valid UTF-8 into the replacement character, so its absence
    // shows that the file is UTF-8. At least five CR LF line ends are expected.
    EXPECT_GE(text.count("\r\n"), 5);
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

TEST(Uscs, ChartAndRockClassesAndClickHides)
{
    frmUSCS& chart = forms::Instance<frmUSCS>();
    EXPECT_EQ(chart.Caption(), "USCS(통일분류법)");
    EXPECT_EQ(chart.Image1.Picture().Pixmap().size(), QSize(611, 703));
    EXPECT_EQ(chart.Frame1.Caption(), "암석 분류");
    const QStringList labels = {chart.Label1.Caption(), chart.Label2.Caption(), chart.Label3.Caption(),
                                chart.Label4.Caption(), chart.Label5.Caption(), chart.Label6.Caption()};
    EXPECT_EQ(labels, QStringList({"WR : 풍화암", "SR : 연암", "MR : 보통암", "HR : 경암", "XR : 극경암", "ET : 기타"}));
    // The picture is drawn, not blank.
    const QImage image = chart.Image1.Picture().Pixmap().toImage();
    // Every third pixel is sampled in both directions, 204 by 235 or 47940 points for a 611 by 703
    // picture. More than 500 of them, about one in a hundred, must be darker than mid grey.
    int dark = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
    chart.Show();
    DialogScreenshot(chart, "frmUSCS");
    chart.Image1.Click.Raise();
    EXPECT_FALSE(chart.Visible());
    // The click hid the chart without unloading it, so the same instance can be shown again and
    // the reference stays valid.
    forms::Instance<frmUSCS>().Show();
    EXPECT_TRUE(chart.Visible());
    forms::Unload<frmUSCS>();
}

}  // namespace
