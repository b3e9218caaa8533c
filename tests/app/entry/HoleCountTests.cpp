/*
 * Tests what changing a borehole count on the project page does to the stored data: when the user
 * is asked, which rows and pictures go, and what the map and the hole list are told. The fixture
 * gives each borehole rows and pictures whose codes and names begin with its ten-character hole
 * code, so the helpers can trace what is left back to a borehole. A test queues the answers to the
 * message boxes first, then types a count or saves, because the question comes up while that call
 * runs. It then compares tables, folders, the message transcript and the recorded map calls with
 * the hole codes it expects to survive.
 */
#include "tests/app/entry/EntryFixture.h"

#include <QDir>
#include <QProgressDialog>

#include <algorithm>

namespace {

// Tables and the statement that puts one row of a hole code (bound twice where a longer code is made).
struct HoleRow {
    const char* table;
    const char* insert;
};

// ?1 is a numbered parameter, so one bound hole code serves each place it stands: P0142CB001 also
// becomes P0142CB001UD01CU01 in GEO_TRIAXIAL_CU. The insert into GEO_SELECTCLASS_INFO names no
// columns, so its value list has to match the table's columns in number and order.
const HoleRow kHoleRows[] = {
    {"GEO_HEADER", "insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE) values ('P0142', ?1)"},
    {"GEO_SELECTCLASS_INFO",
     "insert into GEO_SELECTCLASS_INFO values (?1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"},
    {"GEO_LAYER_INFO", "insert into GEO_LAYER_INFO (HOLE_CODE, LAYER_CODE) values (?1, ?1 || '01')"},
    {"GEO_SAMPLE_INFO", "insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) values (?1, ?1 || 'SS01')"},
    {"GEO_SITETEST", "insert into GEO_SITETEST (HOLE_CODE) values (?1)"},
    {"GEO_SPT", "insert into GEO_SPT (HOLE_CODE) values (?1)"},
    {"GEO_FIELD_WATERPRESSURE", "insert into GEO_FIELD_WATERPRESSURE (HOLE_CODE, WP_CODE) values (?1, ?1 || 'W01')"},
    {"GEO_CLASSIFICATION", "insert into GEO_CLASSIFICATION (SAMPLE_CODE) values (?1 || 'SS01')"},
    {"GEO_TRIAXIAL_USUAL", "insert into GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE) values (?1 || 'UD01', ?1 || 'UD01CU')"},
    {"GEO_TRIAXIAL_CU", "insert into GEO_TRIAXIAL_CU (TRI_CODE, TRICU_TESTCODE) values (?1 || 'UD01CU', ?1 || 'UD01CU01')"},
    {"GEO_ROCK_UNIAXIAL", "insert into GEO_ROCK_UNIAXIAL (HOLE_CODE, RUNI_CODE) values (?1, ?1 || 'CR01')"},
};

// HOLE has to stay first: AllPictures works out the place of notes.txt from the length of the
// first folder's block.
const char* const kPictureFolders[] = {"HOLE", "SOIL_CLASSIFICATION", "SOIL_TRIAXIAL"};

}  // namespace

// A project with CB = 5 and SB = 1, each borehole with a row in a table of every kind and pictures.
class HoleCounts : public EntryProject {
protected:
    void SetUp() override
    {
        EntryProject::SetUp();
        // Comes before the loop, which takes the boreholes to fill from gHoleNums.
        StoredProject({5, 1});
        for (const QString& code : gHoleNums) {
            for (const HoleRow& row : kHoleRows)
                Exec(QString::fromLatin1(row.insert), {code});
            // Each picture name starts with the full hole code; PictureHoles cuts the name back to
            // those ten characters.
            PutPicture("HOLE", code + "_I1.jpg", "site");
            PutPicture("SOIL_CLASSIFICATION", code + "SS01.jpg", "graph");
            PutPicture("SOIL_TRIAXIAL", code + "UD01CU_I2.jpg", "graph");
        }
        // Belongs to no borehole, so it has to survive each removal in the same folder.
        PutPicture("HOLE", "notes.txt", "kept");
        LoadProjectTree("None");
    }

