// What a page shows of its pictures after a load. On every page with pictures the same script runs on a
// borehole whose stored lines (tests, the borehole's photos) have no picture but the last one: 삭제 of
// line 2 where the page deletes lines, a picture picked for line 1, the last line's picture deleted; the
// page left by the tree with 저장 안 함 (the database and the picture folder as they were), then opened
// again, from the tree and by the page order. Each time, as it opens (before any click) and then line by
// line, each line shows its own stored picture and its name, or none: never a picture of another line,
// one picked or deleted and let go, or the one the load read last.
//
// A page with pictures is a row of the table Cases(); a page of several pictures per line picks and
// deletes the first.

#include "tests/app/program/ProgramFixture.h"
#include "tests/app/program/SiteSnapshot.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmHole.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/foundation/DataPages.h"
#include "app/labtests/rock/frmRockUniaxial.h"
#include "app/labtests/soil/TestEntryForm.h"
#include "app/labtests/soil/frmConsolidation.h"

#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kHole = QStringLiteral("P0142CB001");

// What a page shows of the picture of one line: the name box (the path it was picked from) and whether
// a picture is drawn.
struct Shown {
    QString name;
    bool picture = false;
    bool operator==(const Shown& o) const { return name == o.name && picture == o.picture; }
};

void PrintTo(const Shown& s, std::ostream* os) { *os << "{\"" << s.name.toStdString() << "\", " << (s.picture ? "picture" : "none") << "}"; }

// A page with pictures, as a user meets it.
struct PictureCase {
    const char* id;
    const char* name;
    QString node;      // the tree node that opens the page on CB001
    QString pageName;  // its form name
    // The tab the lines are on, chosen as a user chooses it (a click on its caption); may be empty.
    std::function<void(forms::Form&)> arrive;
    // The stored lines on show: all without a picture but the last.
    long lines;
    // The rows (and files) that give the stored lines their pictures; the last line's was picked from
    // `storedLocal` (what its name box shows).
    std::function<void(class PicturesOnLoad&)> store;
    QString storedLocal;
    // Line `line` chosen as the user chooses it (a click on it); empty where every line is on show.
    std::function<void(forms::Form&, long line)> choose;
    // 삭제 of the line chosen; empty where the page deletes no lines.
    std::function<forms::CommandButton*(forms::Form&)> removeLine;
    // The picture button and the picture's 삭제 of line `line` (chosen first).
    std::function<forms::CommandButton*(forms::Form&, long line)> pick;
    std::function<forms::CommandButton*(forms::Form&, long line)> removePicture;
    // What the page shows of line `line` (chosen first), or of the line on show as it opens (0).
    std::function<Shown(forms::Form&, long line)> shown;
    // The page order: the tree node and the form name of the page before it, and that page's button that
    // opens it.
    QString beforeNode;
    QString beforePage;
};

frmLabInfo& Field(forms::Form& f) { return dynamic_cast<frmLabInfo&>(f); }
frmHole& Hole(forms::Form& f) { return dynamic_cast<frmHole&>(f); }

void ClickTab(forms::SSTab& tabs, int tab) { ClickTabCaption(*tabs.tabBar(), tab); }

// The picture box of a page: its name box and image.
Shown ShownIn(const forms::TextBox& name, const forms::Image& image) { return {name.Text(), !image.Picture().IsEmpty()}; }

class PicturesOnLoad : public ProgramFixture, public ::testing::WithParamInterface<std::size_t> {
public:
    using ProgramFixture::ExecOnSite;

    static void MakePicture(const QString& path, Qt::GlobalColor colour) { ASSERT_TRUE(sitesnapshot::MakePicture(path, colour)) << path.toStdString(); }

