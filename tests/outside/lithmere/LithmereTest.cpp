// The boring-log control fed as the program feeds it, by dispatch number.
//
// A picture of the drawn fixture log can be produced with:
//   BORVANE_SCREENSHOT_DIR=/tmp/shots build/tests/LithmereTest --gtest_filter='*Screenshot*'
// which writes /tmp/shots/lithmere_log.png (the control's grab) and lithmere_log_saved.jpg.
#include "outside/lithmere/Lithmere.h"
#include "platform/dispatch/Dispatch.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lithmere;

namespace {

const QString kHeader = QStringLiteral(
    "P0142|12.5|20.5|451020.1|203512.35|37.5665|126.978|한강 교량 지반조사|국토교통부|3.2|BH-1|2007-05-16|"
    "김감독|이시추|회전수세식|YBM-1|6|서울특별시 종로구  세종로 1");
// Six fields a record, each record closed by "^". Every layer starts where the one before ends,
// from 0 down to 20.5, which is also the header's total depth.
const QString kLayers = QStringLiteral(
    "0|1.5|매립토|1|갈색|자갈 섞인 모래, 느슨함^1.5|6|실트질 모래|2|암갈색|중간 조밀, 습윤^"
    "6|11|풍화토|3|담황갈색|실트질 모래로 분해됨, 조밀^11|16.5|풍화암|4|갈흑색|절리 발달^16.5|20.5|연암|5|회색|균열 많음^");
const QString kSamples = QStringLiteral(
    "P0142CB001S01|1|1.45|0000|SPT^P0142CB001S02|3|3.8|0000|UD^P0142CB001S03|4.5|4.95|0000|SPT^"
    "P0142CB001S04|7.5|7.95|0000|SPT^P0142CB001S05|13|14|0000|CORE^");
// A depth and its n value per record, seven records 1.5 apart. The case table below counts on
// exactly seven.
const QString kSpt = QStringLiteral("1.5|4^3|9^4.5|14^6|22^7.5|31^9|45^10.5|50^");
// Depth, then RQD, then TCR: the first record is RQD 20 and TCR 65 at depth 13.
const QString kRqd = QStringLiteral("13|20|65^14.5|35|80^16.5|55|90^18.5|70|95^20.5|80|100^");

// Sends the fixture through the dispatch numbers. Each count has to match its string, since a
// smaller one would cut records off. Number 7 is left to the caller, so a control that was only
// fed is not yet drawn.
void Feed(dispatch::Dispatch& d)
{
    d.Invoke(2, {kHeader});
    d.Invoke(3, {5, kLayers});
    d.Invoke(4, {5, kSamples});
    d.Invoke(5, {7, kSpt});
    d.Invoke(6, {5, kRqd});
}

TEST(LithmereParse, HeaderFields)
{
    const HoleHeader h = ParseHeader(kHeader);
    EXPECT_EQ(h.projectCode, "P0142");
    EXPECT_TRUE(h.hasElevation);
    EXPECT_DOUBLE_EQ(h.elevation, 12.5);
    EXPECT_DOUBLE_EQ(h.totalDepth, 20.5);
    EXPECT_DOUBLE_EQ(h.waterLevel, 3.2);
    EXPECT_DOUBLE_EQ(h.casingDepth, 6);
    EXPECT_EQ(h.holeName, "BH-1");
    EXPECT_EQ(h.boringMachine, "YBM-1");
    EXPECT_EQ(h.district, "서울특별시 종로구 세종로 1");

    // An empty number field must clear its flag instead of reading as 0, which would be a real
    // elevation or water level. The hole name is still found because empty fields keep their
    // place: BH-2 is the eleventh field here, as BH-1 is in the fixture. A last field of blanks
    // becomes empty.
    const HoleHeader empty = ParseHeader("P0142||10||||||||BH-2|||||||  ");
    EXPECT_FALSE(empty.hasElevation);
    EXPECT_FALSE(empty.hasWaterLevel);
    EXPECT_FALSE(empty.hasCasingDepth);
    EXPECT_EQ(empty.holeName, "BH-2");
    EXPECT_EQ(empty.district, "");
}

TEST(LithmereParse, RecordsAreReadAsFarAsTheyAreValid)
{
    struct Case {
        const char* name;
        QString text;
        long count;
        size_t records;
    };
    // Reading stops at the first bad record and does not skip it: in "no number" the valid 4|5
    // after abc|3 is lost, so one record remains, not two. A record without its closing "^" is not
    // taken, and the count is an upper limit, so zero or less gives nothing.
    const Case cases[] = {
        {"all", kSpt, 7, 7},
        {"count caps", kSpt, 2, 2},
        {"count above records", QStringLiteral("1.5|12^"), 5, 1},
        {"count zero", kSpt, 0, 0},
        {"negative count", kSpt, -3, 0},
        {"empty", QString(), 4, 0},
        {"no number", QStringLiteral("1.5|12^abc|3^4|5^"), 3, 1},
        {"missing field", QStringLiteral("1.5|12^3^4|5^"), 3, 1},
        {"extra field", QStringLiteral("1.5|12|9^"), 1, 0},
        {"unterminated last", QStringLiteral("1.5|12^3|4"), 2, 1},
        {"comma decimal", QStringLiteral("1,5|12^"), 1, 0},
        {"infinity", QStringLiteral("inf|12^"), 1, 0},
        {"negative depth", QStringLiteral("-1|12^"), 1, 0},
        {"garbage", QStringLiteral("^^||^|^\r\n|||"), 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSpt(c.text, c.count).size(), c.records) << c.name;

    EXPECT_EQ(ParseLayers(kLayers, 5).size(), 5u);
    EXPECT_EQ(ParseLayers("0|3|a|b|c|d^5|4|a|b|c|d^", 2).size(), 1u);  // bottom above top
    // The description is the last field and keeps any further "|" as its own text. The SPT reader
    // differs: there an extra field makes the record invalid.
    const std::vector<Layer> piped = ParseLayers("0|3|점토|1|갈색|설명|더^", 1);
    ASSERT_EQ(piped.size(), 1u);
    EXPECT_EQ(piped[0].description, "설명|더");
    const std::vector<Sample> samples = ParseSamples(kSamples, 5);
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[1].code, "P0142CB001S02");
    EXPECT_DOUBLE_EQ(samples[1].to, 3.8);
    EXPECT_EQ(samples[4].shape, "CORE");
    const std::vector<Rqd> rqd = ParseRqd(kRqd, 5);
    ASSERT_EQ(rqd.size(), 5u);
    // The three values differ, so a reader that swapped RQD and TCR would fail here.
    EXPECT_DOUBLE_EQ(rqd[0].depthTo, 13);
    EXPECT_DOUBLE_EQ(rqd[0].rqd, 20);
    EXPECT_DOUBLE_EQ(rqd[0].tcr, 65);
}

TEST(LithmereParse, LayerColours)
{
    // The bare word for colour names no colour, so it must get the same fill as an unknown name.
    EXPECT_EQ(LayerFillColor("색"), LayerFillColor("알 수 없음"));
    EXPECT_NE(LayerFillColor("갈색"), LayerFillColor("암갈색"));
    // The prefixes 암 and 담 must shift the base colour, darker and lighter, not merely give some
    // other one.
    EXPECT_LT(LayerFillColor("암갈색").lightness(), LayerFillColor("갈색").lightness());
    EXPECT_GT(LayerFillColor("담갈색").lightness(), LayerFillColor("갈색").lightness());
    EXPECT_NE(LayerFillColor("갈흑색"), LayerFillColor("갈색"));
}

TEST(LithmereControl, DispatchNumbersReachTheMembers)
{
    LithmereControl control;
    dispatch::Dispatch d(&control);
    EXPECT_EQ(d.NameOf(2), "SetHoleHeader");
    EXPECT_EQ(d.NameOf(7), "DrawLog");
    EXPECT_EQ(d.NameOf(9), "SaveLog");
    Feed(d);
    // Each number from 2 to 6 must fill its own part of the data; the header, layers, samples, SPT
    // and RQD are checked one by one.
    EXPECT_EQ(control.Data().header.holeName, "BH-1");
    EXPECT_EQ(control.Data().layers.size(), 5u);
    EXPECT_EQ(control.Data().samples.size(), 5u);
    EXPECT_EQ(control.Data().spt.size(), 7u);
    EXPECT_EQ(control.Data().rqd.size(), 5u);
    EXPECT_FALSE(control.Drawn());
    d.Invoke(7);
    EXPECT_TRUE(control.Drawn());
    d.Invoke(8);
}

// Counts the pixels of the drawn log that are not white, to tell a drawn log from an empty one.
int InkOf(const QImage& image)
{
    // Every second pixel is tested in both directions, so at most a quarter of the image can
    // count. A 760 by 1000 grab has 190000 tested pixels, and the limit of 10000 used below is
    // about 5% of them.
    int ink = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
    return ink;
}

TEST(LithmereControl, ScreenshotOfTheFixtureLog)
{
    LithmereControl control;
    control.resize(760, 1000);
    dispatch::Dispatch d(&control);
    Feed(d);
    d.Invoke(7);
    control.show();
    const QImage shot = control.grab().toImage();
    // This holds at a device pixel ratio of 1; at 2 the grab would be 1520 by 2000.
    ASSERT_EQ(shot.size(), QSize(760, 1000));
    EXPECT_GT(InkOf(shot), 10000);

    // The layer column carries the layers' colours at their depths: the brown top layer near the top.
    const QImage log = control.RenderLog(QSize(900, 1300));
    bool brown = false;
    // Only the left third is searched, x from 0 to 299, and the colour must match exactly, so the
    // fill has to leave some pixels unblended. Both loops stop at the first hit.
    for (int y = 0; y < log.height() && !brown; ++y)
        for (int x = 0; x < log.width() / 3 && !brown; ++x)
            brown = log.pixel(x, y) == LayerFillColor("갈색").rgb();
    EXPECT_TRUE(brown);

    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(folder + "/lithmere_log.png"));
        EXPECT_TRUE(d.Invoke(9, {folder + "/lithmere_log_saved.jpg"}).toBool());
    }
}