    // The hole codes that still have a row in the table.
    static QStringList HolesIn(const char* table)
    {
        const QString name = QString::fromLatin1(table);
        QString expression = "HOLE_CODE";
        // These tables are filled without a hole code of their own. The first ten characters of
        // the sample or triaxial code give it: P0142CB001UD01CU yields P0142CB001.
        if (name == "GEO_CLASSIFICATION" || name == "GEO_TRIAXIAL_USUAL")
            expression = "substr(SAMPLE_CODE, 1, 10)";
        else if (name == "GEO_TRIAXIAL_CU")
            expression = "substr(TRI_CODE, 1, 10)";
        // Sorted, so callers must pass their expected codes in ascending order, CB before SB.
        // There is no distinct: a borehole with two rows in a table would appear twice and fail
        // the comparison.
        return Rows("select " + expression + " from " + name + " order by 1");
    }

    // The hole codes whose pictures are in every picture folder, and the count of other files.
    static QStringList PictureHoles()
    {
        QStringList holes;
        for (const char* folder : kPictureFolders)
            for (const QString& file : QDir(gImagePath + "/" + folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
                holes << QString::fromLatin1(folder) + ":" + file.left(10);
        // Entries look like "HOLE:P0142CB001". The nine characters of notes.txt pass through
        // left(10) uncut, giving "HOLE:notes.txt".
        return holes;
    }

    // Builds the list PictureHoles should return when just these boreholes still have their
    // pictures, in the same folder and name order.
    static QStringList AllPictures(const QStringList& codes)
    {
        QStringList holes;
        for (const char* folder : kPictureFolders)
            for (const QString& code : codes)
                holes << QString::fromLatin1(folder) + ":" + code;
        // The folder listing sorts by case, so the lower-case notes.txt follows the codes that
        // start with P. With four codes it goes to index 4, right after the HOLE entries and
        // before those of SOIL_CLASSIFICATION.
        if (!holes.isEmpty())
            holes.insert(codes.size(), "HOLE:notes.txt");
        return holes;
    }

    // The full check after a removal: each table of kHoleRows and the picture folders must hold
    // exactly these boreholes, so both a leftover and a row too many removed are caught.
    void ExpectHoles(const QStringList& codes)
    {
        for (const HoleRow& row : kHoleRows)
            EXPECT_EQ(HolesIn(row.table), codes) << row.table;
        EXPECT_EQ(PictureHoles(), AllPictures(codes));
    }

    // Types a count into the CB box and commits it with Enter.
    static void TypeCount(frmProject& page, const QString& count)
    {
        // Selecting first makes the typed count replace the old one; otherwise typing 3 would add
        // to the 5 already there.
        page.txtCBNum.selectAll();
        QTest::keyClicks(&page.txtCBNum, count);
        QTest::keyClick(&page.txtCBNum, Qt::Key_Return);
    }

    // The markers the map was asked to take off, in order.
    QStringList MarkersRemoved() const
    {
        QStringList removed;
        for (const QString& call : map->calls) {
            // The space in the prefix keeps "RemoveHoles ..." out of this branch. 11 and 12 are
            // the lengths of the two prefixes, so "RemoveHoles P0142CB004 CB004" adds P0142CB004
            // and CB004.
            if (call.startsWith("RemoveHole "))
                removed << call.mid(11);
            else if (call.startsWith("RemoveHoles "))
                removed << call.mid(12).split(' ');
        }
        return removed;
    }

    // How many calls the map got to take markers off.
    int MapRemovalCalls() const
    {
        // The prefix has no trailing space here, so calls of both the single and the plural form
        // are counted.
        return static_cast<int>(std::count_if(map->calls.begin(), map->calls.end(),
                                              [](const QString& call) { return call.startsWith("RemoveHole"); }));
    }

    // In the order HolesIn sorts by, since the lists are compared element by element.
    const QStringList all{"P0142CB001", "P0142CB002", "P0142CB003", "P0142CB004", "P0142CB005", "P0142SB001"};
};

TEST_F(HoleCounts, LoadingShowsTheCountsAndAsksNothing)
{
    frmProject& page = Page();
    EXPECT_EQ(page.txtCBNum.Text(), "5");
    EXPECT_EQ(page.txtSBNum.Text(), "1");
    EXPECT_EQ(page.txtTotalNum.Text(), "6");
    // Setting the page again, twice, must not be taken for a change of the counts by the user.
    page.SettingProject();
    page.SettingProject();
    EXPECT_TRUE((*ui)->Transcript().empty());
    ExpectHoles(all);
}

TEST_F(HoleCounts, LoweringWithOkRemovesExactlyTheBoreholesAboveEverywhere)
{
    frmProject& page = ActivePage();
    (*ui)->AnswerMsgBox(forms::vbOK);
    TypeCount(page, "3");
    // An ASSERT, because the next line reads the first entry and would run past an empty
    // transcript.
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    const auto& question = (*ui)->Transcript()[0];
    EXPECT_EQ(question.text, "절토부 시추공수가 변경되면 입력된 시추공이 삭제됩니다. 변경하시겠습니까?");
    EXPECT_EQ(question.buttons(), forms::vbOKCancel);
    EXPECT_EQ(question.icon(), 0);

    ExpectHoles({"P0142CB001", "P0142CB002", "P0142CB003", "P0142SB001"});
    EXPECT_EQ(Rows("select HOLE_CB_NUM, HOLE_SB_NUM from geo_project_info"), QStringList{"3|1"});
    EXPECT_EQ(page.StoredCount(0), 3);
    // 3 CB and 1 SB.
    EXPECT_EQ(page.txtTotalNum.Text(), "4");
    EXPECT_EQ(gHoleNums, QStringList({"P0142CB001", "P0142CB002", "P0142CB003", "P0142SB001"}));
    EXPECT_TRUE(ProjectTreeView().Nodes.Exists("CB003Hole"));
    EXPECT_FALSE(ProjectTreeView().Nodes.Exists("CB004Hole"));
    // Their markers leave the map at once, by code and by number (the two ids a marker may carry).
    EXPECT_EQ(MarkersRemoved(), QStringList({"P0142CB004", "CB004", "P0142CB005", "CB005"}));
    EXPECT_EQ(MapRemovalCalls(), 1);
    // Leaving the box afterwards asks nothing more.
    page.txtPName.SetFocus();
    EXPECT_EQ((*ui)->Transcript().size(), 1u);

    // Raising the count later brings no old data back.
    (*ui)->Clear();
    TypeCount(page, "5");
    EXPECT_TRUE((*ui)->Transcript().empty());
    // The count is 5 again, but CB004 and CB005 have no header row: raising a count creates none.
    EXPECT_EQ(HolesIn("GEO_HEADER"), QStringList({"P0142CB001", "P0142CB002", "P0142CB003", "P0142SB001"}));
}

TEST_F(HoleCounts, CancelPutsTheStoredCountBackAndRemovesNothing)
{
    frmProject& page = ActivePage();
    (*ui)->AnswerMsgBox(forms::vbCancel);
    TypeCount(page, "3");
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
    // The typed 3 is dropped from the box as well, so page, stored count and table agree again.
    EXPECT_EQ(page.txtCBNum.Text(), "5");
    EXPECT_EQ(page.StoredCount(0), 5);
    EXPECT_EQ(page.txtTotalNum.Text(), "6");
    ExpectHoles(all);
    EXPECT_EQ(Rows("select HOLE_CB_NUM from geo_project_info"), QStringList{"5"});
    EXPECT_TRUE(MarkersRemoved().isEmpty());
}

TEST_F(HoleCounts, RemovedBoreholesLeaveTheHoleListOfTheMap)
{
    MainInfo& main = forms::Instance<MainInfo>();
    ASSERT_TRUE(main.MoveProject());
    // The list shows short numbers without the project code, after an empty first entry. It is
    // checked before the change so that the shorter list below is known to come from the removal.
    EXPECT_EQ(main.HoleList(), QStringList({"", "CB001", "CB002", "CB003", "CB004", "CB005", "SB001"}));
    frmProject& page = ActivePage();
    (*ui)->AnswerMsgBox(forms::vbOK);
    TypeCount(page, "2");
    EXPECT_EQ(main.HoleList(), QStringList({"", "CB001", "CB002", "SB001"}));
    EXPECT_EQ(MarkersRemoved(),
              QStringList({"P0142CB003", "CB003", "P0142CB004", "CB004", "P0142CB005", "CB005"}));
}

TEST_F(HoleCounts, AMapThatCannotRemoveAMarkerIsLoggedAndTheRemovalStands)
{
    // A map control without the member: the call fails, the boreholes are gone all the same.
    forms::Instance<MainInfo>().SetMapControl(new QWidget);
    frmProject& page = ActivePage();
    (*ui)->AnswerMsgBox(forms::vbOK);
    TypeCount(page, "4");
    // Just the question: the failed map call is written to the log and not shown to the user.
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
    ExpectHoles({"P0142CB001", "P0142CB002", "P0142CB003", "P0142CB004", "P0142SB001"});
    EXPECT_EQ(page.StoredCount(0), 4);
    EXPECT_TRUE(LogText().contains(" [Err]MainInfo -> RemoveHolesFromMap ")) << LogText().toStdString();
}

TEST_F(HoleCounts, ARemovalThatFailsHalfWayOrAtItsCommitRemovesNothingAndIsTold)
{
    for (const bool atCommit : {false, true}) {
        SCOPED_TRACE(atCommit ? "commit refused" : "statement refused");
        // Each pass needs a fresh project, so the fixture is taken down and set up by hand. The
        // pairs stay balanced with the SetUp before the test body and the TearDown after it.
        TearDown();
        SetUp();
        // Refused at the commit, the pictures of the removed boreholes were already set aside.
        if (atCommit)
            FailCommitOn("GEO_ROCK_UNIAXIAL", "delete", "old.HOLE_CODE = 'P0142CB005'");
        else
            FailOn("GEO_ROCK_UNIAXIAL", "delete", "old.HOLE_CODE = 'P0142CB005'");
        frmProject& page = ActivePage();
        (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
        TypeCount(page, "3");
        // The question and then the error, which is why two answers were queued.
        ASSERT_EQ((*ui)->Transcript().size(), 2u);
        EXPECT_TRUE((*ui)->Transcript()[1].text.startsWith("프로젝트 정보를 저장할 수 없습니다."));
        EXPECT_EQ((*ui)->Transcript()[1].title, "오류");
        // The refusal names CB005 alone, but lowering 5 to 3 also removes CB004, so the rows and
        // pictures of both must be back.
        ExpectHoles(all);
        EXPECT_EQ(page.txtCBNum.Text(), "5");
        EXPECT_EQ(page.StoredCount(0), 5);
        EXPECT_EQ(Rows("select HOLE_CB_NUM from geo_project_info"), QStringList{"5"});
        // The map must not be told of a removal that did not go through.
        EXPECT_TRUE(MarkersRemoved().isEmpty());
    }
}

TEST_F(HoleCounts, RaisingAndTheFirstCountAskNothing)
{
    frmProject& page = ActivePage();
    TypeCount(page, "8");
    page.txtTestNum.setFocus();
    QTest::keyClicks(&page.txtTestNum, "2");
    page.txtPName.setFocus();
    EXPECT_TRUE((*ui)->Transcript().empty());
    // 8 CB, 1 SB and the 2 just typed as the test count.
    EXPECT_EQ(page.txtTotalNum.Text(), "11");
    ExpectHoles(all);
}

TEST_F(HoleCounts, AnEmptiedBoxLeftGetsZeroAndTheQuestion)
{
    frmProject& page = ActivePage();
    page.txtCBNum.setFocus();
    page.txtCBNum.SetText("");
    EXPECT_EQ(page.txtTotalNum.Text(), "1");  // an empty box counts 0
    (*ui)->AnswerMsgBox(forms::vbOK);
    // Here moving the focus away commits the count, not Enter. The question comes up inside this
    // call, so its answer is already queued.
    page.txtPName.setFocus();
    EXPECT_EQ(page.txtCBNum.Text(), "0");
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
    ExpectHoles({"P0142SB001"});
}

TEST_F(HoleCounts, RefusedTextsLeaveTheTotal)
{
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {{"a", "숫자를 입력하세요"}, {"#", "숫자를 입력하세요"}};
    frmProject& page = ActivePage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.txtSBNum.setFocus();
        page.txtSBNum.selectAll();
        QTest::keyClicks(&page.txtSBNum, c.typed);
        EXPECT_EQ((*ui)->Messages().at(0), c.message);
        // The refused character has replaced the selected 1, so the SB box counts 0 and the 5 CB
        // remain.
        EXPECT_EQ(page.txtTotalNum.Text(), "5");
        EXPECT_TRUE(page.txtSBNum.HasFocus());
    }
    // Four characters at once (pasted) are refused with the limit named.
    page.txtSBNum.SetMaxLength(0);
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbOK);
    // Set in one step, after the box's own length limit was set to 0, so that the check of the
    // page itself meets all four characters.
    page.txtSBNum.SetText("1000");
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"주의: 최고 3 자리까지의 값을 입력하세요."});
    EXPECT_EQ(page.txtSBNum.Text(), "");
}

