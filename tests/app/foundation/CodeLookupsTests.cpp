/*
 * Runs the name and code lookups against a real database and compares their answers with known
 * rows. Each test starts from a fresh copy of the template opened as gConn, with seeded rows added
 * in one transaction, and the lookups read that shared connection. Simple lookups go through a
 * table of cases; those that fill reference parameters or gSampleCodes get tests of their own,
 * with marker values to show what was left alone. Later tests drop tables or reset gConn to
 * separate the lookups that throw from those that log the failure and answer empty.
 */
#include "tests/app/foundation/FoundationFixture.h"
#include "tests/app/foundation/TemplateCopy.h"

#include "app/foundation/CodeLookups.h"
#include "app/foundation/modGlobal.h"
#include "platform/vb/VbRuntime.h"

#include <functional>
#include <vector>

namespace {

// The lookups run on a copy of the template database that new projects start from, with a few rows
// of our own added (names holding quotes, a detail name shared by two classes, samples).
class CodeLookupsTest : public FoundationFixture {
protected:
    // The base SetUp has to run first: it clears gConn and stores the program folder that was set
    // before the redirect. That stored value, not the temporary folder, is handed to
    // OpenTemplateCopy. The assertion leaves SetUp when the copy fails, so the inserts below do
    // not run without a connection.
    void SetUp() override
    {
        FoundationFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenTemplateCopy(savedProgramDir, dir.filePath("Site.mdb")));

        db::Transaction rows(*gConn);
        // A doubled quote inside an SQL literal stands for one quote, so 'O''Brien 시료' is stored
        // as O'Brien 시료. Parent rows come before the rows that name them: Q01 before Q11, Q1
        // before Q101. Three rows are odd on purpose: coordinate 93 has an empty name, detail code
        // 'Q102 ' ends in a blank, and sample P0142CB002SS01 has a NULL shape.
        for (const char* sql : {
                 "INSERT INTO GEO_SAMPLE_SHAPE_TB (SHAPE_CODE, SHAPE_NAME) VALUES ('QA', '시험 시료'), "
                 "('QB', 'O''Brien 시료')",
                 "INSERT INTO GEO_SAMPLE_METHOD_TB (METHOD_CODE, METHOD_NAME) VALUES ('QM1', '시험 채취'), "
                 "('QM2', '''인용'' 채취')",
                 "INSERT INTO GEO_COORDINATE (COORDINATE_CODE, COORDINATE_S) VALUES (91, '시험 좌표계'), "
                 "(92, 'It''s TM'), (93, '')",
                 "INSERT INTO GEO_ENG_LAYER (ID, ENG_LAYER_NAME) VALUES (901, '시험층'), (902, 'O''Neil층')",
                 "INSERT INTO geo_district (LD_ID, LD_DISTRICTCODE) VALUES ('Q01', '시험도'), ('Q02', 'O''Hare도')",
                 "INSERT INTO geo_m_district (MD_ID, MD_DISTRICTCODE, MD_LARGEDISTRICTID, minx, maxx, miny, maxy) "
                 "VALUES ('Q11', '시험시', 'Q01', 0, 1, 0, 1), ('Q12', '시험''군', 'Q01', 0, 1, 0, 1)",
                 "INSERT INTO geo_class (class_code, class_name) VALUES ('Q1', '시험 대분류'), ('Q2', '다른 대분류'), "
                 "('Q3', 'O''Reilly 분류')",
                 "INSERT INTO geo_class_detail (class_detail_code, class_detail_name, class_code) VALUES "
                 "('Q101', '같은 소분류', 'Q1'), ('Q102 ', '공백 코드', 'Q1'), ('Q201', '같은 소분류', 'Q2'), "
                 "('Q202', '다른 소분류', 'Q2'), ('Q301', 'It''s 소분류', 'Q3')",
                 "INSERT INTO GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, SAMPLE_SHAPE) "
                 "VALUES ('P0142CB001', 'P0142CB001SS01', 1.5, 3.0, 'SS'), "
                 "('P0142SB001', 'P0142SB001SS01', 2.0, 2.5, 'SS'), "
                 "('P0142CB001', 'P0142CB001UD02', 4.0, 5.0, 'UD'), "
                 "('P0142CB002', 'P0142CB002SS01', 1.0, 2.0, NULL)",
             })
            gConn->Execute(QString::fromUtf8(sql));
        // Ends the transaction before a test body runs, so tests that drop tables or reset gConn
        // do not do so with the inserts still pending.
        rows.Commit();
    }