    // The coded tests of the three field test tabs: none with a picture but the third of each (so that a
    // page showing the picture it loaded last shows one of another test).
    void StoreFieldTests()
    {
        const struct {
            const char* table;
            const char* code;
            const char* folder;
        } coded[] = {{"GEO_FIELD_WATERPRESSURE", "WP_CODE", "FIELD_WATERPRESSURE"},
                     {"GEO_FIELD_PERMEABILITY", "FIELDPER_CODE", "FIELD_PERMEABILITY"},
                     {"GEO_FIELD_PRESSUREMETER", "FIELDPRES_CODE", "FIELD_PRESSUREMETER"}};
        for (const auto& c : coded) {
            ExecOnSite(QStringLiteral("UPDATE %1 SET GRAPH_IMAGE = NULL, GRAPH_LOCAL = NULL").arg(c.table));
            ExecOnSite(QStringLiteral("UPDATE %1 SET GRAPH_IMAGE = %2 || '.jpg', GRAPH_LOCAL = '/from/' || %2 || '.jpg' "
                                      "WHERE %2 LIKE '%03'")
                           .arg(c.table, c.code));
            const QStringList named =
                sitesnapshot::SiteRows(site, QStringLiteral("SELECT GRAPH_IMAGE FROM %1 WHERE GRAPH_IMAGE IS NOT NULL").arg(c.table));
            ASSERT_EQ(named.size(), 1) << c.table;
            ASSERT_NO_FATAL_FAILURE(MakePicture(images + "/" + c.folder + "/" + named[0], Qt::darkRed));
        }
    }

    // --- 삼축 ---
    // The first sample the triaxial page lists with a CU and a UU test of three specimens each, none with
    // a graph but the third (the file its test type's specimens share).
    void StoreTriaxialSpecimens()
    {
        for (const char* table : {"GEO_TRIAXIAL_USUAL", "GEO_TRIAXIAL_CU", "GEO_TRIAXIAL_UU"})
            ExecOnSite(QStringLiteral("DELETE FROM %1").arg(table));
        const QStringList first = sitesnapshot::SiteRows(
            site, "SELECT SAMPLE_CODE FROM GEO_SAMPLE_INFO WHERE HOLE_CODE = '" + kHole +
                      "' AND substr(SAMPLE_CODE, 11, 2) <> 'CR' ORDER BY substr(SAMPLE_CODE, 13) LIMIT 1");
        ASSERT_EQ(first.size(), 1);
        for (const QString type : {"CU", "UU"}) {
            const QString tri = first[0] + type;
            ExecOnSite("INSERT INTO GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE, TRI_TYPEOFTEST) VALUES (?, ?, ?)", {first[0], tri, type});
            for (int order = 1; order <= 3; ++order)
                ExecOnSite(QStringLiteral("INSERT INTO GEO_TRIAXIAL_%1 (TRI_CODE, TRI%1_TESTCODE, TRI%1_TESTORDER, TRI%1_W0) "
                                          "VALUES (?, ?, ?, ?)")
                               .arg(type),
                           {tri, tri + QStringLiteral("0%1").arg(order), order, 10.0 + order});
            ExecOnSite(QStringLiteral("UPDATE GEO_TRIAXIAL_%1 SET GRAPH_IMAGE1 = TRI_CODE || '_I1.jpg', GRAPH_LOCAL1 = ? "
                                      "WHERE TRI%1_TESTORDER = 3")
                           .arg(type),
                       {"/from/triaxial-" + type + ".jpg"});
            ASSERT_NO_FATAL_FAILURE(MakePicture(images + "/SOIL_TRIAXIAL/" + tri + "_I1.jpg", Qt::darkRed));
        }
    }
    