TEST(LithmereControl, SaveLogWritesAPicture)
{
    QTemporaryDir dir;
    LithmereControl control;
    dispatch::Dispatch d(&control);
    // Number 7 is not invoked here: saving has to work from the fed data alone.
    Feed(d);
    const QString jpg = dir.filePath("P0142CB001.jpg");
    EXPECT_TRUE(d.Invoke(9, {jpg}).toBool());
    const QImage saved(jpg);
    ASSERT_FALSE(saved.isNull());
    // The control was never resized, so this is the saved picture's own size, not the widget's.
    EXPECT_EQ(saved.size(), QSize(900, 1300));
    EXPECT_GT(InkOf(saved), 10000);
    // An unknown extension is written as PNG; a folder that does not exist or an empty path fails.
    EXPECT_TRUE(d.Invoke(9, {dir.filePath("log.xyz")}).toBool());
    // Naming the format makes Qt read the file as PNG whatever its extension, so a picture in
    // another format would come back null.
    EXPECT_FALSE(QImage(dir.filePath("log.xyz"), "PNG").isNull());
    EXPECT_FALSE(d.Invoke(9, {dir.filePath("없는 폴더/log.jpg")}).toBool());
    EXPECT_FALSE(d.Invoke(9, {QString()}).toBool());
}