    void TearDown() override
    {
        // ResetSession in the base class does not touch gSampleCodes, so a list loaded by one test
        // would still be there in the next.
        gSampleCodes.clear();
        FoundationFixture::TearDown();
    }

    // The id under which the template keeps the residual soil layer.
    static long residualSoilId()
    {
        // The id is read from the table so that the tests do not depend on a fixed number. Without
        // such a row the result is -1, which the caller's check for a positive id turns into a
        // clear failure.
        db::Recordset rs = gConn->Execute("select ID from GEO_ENG_LAYER where ENG_LAYER_NAME = ?", QString("잔류토층"));
        return rs.RecordCount() > 0 ? static_cast<long>(rs.Fields(0).ToInt64()) : -1;
    }
};

using Lookup = std::function<QString(const QString&)>;

// One lookup call with its expected answer. A lookup that takes more than one argument is wrapped
// in a lambda that fixes the others, so that it fits the one-argument Lookup type.
struct PlainCase {
    // Used only in the failure message; for wrapped calls it also names the fixed class, since the
    // argument alone would not tell the cases apart.
    const char* procedure;
    Lookup lookup;
    QString argument;
    QString expected;
};

// The table is built on the first call and kept, so the returned reference stays valid for the
// rest of the run.
const std::vector<PlainCase>& plainCases()
{
    // Most lookups get a plain hit, a hit with a quote in the text and a miss. The detail name 같은
    // 소분류 exists in two classes: under 시험 대분류 it must give Q101, under 다른 대분류 Q201, so the class
    // has to take part in the search. The stored 'Q102 ' is expected back without its blank.
    // Numeric codes may have blanks around them, as in " 92 ", but "91.5" and "91 or 1=1" are no
    // codes and find nothing.
    static const std::vector<PlainCase> cases{
        {"GetShapeCode", GetShapeCode, "시험 시료", "QA"},
        {"GetShapeCode", GetShapeCode, "O'Brien 시료", "QB"},
        {"GetShapeCode", GetShapeCode, "없는 시료", ""},
        {"GetShapeName", GetShapeName, "QA", "시험 시료"},
        {"GetShapeName", GetShapeName, "QB", "O'Brien 시료"},
        {"GetShapeName", GetShapeName, "Q'", ""},
        {"GetMethodName", GetMethodName, "QM1", "시험 채취"},
        {"GetMethodName", GetMethodName, "QM2", "'인용' 채취"},
        {"GetMethodName", GetMethodName, "QM9", ""},
        {"GetMethodCode", GetMethodCode, "시험 채취", "QM1"},
        {"GetMethodCode", GetMethodCode, "'인용' 채취", "QM2"},
        {"GetMethodCode", GetMethodCode, "' or '1'='1", ""},
        {"GetLDistrictId", GetLDistrictId, "시험도", "Q01"},
        {"GetLDistrictId", GetLDistrictId, "O'Hare도", "Q02"},
        {"GetLDistrictId", GetLDistrictId, "없는도", ""},
        {"GetMDistrictId", GetMDistrictId, "시험시", "Q11"},
        {"GetMDistrictId", GetMDistrictId, "시험'군", "Q12"},
        {"GetMDistrictId", GetMDistrictId, "없는시", ""},
        {"GetCoordinateCode", GetCoordinateCode, "시험 좌표계", "91"},
        {"GetCoordinateCode", GetCoordinateCode, "It's TM", "92"},
        {"GetCoordinateCode", GetCoordinateCode, "없는 좌표계", ""},
        {"GetCoordinateCode", GetCoordinateCode, "", "93"},  // runs its statement even for an empty name
        {"GetCoordinateName", GetCoordinateName, "91", "시험 좌표계"},
        {"GetCoordinateName", GetCoordinateName, " 92 ", "It's TM"},
        {"GetCoordinateName", GetCoordinateName, "94", ""},
        {"GetCoordinateName", GetCoordinateName, "", ""},
        {"GetCoordinateName", GetCoordinateName, "91.5", ""},
        {"GetCoordinateName", GetCoordinateName, "abc", ""},
        {"GetCoordinateName", GetCoordinateName, "91 or 1=1", ""},
        {"GetEngLayerName", GetEngLayerName, "901", "시험층"},
        {"GetEngLayerName", GetEngLayerName, " 902 ", "O'Neil층"},
        {"GetEngLayerName", GetEngLayerName, "999999", ""},
        {"GetEngLayerName", GetEngLayerName, "풍화토층", "풍화토층"},  // not a number: shown as it is
        {"GetEngLayerName", GetEngLayerName, "", ""},
        {"GetClassCodes(시험 대분류)", [](const QString& d) { return GetClassCodes("시험 대분류", d); }, "같은 소분류", "Q101"},
        {"GetClassCodes(다른 대분류)", [](const QString& d) { return GetClassCodes("다른 대분류", d); }, "같은 소분류", "Q201"},
        {"GetClassCodes(시험 대분류)", [](const QString& d) { return GetClassCodes("시험 대분류", d); }, "다른 소분류", ""},
        {"GetClassCodes(시험 대분류)", [](const QString& d) { return GetClassCodes("시험 대분류", d); }, "공백 코드", "Q102"},
        {"GetClassCodes(O'Reilly 분류)", [](const QString& d) { return GetClassCodes("O'Reilly 분류", d); }, "It's 소분류", "Q301"},
        {"GetClassCodes(없는 대분류)", [](const QString& d) { return GetClassCodes("없는 대분류", d); }, "같은 소분류", ""},
        {"GetClassCodes(시험 대분류)", [](const QString& d) { return GetClassCodes("시험 대분류", d); }, "", ""},
        {"GetClassCodes()", [](const QString& d) { return GetClassCodes("", d); }, "같은 소분류", ""},
    };
    return cases;
}