    QString images;
    QString picked;

protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        FillSite();
        images = QFileInfo(site).absolutePath() + "/Image";
        picked = work + "/picked.jpg";
        ASSERT_NO_FATAL_FAILURE(MakePicture(picked, Qt::darkGreen));
    }

    // The page of the case opened from the tree, active.
    forms::Form* Open(const PictureCase& c)
    {
        DoubleClickNode(c.node);
        return Arrived(c);
    }

    // The page of the case opened by the page order: the page before it opened from the tree, then its
    // button to the next page (whose save stores that page as it is).
    forms::Form* OpenByOrder(const PictureCase& c)
    {
        DoubleClickNode(c.beforeNode);
        forms::Form* before = LoadedDataPage(c.beforePage);
        EXPECT_TRUE(before && before->Visible()) << c.beforePage.toStdString() << " did not open";
        if (!before || !before->Visible())
            return nullptr;
        auto* next = dynamic_cast<forms::CommandButton*>(before->FindControl(QStringLiteral("cmdNext")));
        EXPECT_NE(next, nullptr);
        if (!next)
            return nullptr;
        Click(next);
        return Arrived(c);
    }

    forms::Form* Arrived(const PictureCase& c)
    {
        forms::Form* page = LoadedDataPage(c.pageName);
        EXPECT_TRUE(page && page->Visible()) << c.pageName.toStdString() << " did not open";
        if (!page || !page->Visible())
            return nullptr;
        QApplication::setActiveWindow(&page->Outer());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page->Outer()));
        if (c.arrive)
            c.arrive(*page);
        return page;
    }

    static void Choose(const PictureCase& c, forms::Form& page, long line)
    {
        if (c.choose)
            c.choose(page, line);
    }

    static void Click(forms::CommandButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }

    // What each stored line shows: its own stored picture, or none; the line on show as the page opens
    // first, before any click (line 1 where the page shows one line at a time).
    void ExpectOwnPictures(const PictureCase& c, forms::Form& page, const char* how)
    {
        SCOPED_TRACE(how);
        const Shown none{};
        const Shown own{c.storedLocal, true};
        EXPECT_EQ(c.shown(page, 0), c.choose ? none : own) << "as the page opens";
        for (long line = 1; line <= c.lines; ++line) {
            Choose(c, page, line);
            EXPECT_EQ(c.shown(page, line), line == c.lines ? own : none) << "line " << line;
        }
    }
};

// A coded test tab of the field test page: tests W, E or D 01 to 03, the third with its graph.
PictureCase FieldTab(const char* id, const char* name, int tab, char letter)
{
    const QString third = kHole + QLatin1Char(letter) + "03";
    return {id, name, "CB001Lab", "frmLabInfo",
            [tab](forms::Form& f) { ClickTab(Field(f).SSTab, tab); },
            3,
            [](PicturesOnLoad& t) { t.StoreFieldTests(); },
            "/from/" + third + ".jpg",
            [tab](forms::Form& f, long line) { ClickCell(Field(f).fpSpread(tab), 2, line); },
            [](forms::Form& f) { return &Field(f).cmDelete; },
            [](forms::Form& f, long) { return &Field(f).cmdPicture; },
            [](forms::Form& f, long) { return &Field(f).cmdPic_Delete; },
            [](forms::Form& f, long) { return ShownIn(Field(f).txtImageName, Field(f).Image1); },
            "CB001Layer", "frmLayerInfo"};
}

// --- 삼축: specimens 1 to 3 of the first listed sample, the third with its graph ---------------------------

frmTriaxialSand& Triaxial(forms::Form& f) { return dynamic_cast<frmTriaxialSand&>(f); }

// A specimen tab of the triaxial page (1 CU, 2 UU): its specimens 1 to 3, the third with its graph 1
// (StoreTriaxialSpecimens), one column each, chosen by a click on its first cell; the graph slot 1.
PictureCase TriaxialTab(const char* id, const char* name, int tab, const char* type)
{
    return {id, name, "CB001Sandtriaxial", "frmTriaxialSand",
            [tab](forms::Form& f) { ClickTab(Triaxial(f).SSTab, tab); },
            3,
            [](PicturesOnLoad& t) { t.StoreTriaxialSpecimens(); },
            "/from/triaxial-" + QString::fromLatin1(type) + ".jpg",
            [tab](forms::Form& f, long line) { ClickCell(Triaxial(f).fpSpread(tab), line, 1); },
            [tab](forms::Form& f) { return &Triaxial(f).cmDelete(tab); },
            [](forms::Form& f, long) { return &Triaxial(f).cmdPicture(0); },
            [](forms::Form& f, long) { return &Triaxial(f).cmbPic_Delete(0); },
            [](forms::Form& f, long) { return ShownIn(Triaxial(f).txtImageName(0), Triaxial(f).Image1(0)); },
            "CB001Sanduniaxial", "frmUnConfinedComp"};
}

