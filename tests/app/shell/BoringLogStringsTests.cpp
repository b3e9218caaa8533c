#include "app/shell/BoringLogStrings.h"

#include "app/foundation/HoleNumbering.h"

#include "BoringLogFixture.h"
#include "platform/vb/VbRuntime.h"

namespace {

const QString kHole = QStringLiteral("P0142CB001");

class BoringLogStrings : public BoringLogFixture {
protected:
    void SetUp() override
    {
        BoringLogFixture::SetUp();
        SetCurrentHoleFromHeader(kHole);
    }
};

TEST_F(BoringLogStrings, OneSptRowGivesOneRecord)
{
    AddSpt(kHole, 1.5, 12);
    long count = -1;
    EXPECT_EQ(GetSptData(count), "1.5|12^");
    EXPECT_EQ(count, 1);
}

TEST_F(BoringLogStrings, HoleWithoutRowsGivesEmptyStringsAndCountZero)
{
    AddHole(kHole, "BH-1");
    AddSpt("P0142CB002", 1.5, 12);  // another hole's rows do not count
    using Builder = QString (*)(long&);
    for (Builder build : {&GetLayerData, &GetSampleData, &GetSptData, &GetRqdData}) {
        long count = 7;
        EXPECT_EQ(build(count), "");
        EXPECT_EQ(count, 0);
    }
}

TEST_F(BoringLogStrings, MultiRecordStringsAreSortedByDepthExceptRqd)
{
    AddLayer(kHole, 3, 7.5, "풍화토", "2", "암갈색", "실트질 모래");
    AddLayer(kHole, 0, 3, "매립토", "1", "갈색", "자갈 섞인 모래");
    AddSample(kHole, "P0142CB001S02", 4, 4.45, "SPT");
    AddSample(kHole, "P0142CB001S01", 1, 1.5, "UD");
    AddSpt(kHole, 4.5, 50);
    AddSpt(kHole, 1.5, 12);
    AddSpt(kHole, 3, 7);
    AddRqd(kHole, 9, 12, 95, 60.5);
    AddRqd(kHole, 7.5, 9, 80, 0);

    long count = 0;
    EXPECT_EQ(GetLayerData(count), "0|3|매립토|경암층|갈색|자갈 섞인 모래^3|7.5|풍화토|보통암층|암갈색|실트질 모래^");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(GetSampleData(count), "P0142CB001S01|1|1.5|0000|UD^P0142CB001S02|4|4.45|0000|SPT^");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(GetSptData(count), "1.5|12^3|7^4.5|50^");
    EXPECT_EQ(count, 3);
    // Depth to, RQD, TCR in the order the rows were stored.
    EXPECT_EQ(GetRqdData(count), "12|60.5|95^9|0|80^");
    EXPECT_EQ(count, 2);
}

// The layer page stores the engineering layer as its number in GEO_ENG_LAYER and shows its name; the
// log names it the same way (it showed "SM (7)").
TEST_F(BoringLogStrings, TheEngineeringLayerIsNamedAsTheLayerPageShowsIt)
{
    struct Case {
        QString stored;
        QString shown;
    };
    const std::vector<Case> cases{
        {"7", "충적토층"}, {"10", "매립토층"},
        {"6", "잔적토층"},         // stored under the table's name 잔류토층, shown as the page shows it
        {"풍화토층", "풍화토층"},  // a name kept as text
        {"99", ""},                // a number the table does not hold: the page shows nothing either
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        gConn->Execute("delete from GEO_LAYER_INFO");
        AddLayer(kHole, 0, 3.5, "SM", c.stored, "갈색", "실트질 모래");
        long count = 0;
        EXPECT_EQ(GetLayerData(count), "0|3.5|SM|" + c.shown + "|갈색|실트질 모래^");
        EXPECT_EQ(count, 1);
    }
}

TEST_F(BoringLogStrings, NumbersAreWrittenWithoutTrailingZerosInTheCLocale)
{
    struct Case {
        double depth, n;
        const char* expected;
    };
    const Case cases[] = {
        {1.5, 12, "1.5|12^"}, {10, 3, "10|3^"}, {0.25, 0.5, "0.25|0.5^"}, {2.1, 100.75, "2.1|100.75^"},
        {12.345678901234, 1, "12.345678901234|1^"},
    };
    for (const Case& c : cases) {
        gConn->Execute("delete from GEO_SPT");
        AddSpt(kHole, c.depth, c.n);
        long count = 0;
        EXPECT_EQ(GetSptData(count), QString::fromLatin1(c.expected));
    }
}

TEST_F(BoringLogStrings, HeaderHasEighteenFieldsInOrder)
{
    AddHole(kHole, "BH-1", 12.5, 3.2, 6, "110001 세종로 1");
    EXPECT_EQ(GetHoleHeaderData(),
              "P0142|12.5|20.5|451020.1|203512.35|37.5665|126.978|한강 교량 지반조사|국토교통부|3.2|BH-1|2007-05-16|"
              "김감독|이시추|회전수세식|YBM-1|6|서울특별시 종로구  세종로 1");
}

TEST_F(BoringLogStrings, HeaderWithNullsAndNoDistrictStillHasEighteenFields)
{
    AddHole(kHole, "BH-1");
    const QString header = GetHoleHeaderData();
    const QStringList fields = header.split('|');
    ASSERT_EQ(fields.size(), 18);
    EXPECT_EQ(fields[1], "");
    EXPECT_EQ(fields[9], "");
    EXPECT_EQ(fields[16], "");
    EXPECT_TRUE(header.endsWith("|  "));
    EXPECT_EQ(fields[17], "  ");
}

TEST_F(BoringLogStrings, UnknownOrNoCurrentHoleGivesEmptyHeader)
{
    AddHole(kHole, "BH-1");
    for (const char* code : {"P0142CB009", "", "P0142"}) {
        SetCurrentHoleFromHeader(QString::fromLatin1(code));
        EXPECT_EQ(GetHoleHeaderData(), "") << code;
    }
}

TEST_F(BoringLogStrings, SeparatorsAndLineBreaksInsideValuesCannotBreakRecords)
{
    AddLayer(kHole, 0, 2, "점토|실트", "1", "갈^색", "첫 줄\r\n둘째 줄\n셋째|넷째");
    long count = 0;
    const QString layers = GetLayerData(count);
    EXPECT_EQ(layers, "0|2|점토/실트|경암층|갈 색|첫 줄 둘째 줄 셋째/넷째^");
    EXPECT_EQ(layers.split('^').size(), 2);
    EXPECT_EQ(layers.split('^')[0].split('|').size(), 6);
}

// A value never given is null in the tables (the pages store a blank cell so): a null text reads as an
// empty field, a null depth or measured number as 0, the number the log draws it at (an empty number
// would end the log's reading of the string at that record).
TEST_F(BoringLogStrings, NullTextsReadAsEmptyFieldsAndNullNumbersAsZero)
{
    gConn->Execute("insert into GEO_LAYER_INFO (HOLE_CODE, LAYER_DEPTH_FROM, LAYER_DEPTH_TO) values (?,?,?)",
                   {kHole, 0.0, 2.0});
    gConn->Execute("insert into GEO_LAYER_INFO (HOLE_CODE, LAYER_DEPTH_TO) values (?,?)", {kHole, 4.0});
    gConn->Execute("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) values (?,?)", {kHole, "S1"});
    gConn->Execute("insert into GEO_SPT (HOLE_CODE, DEPTH_SPT) values (?,?)", {kHole, 1.5});
    AddSpt(kHole, 3, 12);
    gConn->Execute("insert into GEO_RQD (HOLE_CODE, RT_DEPTH_TO, TCR) values (?,?,?)", {kHole, 9.0, 80.0});
    long count = 0;
    EXPECT_EQ(GetLayerData(count), "0|4||||^0|2||||^");
    EXPECT_EQ(GetSampleData(count), "S1|0|0|0000|^");
    EXPECT_EQ(GetSptData(count), "1.5|0^3|12^");
    EXPECT_EQ(GetRqdData(count), "9|0|80^");
}

TEST_F(BoringLogStrings, HoleCodeWithQuoteIsOnlyAValue)
{
    SetCurrentHoleFromHeader(QStringLiteral("P0142' or '1'='1"));
    AddSpt(kHole, 1.5, 12);
    long count = 5;
    EXPECT_EQ(GetSptData(count), "");
    EXPECT_EQ(count, 0);
}

TEST_F(BoringLogStrings, StoredHoleCodeWithBlanksIsTrimmed)
{
    AddSpt(QStringLiteral(" P0142CB001  "), 2, 9);
    long count = 0;
    EXPECT_EQ(GetSptData(count), "2|9^");
}

TEST_F(BoringLogStrings, NoConnectionIsAnError)
{
    gConn.reset();
    long count = 0;
    EXPECT_THROW(GetHoleHeaderData(), db::Error);
    EXPECT_THROW(GetSptData(count), db::Error);
    gConn = std::make_unique<db::Connection>();  // closed
    EXPECT_ANY_THROW(GetLayerData(count));
}

}  // namespace