TEST_F(HoleCounts, FileSaveWithAnEmptiedCountAsksBeforeRemoving)
{
    frmProject& page = Page();
    page.Show();
    FillValid(page);
    page.txtBHNum.SetText("0");
    page.txtCBNum.SetText("");  // emptied, not yet committed
    (*ui)->AnswerMsgBox(forms::vbCancel);
    // The emptied box never lost the focus or got Enter, so the save itself has to settle the
    // count and ask.
    forms::Instance<MainInfo>().File_Save();
    EXPECT_EQ((*ui)->Messages(),
              std::vector<QString>{"절토부 시추공수가 변경되면 입력된 시추공이 삭제됩니다. 변경하시겠습니까?"});
    EXPECT_EQ(page.txtCBNum.Text(), "5");
    EXPECT_EQ(Rows("select HOLE_CB_NUM, PROJECT_NAME from geo_project_info"), QStringList{"5|Site"});
    ExpectHoles(all);

    (*ui)->Clear();
    page.txtCBNum.SetText("");
    (*ui)->AnswerMsgBox(forms::vbOK);
    forms::Instance<MainInfo>().File_Save();
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ(Rows("select HOLE_CB_NUM from geo_project_info"), QStringList{"0"});
    ExpectHoles({"P0142SB001"});
    // Five boreholes with two ids each. The calls are not cleared in between, so this also shows
    // that the cancelled save took no marker off.
    EXPECT_EQ(MarkersRemoved().size(), 10);
    EXPECT_TRUE(MarkersRemoved().contains("CB001"));
    EXPECT_TRUE(MarkersRemoved().contains("P0142CB005"));
}