// --- 암석일축: tests 1 to 3 of sample code N01, picture `slot` (1 or 2) stored for test 3 alone ----------

frmRockUniaxial& RockUniaxial(forms::Form& f) { return dynamic_cast<frmRockUniaxial&>(f); }

PictureCase RockUniaxialPicture(const char* id, const char* name, int slot)
{
    const int box = slot - 1;
    return {id, name, "CB001Rockuniaxial", "frmRockUniaxial",
            {},
            3,
            [slot](PicturesOnLoad& t) {
                const QString code = kHole + "N01";
                t.ExecOnSite("UPDATE GEO_ROCK_UNIAXIAL SET RUNI_CODE = ?, GRAPH_IMAGE1 = NULL, GRAPH_LOCAL1 = NULL, "
                             "GRAPH_IMAGE2 = NULL, GRAPH_LOCAL2 = NULL WHERE HOLE_CODE = ?",
                             {code, kHole});
                const QString stored = QStringLiteral("%1_3_I%2.jpg").arg(code).arg(slot);
                t.ExecOnSite(QStringLiteral("UPDATE GEO_ROCK_UNIAXIAL SET GRAPH_IMAGE%1 = ?, GRAPH_LOCAL%1 = '/from/uniaxial.jpg' "
                                            "WHERE RUNI_CODE = ? AND TEST_ORDER = 3")
                                 .arg(slot),
                             {stored, code});
                ASSERT_NO_FATAL_FAILURE(PicturesOnLoad::MakePicture(t.images + "/ROCK_UNIAXIAL/" + stored, Qt::darkRed));
            },
            "/from/uniaxial.jpg",
            [](forms::Form& f, long line) { ClickCell(RockUniaxial(f).fpSpread, line, 1); },
            [](forms::Form& f) { return &RockUniaxial(f).cmDelete; },
            [box](forms::Form& f, long) { return &RockUniaxial(f).cmdPicture(box); },
            [box](forms::Form& f, long) { return &RockUniaxial(f).PicDelete(box); },
            [box](forms::Form& f, long) { return ShownIn(RockUniaxial(f).txtImageName(box), RockUniaxial(f).Image1(box)); },
            "CB001Sandtriaxial", "frmTriaxialSand"};
}

// --- the soil test pages -------------------------------------------------------------------------------

// CB001's samples in the order of the soil pages' columns and sample lists.
const QStringList kSoilSamples = {kHole + "NX-10", kHole + "UD-12", kHole + "SPT-3"};

// The soil test rows of `table` without pictures but `sample`'s picture 1 (`image`/`local` its columns),
// named as the page names it (`suffix` after the sample code) and picked from /from/ under that name.
void StoreSoilPicture(PicturesOnLoad& t, const char* table, const char* folder, const char* image, const char* local,
                      const char* suffix, const QString& sample, const QStringList& otherPictures = {})
{
    QStringList columns = otherPictures;
    columns << image << local;
    for (const QString& column : columns)
        t.ExecOnSite(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table, column));
    const QString name = sample + QString::fromLatin1(suffix);
    t.ExecOnSite(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE SAMPLE_CODE = ?").arg(table, image, local),
                 {name, "/from/" + name, sample});
    ASSERT_NO_FATAL_FAILURE(PicturesOnLoad::MakePicture(t.images + "/" + folder + "/" + name, Qt::darkRed));
}