// Quotes in an argument must be matched as plain text. The name "' or '1'='1" therefore gives an
// empty answer, where text pasted into the statement could have matched a row.
TEST_F(CodeLookupsTest, LookupsTranslateFromTheTables)
{
    for (const PlainCase& c : plainCases())
        EXPECT_EQ(c.lookup(c.argument), c.expected)
            << c.procedure << "(\"" << c.argument.toStdString() << "\")";
}

// Relies on rows the fixture did not insert, so a change to the template's code tables can break
// these expectations without any change to the lookups. The lower case "ud" must find the row UD.
// 일반국도 is a detail of 도로, so asking for it under 철도 gives nothing.
TEST_F(CodeLookupsTest, TheTemplateCodeTablesAnswer)
{
    // Rows every project inherits; codes compare without regard to case, as they always did.
    const std::vector<PlainCase> cases{
        {"GetShapeCode", GetShapeCode, "표준관입시료", "SS"},
        {"GetShapeName", GetShapeName, "ud", "불교란시료"},
        {"GetMethodCode", GetMethodCode, "핸드오거", "M6"},
        {"GetMethodName", GetMethodName, "M1", "스플릿스푼 샘플러"},
        {"GetLDistrictId", GetLDistrictId, "서울특별시", "110"},
        {"GetMDistrictId", GetMDistrictId, "종로구", "001"},
        {"GetCoordinateCode", GetCoordinateCode, "WGS84", "5"},
        {"GetCoordinateName", GetCoordinateName, "3", "중부원점"},
        {"GetClassCodes(도로)", [](const QString& d) { return GetClassCodes("도로", d); }, "일반국도", "0102"},
        {"GetClassCodes(철도)", [](const QString& d) { return GetClassCodes("철도", d); }, "일반국도", ""},
    };
    for (const PlainCase& c : cases)
        EXPECT_EQ(c.lookup(c.argument), c.expected)
            << c.procedure << "(\"" << c.argument.toStdString() << "\")";

    // The borehole header string of the boring log shows a position key this way.
    QString large, middle, rest;
    // The key is cut by position: "110" is the large district, "001" the middle one, and what
    // follows is returned as it stands. The blank in front of 세종로 therefore belongs to the
    // expected rest.
    GetDistrictCodes("110001 세종로 1", large, middle, rest);
    EXPECT_EQ(QStringList({large, middle, rest}), QStringList({"서울특별시", "종로구", " 세종로 1"}));
    QString className, detailName;
    GetClassNames("0102", className, detailName);
    EXPECT_EQ(QStringList({className, detailName}), QStringList({"도로", "일반국도"}));
}