// A full disk while the log is saved over an older picture keeps the older one whole.
TEST(LithmereControl, SaveLogOnAFullDiskKeepsTheOlderPicture)
{
    QTemporaryDir dir;
    LithmereControl control;
    dispatch::Dispatch d(&control);
    Feed(d);
    const QString jpg = dir.filePath("P0142CB001.jpg");
    {
        // The block closes the file, so the old content is on disk before the save starts.
        QFile old(jpg);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old picture");
    }
    // Starts as true, so the check below passes only if the save itself reported failure.
    bool saved = true;
    {
        FileSizeLimit full(2000);
        ASSERT_TRUE(full.Active());
        saved = d.Invoke(9, {jpg}).toBool();
    }
    EXPECT_FALSE(saved);
    QFile kept(jpg);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old picture");
    // Hidden files are listed too, so a partly written temporary file left in the folder would
    // fail the test.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"P0142CB001.jpg"});
}

TEST(LithmereControl, BadStringsAreDrawnAsFarAsValidWithoutCrashing)
{
    // Every string goes to the header and to all four record readers, so each reader also meets
    // text laid out for another.
    const QString bad[] = {
        QString(), QStringLiteral("^"), QStringLiteral("|||||||||||||||||||||||||||"), QStringLiteral("1e308|1e308^"),
        QStringLiteral("0|1e300|a|b|c|d^"), QStringLiteral("\r\n^\n|"), QString(5000, QChar('|')),
        // Depths near the largest double: the rounded-up scale must not overflow into an endless one.
        QStringLiteral("1.79e308|1^"), QStringLiteral("0|1.7976931348623157e308|a|b|c|d^"),
        QStringLiteral("P0142||1.79e308||||||||BH-1|||||||"),
    };
    for (const QString& text : bad) {
        LithmereControl control;
        control.resize(400, 600);
        dispatch::Dispatch d(&control);
        d.Invoke(2, {text});
        // 99 is more than the records in any of these strings, so the count never ends the
        // reading; the reader's own checks must.
        d.Invoke(3, {99, text});
        d.Invoke(4, {99, text});
        d.Invoke(5, {99, text});
        d.Invoke(6, {99, text});
        d.Invoke(7);
        EXPECT_FALSE(control.grab().isNull());
        EXPECT_FALSE(control.RenderLog(QSize(120, 200)).isNull());
        // At 10 by 10 there is hardly room for margins or text; the drawing must still return an
        // image.
        EXPECT_FALSE(control.RenderLog(QSize(10, 10)).isNull());
    }
    // A valid start is kept.
    LithmereControl control;
    dispatch::Dispatch d(&control);
    // The count allows three, but reading ends at "oops", so 4|5 is not taken.
    d.Invoke(5, {3, QStringLiteral("1.5|12^oops^4|5^")});
    ASSERT_EQ(control.Data().spt.size(), 1u);
    EXPECT_DOUBLE_EQ(control.Data().spt[0].n, 12);
}

TEST(LithmerePlugin, LoadsFromTheProgramFolderAsAControl)
{
    QWidget host;
    // The control comes from the library in the folder here, not from the class this test uses
    // directly. The host is declared first and so outlives the loaded control.
    dispatch::LoadedControl loaded = dispatch::LoadControl(LITHMERE_DIR, "Lithmere", &host);
    ASSERT_NE(loaded.widget, nullptr) << loaded.error.toStdString();
    EXPECT_EQ(loaded.dispatch.NameOf(3), "SetLayerData");
    loaded.dispatch.Invoke(5, {1, QStringLiteral("1.5|12^")});
    loaded.dispatch.Invoke(7);
    // With the host as parent, Qt deletes the widget together with it.
    EXPECT_EQ(loaded.widget->parentWidget(), &host);
}

}  // namespace