TEST_F(HoleCounts, TheSaveSweepsBoreholesAboveTheCount)
{
    // Rows of boreholes above the stored count (left by an older program) go with the next save.
    for (const HoleRow& row : kHoleRows)
        Exec(QString::fromLatin1(row.insert), {QString("P0142TB003")});
    PutPicture("HOLE", "P0142TB003_I1.jpg", "site");
    frmProject& page = Page();
    FillValid(page);
    ASSERT_TRUE(page.SaveProjectInfo());
    // No count was lowered on the page, so these leftovers go without a question.
    EXPECT_TRUE((*ui)->Transcript().empty());
    ExpectHoles(all);
    EXPECT_EQ(MarkersRemoved(), QStringList({"P0142TB003", "TB003"}));
}

namespace {

// Records every progress dialog shown while it lives: its modality, its window and the values it
// showed.
class ProgressWatch : public QObject {
public:
    // Copied when the dialog is shown, because the dialog may be gone by the time the test looks.
    struct Shown {
        Qt::WindowModality modality;
        QWidget* parent;
        QString label;
    };
    // A filter on the application object sees the events of its widgets, so the test needs no
    // access to the dialog the page creates.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    std::vector<Shown> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The label is read at the show event, so a text set on the dialog later would not be
        // recorded.
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QProgressDialog*>(watched))
                shown.push_back({dialog->windowModality(), dialog->parentWidget(), dialog->labelText()});
        // Watches only: false lets the event go on to the dialog.
        return false;
    }
};