TEST_F(CodeLookupsTest, AnEmptyArgumentRunsNoStatement)
{
    // Without a connection any statement would fail: these give their empty answers without one.
    gConn.reset();
    // These lookups throw db::Error when a statement runs without a connection, so getting "" back
    // shows that they returned before reaching the database.
    for (const auto& lookup : std::vector<Lookup>{GetShapeCode, GetShapeName, GetMethodName, GetMethodCode,
                                                  GetLDistrictId, GetMDistrictId, GetEngLayerName})
        EXPECT_EQ(lookup(""), "");
    EXPECT_EQ(GetEngLayerId(""), 0);
    EXPECT_EQ(GetClassCodes("", "같은 소분류"), "");
    EXPECT_EQ(GetClassCodes("시험 대분류", ""), "");

    // The letters are markers. The procedures must return without writing to their reference
    // parameters, so each marker has to survive the call.
    QString a = "a", b = "b", c = "c";
    GetSampleDepthShape("", a, b);
    EXPECT_EQ(QStringList({a, b}), QStringList({"a", "b"}));
    GetDistrictCodes("", a, b, c);
    EXPECT_EQ(QStringList({a, b, c}), QStringList({"a", "b", "c"}));
    GetClassNames("", a, b);
    EXPECT_EQ(QStringList({a, b}), QStringList({"a", "b"}));
    // An empty borehole code keeps the loaded list. That differs from an unknown borehole, which
    // empties it, as SampleCodesOfABorehole shows.
    gSampleCodes = QStringList{"P0142CB001SS01"};
    LoadSampleCodes("");
    EXPECT_EQ(gSampleCodes, QStringList{"P0142CB001SS01"});

    // The coordinate lookups answer empty on any failure, here the missing connection.
    EXPECT_EQ(GetCoordinateCode(""), "");
    EXPECT_EQ(GetCoordinateCode("시험 좌표계"), "");
    EXPECT_EQ(GetCoordinateName("91"), "");
}