TestEntryForm& Soil(forms::Form& f) { return dynamic_cast<TestEntryForm&>(f); }
frmConsolidation& Consolidation(forms::Form& f) { return dynamic_cast<frmConsolidation&>(f); }

// A soil test page of one column per sample (the three samples its lines, the last with picture 1).
PictureCase SoilColumns(const char* id, const char* name, const char* node, const char* pageName, const char* table,
                        const char* folder, const char* image, const char* local, const char* suffix,
                        QStringList otherPictures, const char* beforeNode, const char* beforePage)
{
    const QString last = kSoilSamples.last();
    return {id, name, node, pageName,
            {},
            kSoilSamples.size(),
            [=](PicturesOnLoad& t) { StoreSoilPicture(t, table, folder, image, local, suffix, last, otherPictures); },
            "/from/" + last + suffix,
            [](forms::Form& f, long line) { ClickCell(Soil(f).fpSpread, line, Soil(f).Parameters().firstRow); },
            {},
            [](forms::Form& f, long) { return &Soil(f).cmdPicture(0); },
            [](forms::Form& f, long) { return &Soil(f).cmdPic_Delete(0); },
            [](forms::Form& f, long) { return ShownIn(Soil(f).txtImageName(0), Soil(f).Image1(0)); },
            beforeNode, beforePage};
}

// The soil test pages with pictures as rows of Cases().
std::vector<PictureCase> SoilCases()
{
    const QString first = kSoilSamples.first();
    return {
        SoilColumns("Classification", "입도", "CB001Sandgrain", "frmClassification", "GEO_CLASSIFICATION",
                    "SOIL_CLASSIFICATION", "GRAPH_IMAGE", "GRAPH_LOCAL", ".jpg", {}, "CB001Meterial", "frmMeterial"),
        SoilColumns("Compaction", "다짐", "CB001Sandput", "frmCBR", "GEO_CBR_COMPAC", "SOIL_CBR", "GRAPH_IMAGE1",
                    "GRAPH_LOCAL1", "_I1.jpg", {"GRAPH_IMAGE2", "GRAPH_LOCAL2"}, "CB001Sandgrain", "frmClassification"),
        SoilColumns("UnconfinedSoil", "일축압축 (토질)", "CB001Sanduniaxial", "frmUnConfinedComp", "GEO_UNCONFINED_USUAL",
                    "SOIL_UNCONFINED", "GRAPH_IMAGE", "GRAPH_LOCAL", ".jpg", {}, "CB001Sandconsolidation",
                    "frmConsolidation"),
        // One sample on show at a time (choosing another saves the one left): its graph is the one line, the
        // picture's 삭제 after a click on the summary grid.
        {"Consolidation", "압밀", "CB001Sandconsolidation", "frmConsolidation",
         {},
         1,
         [first](PicturesOnLoad& t) {
             StoreSoilPicture(t, "GEO_CONSOLIDATION_USUAL", "SOIL_CONSOLIDATION", "GRAPH_IMAGE", "GRAPH_LOCAL", ".jpg", first);
         },
         "/from/" + first + ".jpg",
         {}, {},
         [](forms::Form& f, long) { return &Consolidation(f).cmdPicture(0); },
         [](forms::Form& f, long) {
             ClickCell(Consolidation(f).fpSpread(0), 1, 1);
             return &Consolidation(f).cmdPic_Delete(0);
         },
         [](forms::Form& f, long) { return ShownIn(Consolidation(f).txtImageName(0), Consolidation(f).Image1(0)); },
         "CB001Sandput", "frmCBR"},
    };
}