// Progress dialogs still on screen.
int VisibleProgressDialogs()
{
    int visible = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QProgressDialog*>(widget) && widget->isVisible())
            ++visible;
    return visible;
}

}  // namespace

TEST_F(HoleCounts, ALongRemovalShowsItsProgressAndGoesInOneMapCall)
{
    struct Case {
        const char* what;
        int from;           // the stored CB count (the fixture's rows stop at 5; the rest get rows here)
        const char* to;
        bool failing;       // a table refuses the delete of the last borehole
        bool progress;      // a progress dialog is shown
    };
    const Case cases[] = {
        {"a few boreholes go at once", 5, "3", false, false},
        {"sixty boreholes show their progress", 60, "0", false, true},
        {"a failure keeps every row and is told after the progress", 60, "0", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        QStringList before = all;
        // The fixture already made CB001 to CB005. With from at 5 the loop does not run.
        for (int n = 6; n <= c.from; ++n) {
            const QString code = MakeHoleCode("CB", n);
            for (const HoleRow& row : kHoleRows)
                Exec(QString::fromLatin1(row.insert), {code});
            // Inserted before the last entry to keep P0142SB001 at the end, as HolesIn sorts it.
            before.insert(before.size() - 1, code);
        }
        Exec("update GEO_PROJECT_INFO set HOLE_CB_NUM = ?", {c.from});
        ASSERT_TRUE(CreateHoleNum());
        if (c.failing)
            FailOn("GEO_TRIAXIAL_CU", "delete", "substr(old.TRI_CODE, 1, 10) = '" + MakeHoleCode("CB", c.from) + "'");
        frmProject& page = ActivePage();
        // The count was written straight to the table, past the page, so the page is set again
        // before a new count is typed.
        page.SettingProject();
        // Drops what loading sent to the map, so that the counts below cover the removal alone.
        map->calls.clear();
        ProgressWatch watch;
        (*ui)->AnswerMsgBox(forms::vbOK);
        if (c.failing)
            (*ui)->AnswerMsgBox(forms::vbOK);
        TypeCount(page, c.to);

        ASSERT_EQ(watch.shown.size(), c.progress ? 1u : 0u);
        if (c.progress) {
            EXPECT_EQ(watch.shown[0].modality, Qt::ApplicationModal);
            // c.from is the number of boreholes removed only because the cases with progress go
            // down to 0; a case ending higher would need the difference.
            EXPECT_EQ(watch.shown[0].label, QStringLiteral("시추공 %1개를 삭제하고 있습니다.").arg(c.from));
        }
        EXPECT_EQ(VisibleProgressDialogs(), 0);
        QStringList kept;
        // "3" keeps CB001 to CB003; "0" keeps no CB borehole, leaving P0142SB001 alone.
        for (int n = 1; n <= QString::fromLatin1(c.to).toInt(); ++n)
            kept << MakeHoleCode("CB", n);
        kept << "P0142SB001";
        if (c.failing) {
            ASSERT_EQ((*ui)->Transcript().size(), 2u);
            EXPECT_TRUE((*ui)->Transcript()[1].text.startsWith("프로젝트 정보를 저장할 수 없습니다."));
            // ExpectHoles does not fit here: the boreholes from 6 up were given rows but no
            // pictures.
            for (const HoleRow& row : kHoleRows)
                EXPECT_EQ(HolesIn(row.table), before) << row.table;
            EXPECT_EQ(page.StoredCount(0), c.from);
            EXPECT_EQ(MapRemovalCalls(), 0);
        } else {
            EXPECT_EQ((*ui)->Transcript().size(), 1u);
            for (const HoleRow& row : kHoleRows)
                EXPECT_EQ(HolesIn(row.table), kept) << row.table;
            // Every marker in one call: code and number of each borehole above the count.
            EXPECT_EQ(MapRemovalCalls(), 1);
            // Two ids for each borehole: 2 * (5 - 3) = 4 in the short case, 2 * (60 - 0) = 120 in
            // the long one.
            EXPECT_EQ(MarkersRemoved().size(), 2 * (c.from - QString::fromLatin1(c.to).toInt()));
        }
    }
}