// The coordinate lookups swallow database errors, so the module log is the one place where a
// caller's empty answer can be told from a missing row.
TEST_F(CodeLookupsTest, TheCoordinateLookupsLogADatabaseFailureAndAnswerEmpty)
{
    // The fixture turns this switch off before each test; without it no line would be written and
    // the count below would be 0.
    gLogModuleErrors = true;
    struct Case {
        const char* failure;
        // Breaks the database just before the lookups run. The effect lasts into the next case, so
        // the order of the cases matters: dropping the table needs the connection that the second
        // case removes.
        std::function<void()> arrange;
        QString description;  // the end of each logged line
    };
    const std::vector<Case> cases{
        {"a missing table", [] { gConn->Execute("DROP TABLE GEO_COORDINATE"); }, "no such table: GEO_COORDINATE"},
        {"no connection", [] { gConn.reset(); }, "No project database is connected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        // Both cases write to the same log. Removing it first makes the count of two lines belong
        // to the current case alone.
        QFile::remove(ErrLogPath(kModuleLogFile));
        c.arrange();
        EXPECT_EQ(GetCoordinateCode("시험 좌표계"), "");
        EXPECT_EQ(GetCoordinateName("91"), "");
        EXPECT_EQ(GetCoordinateName("abc"), "");  // no number: no statement, nothing to log
        const QStringList lines = ErrLogLines(kModuleLogFile);
        // Fatal on purpose, because the next lines index into the list. Of the three calls above,
        // the two that ran a statement leave one line each, in the order of the calls.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].contains(" [Err]modControlInfo -> GetCoordinateCode ")) << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains(" [Err]modControlInfo -> GetCoordinateName ")) << lines[1].toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.endsWith(c.description)) << line.toStdString();
    }
}

// The counterpart of the coordinate lookups: here an empty answer means that no row was found, and
// a failure arrives as an exception.
TEST_F(CodeLookupsTest, FailuresReachTheCaller)
{
    gConn->Execute("DROP TABLE GEO_SAMPLE_METHOD_TB");
    EXPECT_THROW(GetMethodCode("시험 채취"), db::Error);
    EXPECT_THROW(GetMethodName("QM1"), db::Error);

    QString depth = "d", shape = "s";
    // The row exists and its depth of 1.0 could be read, yet depth keeps "d". Both fields must be
    // converted before either output is assigned, or the caller would be left with half a result.
    EXPECT_THROW(GetSampleDepthShape("P0142CB002SS01", depth, shape), vb::VbError);  // null shape
    EXPECT_EQ(depth, "d");
    EXPECT_EQ(shape, "s");

    gConn.reset();
    EXPECT_THROW(GetShapeCode("시험 시료"), db::Error);
    EXPECT_THROW(GetEngLayerName("901"), db::Error);
    EXPECT_THROW(GetEngLayerId("시험층"), db::Error);
    EXPECT_THROW(LoadSampleCodes("P0142CB001"), db::Error);
}

// The same layer has two names: the table says 잔류토층, the pages say 잔적토층. Reading an id gives the
// page name, and looking up either name gives the same id, so a layer that was shown can be stored
// again.
TEST_F(CodeLookupsTest, TheResidualSoilLayerIsShownAndStoredAsItsPageName)
{
    const long residual = residualSoilId();
    ASSERT_GT(residual, 0) << "the template keeps the layer name 잔류토층";
    EXPECT_EQ(GetEngLayerName(QString::number(residual)), "잔적토층");

    struct IdCase {
        QString name;
        long expected;
    };
    // A name found in neither form answers 0, the same value an empty name gives.
    for (const IdCase& c : std::vector<IdCase>{
             {"잔적토층", residual}, {"잔류토층", residual}, {"시험층", 901}, {"O'Neil층", 902}, {"없는층", 0}})
        EXPECT_EQ(GetEngLayerId(c.name), c.expected) << c.name.toStdString();

    // A table that has the page's name itself answers with that row.
    gConn->Execute("INSERT INTO GEO_ENG_LAYER (ID, ENG_LAYER_NAME) VALUES (950, '잔적토층')");
    // The exact name is preferred over the translated one. Both rows exist at this point, and
    // answering with the old residual id would be wrong.
    EXPECT_EQ(GetEngLayerId("잔적토층"), 950);
    EXPECT_EQ(GetEngLayerName("950"), "잔적토층");

    // With neither name the layer has no id.
    gConn->Execute("DELETE FROM GEO_ENG_LAYER WHERE ENG_LAYER_NAME IN ('잔적토층', '잔류토층')");
    EXPECT_EQ(GetEngLayerId("잔적토층"), 0);
}

// Keys have no separators: characters 1 to 3 are the large district, 4 to 6 the middle one, the
// remainder free text. "Q01Q11x" gives Q01, Q11 and "x".
TEST_F(CodeLookupsTest, DistrictKeysAreTakenApart)
{
    struct DistrictCase {
        QString key;
        QString large, middle, rest;
    };
    for (const DistrictCase& c : std::vector<DistrictCase>{
             {"Q01Q11 산 12-3", "시험도", "시험시", " 산 12-3"},
             {"Q01Q12", "시험도", "시험'군", ""},
             {"Q01Q11x", "시험도", "시험시", "x"},
             // A district without a row gives an empty name instead of an error.
             {"ZZZQ11 번지", "", "시험시", " 번지"},
             {"Q01ZZZ", "시험도", "", ""},
             {"Q0", "", "", ""},
         }) {
        // The markers show that all three outputs are overwritten, even by an empty name.
        // GetClassNames behaves differently and leaves an output alone when its row is missing.
        QString large = "-", middle = "-", rest = "-";
        GetDistrictCodes(c.key, large, middle, rest);
        EXPECT_EQ(QStringList({large, middle, rest}), QStringList({c.large, c.middle, c.rest})) << c.key.toStdString();
    }
}

// The detail code carries its class in the first two characters. Q109 still finds class Q1
// although there is no such detail, so only the detail name keeps its marker.
TEST_F(CodeLookupsTest, ClassNamesOfADetailCode)
{
    struct ClassCase {
        QString code;
        QString className, detailName;
    };
    for (const ClassCase& c : std::vector<ClassCase>{
             {"Q101", "시험 대분류", "같은 소분류"},
             {"Q201", "다른 대분류", "같은 소분류"},
             {"Q301", "O'Reilly 분류", "It's 소분류"},
             {"Q109", "시험 대분류", "-"},  // a class without that detail keeps the detail name
             {"ZZ01", "-", "-"},           // an unknown class keeps both
         }) {
        QString className = "-", detailName = "-";
        GetClassNames(c.code, className, detailName);
        EXPECT_EQ(QStringList({className, detailName}), QStringList({c.className, c.detailName}))
            << c.code.toStdString();
    }
}

TEST_F(CodeLookupsTest, SampleDepthAndShape)
{
    struct SampleCase {
        QString code;
        QString depth, shape;
    };
    // The depth is the upper end of the sample, SAMPLE_DEPTH_FROM, as number text: 1.5 stays "1.5"
    // and 4.0 becomes "4". The code with the added "or" condition is compared as one plain string
    // and matches no sample.
    for (const SampleCase& c : std::vector<SampleCase>{
             {"P0142CB001SS01", "1.5", "SS"},
             {"P0142CB001UD02", "4", "UD"},
             {"P0142CB009SS01", "-", "-"},  // no such sample: both stay
             {"P0142CB001SS01' or '1'='1", "-", "-"},
         }) {
        QString depth = "-", shape = "-";
        GetSampleDepthShape(c.code, depth, shape);
        EXPECT_EQ(QStringList({depth, shape}), QStringList({c.depth, c.shape})) << c.code.toStdString();
    }
}

// Each load replaces the list instead of adding to it. After P0142CB001 with two samples,
// P0142SB001 must leave just its own one, and a borehole without samples an empty list.
TEST_F(CodeLookupsTest, SampleCodesOfABorehole)
{
    LoadSampleCodes("P0142CB001");
    EXPECT_EQ(gSampleCodes, QStringList({"P0142CB001SS01", "P0142CB001UD02"}));
    LoadSampleCodes("P0142SB001");
    EXPECT_EQ(gSampleCodes, QStringList({"P0142SB001SS01"}));
    LoadSampleCodes("P0142TB001");
    EXPECT_TRUE(gSampleCodes.isEmpty());
}

}  // namespace