const std::vector<PictureCase>& Cases()
{
    static const std::vector<PictureCase> cases{
        FieldTab("WaterPressure", "현장수압", 4, 'W'),
        FieldTab("Permeability", "현장투수", 5, 'E'),
        FieldTab("Pressuremeter", "공내재하", 6, 'D'),
        // The borehole's two photos (lines 1 and 2: the site photo without one, the core photo with one),
        // both on show at once.
        {"HolePhotos", "시추공 사진", "CB001Hole", "frmHole",
         [](forms::Form& f) { ClickTab(Hole(f).SSTab1, 1); },
         2,
         [](PicturesOnLoad& t) {
             t.ExecOnSite("UPDATE GEO_HEADER SET SITE_PIC = NULL, SITE_LOCAL = NULL, CORE_PIC = 'P0142CB001_I2.jpg', "
                          "CORE_LOCAL = '/from/core.jpg' WHERE HOLE_CODE = ?",
                          {kHole});
             ASSERT_NO_FATAL_FAILURE(PicturesOnLoad::MakePicture(t.images + "/HOLE/P0142CB001_I2.jpg", Qt::darkRed));
         },
         "/from/core.jpg",
         {}, {},
         [](forms::Form& f, long line) { return &Hole(f).cmdPic(static_cast<int>(line) - 1); },
         [](forms::Form& f, long line) { return &Hole(f).cmbPic_Delete(static_cast<int>(line) - 1); },
         [](forms::Form& f, long line) {
             const int photo = line < 1 ? 1 : static_cast<int>(line) - 1;  // as it opens: the stored photo
             return ShownIn(Hole(f).txtPic(photo), Hole(f).Image1(photo));
         },
         "Topology", "frmTopo"},
        TriaxialTab("TriaxialCU", "삼축 CU", 1, "CU"),
        TriaxialTab("TriaxialUU", "삼축 UU", 2, "UU"),
        RockUniaxialPicture("RockUniaxialGraph", "암석일축 (그림 1)", 1),
        RockUniaxialPicture("RockUniaxialFailure", "암석일축 (그림 2)", 2),
    };
    static const std::vector<PictureCase> all = [] {
        std::vector<PictureCase> rows = cases;
        for (PictureCase& soil : SoilCases())
            rows.push_back(std::move(soil));
        return rows;
    }();
    return all;
}

TEST_P(PicturesOnLoad, EachLineShowsItsOwnStoredPictureAfterALoad)
{
    const PictureCase& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(c.store(*this));
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    const auto before = sitesnapshot::Snapshot(site, images);
    forms::Form* page = Open(c);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectOwnPictures(c, *page, "as stored"));

    // 삭제 of line 2, a pick for line 1, 삭제 of the last line's picture: the page only.
    long last = c.lines;
    if (c.removeLine) {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
        Choose(c, *page, 2);
        Click(c.removeLine(*page));
        --last;
    }
    Choose(c, *page, 1);
    (*ui)->AnswerOpen(picked);
    Click(c.pick(*page, 1));
    EXPECT_TRUE((*ui)->AllAnswered()) << "no file dialog came";
    EXPECT_EQ(c.shown(*page, 1), (Shown{picked, true})) << "the pick is not shown";
    Choose(c, *page, last);
    Click(c.removePicture(*page, last));
    EXPECT_EQ(c.shown(*page, last), Shown{}) << "the picture deleted is shown";
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{});
    (*ui)->Clear();
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
        DoubleClickNode("Project");
        EXPECT_EQ(boxes.Texts().size(), 1) << boxes.Texts().join(" / ").toStdString();
    }
    EXPECT_FALSE(page->Visible());
    const QStringList changed = sitesnapshot::Differences(before, sitesnapshot::Snapshot(site, images));
    EXPECT_TRUE(changed.isEmpty()) << "저장 안 함 left a change behind:\n" << changed.join('\n').toStdString();

    page = Open(c);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectOwnPictures(c, *page, "opened again from the tree"));
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
        DoubleClickNode("Project");
    }
    page = OpenByOrder(c);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(ExpectOwnPictures(c, *page, "opened again by the page order"));
    EXPECT_TRUE((*ui)->Messages().empty()) << (*ui)->Messages().front().toStdString();
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPageWithPictures, PicturesOnLoad, ::testing::Range<std::size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(Cases()[info.param].id); });

}  // namespace
