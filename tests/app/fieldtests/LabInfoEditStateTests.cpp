// The field test page keeps what the user changes in its edit state: 삽입, 삭제, counts and clicks between
// tests change the page only, and the page's save writes it all (tests renumbered, deleted or cut off, their
// steps and readings, the counts row, then the picture files). 저장 안 함 leaves the database and the
// picture folders as they were. Driven with the mouse and the keys, rows read back with SQL, picture folders
// by checksum.
#include "tests/app/fieldtests/LabInfoFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/shell/MainInfo.h"
#include "platform/forms/TypedInput.h"
#include "platform/vb/VbRuntime.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>

namespace {

QString Code(char letter, int k)
{
    return QStringLiteral("P0142CB001%1%2").arg(QLatin1Char(letter)).arg(k, 2, 10, QLatin1Char('0'));
}

const char* const kWater = "FIELD_WATERPRESSURE";

class LabInfoEditState : public LabInfoPage {
protected:
    void TearDown() override
    {
        UnloadLettingGo();
        LabInfoPage::TearDown();
    }

    // Tests 1 to `count` of tab `tab` (4, 5 or 6) of CB001 without steps or readings; with `pictured` the
    // water-pressure tests carry their own picture (its file holds "w<k>").
    void StoreTests(int tab, int count, bool pictured = false)
    {
        for (int k = 1; k <= count; ++k) {
            if (tab == 4) {
                StoredWaterPressure(Code('W', k), pictured ? QVariant(Code('W', k) + ".jpg") : QVariant());
                if (pictured)
                    PutPicture(kWater, Code('W', k) + ".jpg", QStringLiteral("w%1").arg(k).toUtf8());
            } else if (tab == 5) {
                StoredPermeability(Code('E', k));
            } else {
                Exec("insert into GEO_FIELD_PRESSUREMETER (HOLE_CODE, FIELDPRES_CODE, FIELDPRES_DEPTH, FIELDPRES_KP, "
                     "FIELDPRES_EP, FIELDPRES_TUBE_TYPE, FIELDPRES_INSPECTED_BY, FIELDPRES_CHECKED_BY) values "
                     "('P0142CB001', ?, ?, 100, 200, 'NX', 'A', 'B')",
                     {Code('D', k), k});
            }
        }
        Exec(QStringLiteral("update GEO_SITETEST set %1 = ?").arg(CountColumn(tab)), {count});
    }

    static QString CountColumn(int tab) { return tab == 4 ? "PRESSURE_NUM" : tab == 5 ? "LEAK_NUM" : "JEAHA_NUM"; }

    static QStringList Tests(int tab)
    {
        const QString table = tab == 4 ? "GEO_FIELD_WATERPRESSURE" : tab == 5 ? "GEO_FIELD_PERMEABILITY" : "GEO_FIELD_PRESSUREMETER";
        const QString field = tab == 4 ? "WP_CODE" : tab == 5 ? "FIELDPER_CODE" : "FIELDPRES_CODE";
        return Rows(QStringLiteral("select %1 from %2 order by %1").arg(field, table));
    }

    static QStringList Steps()
    {
        return Rows("select WP_CODE, WPTEST_ORDER, WPTEST_WATER_PRESSURE, WPTEST_TOTAL_HEAD from GEO_WP_TEST "
                    "order by WP_CODE, WPTEST_ORDER");
    }

    // Each file of a picture folder with the MD5 of its bytes.
    static QStringList Checksums(const QString& folder)
    {
        QStringList sums;
        const QDir dir(gImagePath + "/" + folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            sums << name + "=" + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex());
        }
        return sums;
    }

};

}  // namespace

// 현장투수, E01 without stored readings: two readings typed, E02 clicked, E01 clicked (they show again),
// reading 2 chosen, 삭제: nothing is written. Let go with 저장 안 함 the database holds no reading; saved,
// it holds the one reading left.
TEST_F(LabInfoEditState, ADeletedReadingOfReadingsNotStoredWritesNothingUntilTheSave)
{
    for (const int answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer == forms::vbYes ? "저장" : "저장 안 함");
        Exec("delete from GEO_FIELD_PERMEABILITY");
        Exec("delete from GEO_FIELDPER_SUB");
        StoreTests(5, 2);
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(5);
        grid::SpreadGrid& list = page.fpSpread(5);
        grid::SpreadGrid& readings = page.fpSpread(10);
        ClickCell(list, 2, 1);
        readings.Click(1, 0);  // the readings grid chosen for the row buttons
        QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
        QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
        ASSERT_EQ(readings.MaxRows(), 2);
        Type(readings, {"10|1|2|3|4|5", "20|6|7|8|9|10"});
        ClickCell(list, 2, 2);
        EXPECT_EQ(readings.MaxRows(), 0);
        ClickCell(list, 2, 1);
        EXPECT_EQ(Cells(readings), QStringList({"10|1|2|3|4|5", "20|6|7|8|9|10"}));
        ClickCell(readings, 2, 2);
        QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
        EXPECT_EQ(Cells(readings), QStringList({"10|1|2|3|4|5"}));
        EXPECT_EQ(Readings(), QStringList());

        LeaveByTree(answer);
        EXPECT_FALSE(page.Visible());
        EXPECT_EQ(Readings(), answer == forms::vbYes ? QStringList({Code('E', 1) + "|10|1"}) : QStringList());
        EXPECT_EQ(BrokenRules(), QStringList());
        UnloadLettingGo();
    }
}

// 현장수압: count 3, a step typed for the new W03, W01 clicked, count 2, 파일 → 저장, count 3, row 3 clicked:
// the new W03 shows no step, and the next save stores none for it. A count lowered under the test whose
// steps are shown never leaves its steps under a list without it.
TEST_F(LabInfoEditState, StepsOfATestCutByACountAndSavedAwayAreGone)
{
    StoreTests(4, 2);
    Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, 3, 30, 12, 0.00012, 3, 11.5, 2.1)", {Code('W', 1)});
    Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, 4, 40, 12, 0.00012, 3, 11.5, 2.1)", {Code('W', 2)});
    frmLabInfo& page = OpenAt(4);
    grid::SpreadGrid& list = page.fpSpread(4);
    grid::SpreadGrid& steps = page.fpSpread(9);
    const QString row3 = "CB001W03|D|20|25|60|5|0.00012|2.3|A|B|";

    // Count 2 -> 1 with W02's steps on show: the steps grid shows W01's.
    ClickCell(list, 2, 2);
    ASSERT_EQ(GetCellText(steps, 2, 1), "4");
    TypeCount(page, 4, "1");
    ASSERT_EQ(list.MaxRows(), 1);
    EXPECT_EQ(Cells(steps), QStringList({"CB001W01|3|30|12|0.00012|3|11.5|2.1"}));
    TypeCount(page, 4, "2");

    TypeCount(page, 4, "3");
    ASSERT_EQ(list.MaxRows(), 3);
    Type(list, {"CB001W01|D|10|15|60|5|0.00012|2.3|A|B|", "CB001W02|D|10|15|60|5|0.00012|2.3|A|B|", row3});
    ClickCell(list, 2, 3);
    steps.Click(1, 0);
    QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
    ASSERT_EQ(steps.MaxRows(), 1);
    EXPECT_EQ(GetCellText(steps, 1, 1), "CB001W03");  // a step added shows its test's code, as stored
    Type(steps, {"CB001W03|7.5|75|1|1|1|1|1"});
    ClickCell(list, 2, 1);
    TypeCount(page, 4, "2");
    forms::Instance<MainInfo>().FileSave.Action().trigger();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Tests(4), QStringList({Code('W', 1), Code('W', 2)}));
    EXPECT_EQ(Steps(), QStringList({Code('W', 1) + "|1|3|30", Code('W', 2) + "|1|4|40"}));

    TypeCount(page, 4, "3");
    ClickCell(list, 2, 3);
    EXPECT_EQ(steps.MaxRows(), 0);
    Type(list, {"CB001W01|D|10|15|60|5|0.00012|2.3|A|B|", "CB001W02|D|10|15|60|5|0.00012|2.3|A|B|", row3});
    forms::Instance<MainInfo>().FileSave.Action().trigger();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Tests(4), QStringList({Code('W', 1), Code('W', 2), Code('W', 3)}));
    EXPECT_EQ(Steps(), QStringList({Code('W', 1) + "|1|3|30", Code('W', 2) + "|1|4|40"}));
    EXPECT_EQ(BrokenRules(), QStringList());
}

// 삽입 on 현장수압, 현장투수 and 공내재하 changes the page only: left with 저장 안 함 the stored tests, their
// codes and the counts row are as they were, and the page opens with them. With no test stored, a count
// typed and 삽입 write no count either.
TEST_F(LabInfoEditState, AnInsertLeftUnsavedChangesNothingStored)
{
    struct Case {
        int tab;
        int stored;  // tests stored; 0: none, a count of 2 typed first
    };
    for (const Case& c : {Case{4, 2}, Case{5, 2}, Case{6, 2}, Case{4, 0}, Case{5, 0}, Case{6, 0}}) {
        SCOPED_TRACE(QStringLiteral("tab %1, %2 stored").arg(c.tab).arg(c.stored).toStdString());
        for (const char* table : {"GEO_FIELD_WATERPRESSURE", "GEO_FIELD_PERMEABILITY", "GEO_FIELD_PRESSUREMETER"})
            Exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        Exec("update GEO_SITETEST set PRESSURE_NUM = 0, LEAK_NUM = 0, JEAHA_NUM = 0");
        StoreTests(c.tab, c.stored);
        const QStringList tests = Tests(c.tab);
        const QStringList counts = Rows("select PRESSURE_NUM, LEAK_NUM, JEAHA_NUM from GEO_SITETEST");
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& list = page.fpSpread(c.tab);
        if (c.stored == 0) {
            forms::TextBox& box = page.txtNum(c.tab);
            box.SetFocus();
            box.selectAll();
            QTest::keyClicks(&box, "2");
        }
        ClickCell(list, 2, 1);
        QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
        EXPECT_EQ(list.MaxRows(), 3);
        EXPECT_EQ(Tests(c.tab), tests);
        EXPECT_EQ(Rows("select PRESSURE_NUM, LEAK_NUM, JEAHA_NUM from GEO_SITETEST"), counts);

        LeaveByTree(forms::vbNo);
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Tests(c.tab), tests);
        EXPECT_EQ(Rows("select PRESSURE_NUM, LEAK_NUM, JEAHA_NUM from GEO_SITETEST"), counts);
        UnloadLettingGo();
        frmLabInfo& again = OpenAt(c.tab);
        EXPECT_EQ(again.txtNum(c.tab).Text(), QString::number(c.stored));
        EXPECT_EQ(again.fpSpread(c.tab).MaxRows(), c.stored);
        if (c.stored == 2) {
            EXPECT_EQ(GetCellText(again.fpSpread(c.tab), 1, 2), vb::Mid(tests[1], 6));
        }
        UnloadLettingGo();
    }
}

// A save that would delete stored tests a lowered count cut off asks first, with the real box: 아니요 keeps
// them and stops the save and the 다음 that called it; 예 deletes them with their steps and pictures. A
// test deleted with 삭제 goes with the save without a question.
TEST_F(LabInfoEditState, ASaveDeletingTestsACountCutOffAsksFirst)
{
    const QString question = "CB001W03 시험과 그 시험결과, 그래프 그림을 삭제하시겠습니까?";
    struct Case {
        const char* what;
        bool deleteRow;  // row 3 deleted with 삭제, else the count lowered to 2
        RealMessageBoxes::Answer answer;
        QStringList asked;
        bool moved;  // 다음 went on to the sample page
    };
    const Case cases[] = {
        {"count, 아니요", false, RealMessageBoxes::Answer::ClickNo, {question}, false},
        {"count, 예", false, RealMessageBoxes::Answer::ClickYes, {question}, true},
        {"삭제", true, RealMessageBoxes::Answer::ClickNo, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("delete from GEO_FIELD_WATERPRESSURE");
        Exec("delete from GEO_WP_TEST");
        QDir(gImagePath + "/" + kWater).removeRecursively();
        StoreTests(4, 3, true);
        Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, 3, 30, 12, 0.00012, 3, 11.5, 2.1)", {Code('W', 3)});
        const QStringList files = Checksums(kWater);
        ASSERT_EQ(files.size(), 3);
        frmLabInfo& page = OpenAt(4);
        if (c.deleteRow) {
            ClickCell(page.fpSpread(4), 2, 3);
            QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
        } else {
            TypeCount(page, 4, "2");
        }
        ASSERT_EQ(page.fpSpread(4).MaxRows(), 2);
        RealMessageBoxes boxes(c.answer);
        QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
        EXPECT_EQ(boxes.Texts(), c.asked);
        EXPECT_EQ(page.Visible(), !c.moved);
        const bool gone = c.moved;
        EXPECT_EQ(Tests(4), gone ? QStringList({Code('W', 1), Code('W', 2)}) : QStringList({Code('W', 1), Code('W', 2), Code('W', 3)}));
        EXPECT_EQ(Steps(), gone ? QStringList() : QStringList({Code('W', 3) + "|1|3|30"}));
        EXPECT_EQ(Rows("select PRESSURE_NUM from GEO_SITETEST"), QStringList({gone ? "2" : "3"}));
        EXPECT_EQ(Checksums(kWater), gone ? files.mid(0, 2) : files);
        EXPECT_EQ(BrokenRules(), QStringList());
        UnloadLettingGo();
    }
}

// A count box keeps every key typed into it, whether reached with the keyboard or by a click: "1" then "2"
// make 12 rows, and no cell of the list takes the "2".
TEST_F(LabInfoEditState, ACountBoxKeepsEveryKeyTypedIntoIt)
{
    StoreTests(4, 1);
    for (const bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "click" : "keyboard");
        frmLabInfo& page = OpenAt(4);
        forms::TextBox& box = page.txtNum(4);
        if (clicked) {
            QTest::mouseClick(&box, Qt::LeftButton);
        } else {
            ClickCell(page.fpSpread(4), 2, 1);
            PressKey(page.fpSpread(4), Qt::Key_Escape);
            box.SetFocus();  // as Shift+Tab from the list reaches it
        }
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_1);
        EXPECT_TRUE(box.hasFocus());
        QTest::keyClick(&box, Qt::Key_2);
        QTest::keyClick(&box, Qt::Key_Return);
        EXPECT_EQ(box.Text(), "12");
        EXPECT_EQ(page.fpSpread(4).MaxRows(), 12);
        EXPECT_EQ(GetCellText(page.fpSpread(4), 2, 1), "D");
        UnloadLettingGo();
    }
}

// The page left with a reading chosen and opened again on the same tab: 삽입 acts on the test list of the
// tab shown, not on the readings grid chosen before the page was left.
TEST_F(LabInfoEditState, AfterThePageOpensAgainTheRowButtonsActOnTheTabShown)
{
    StoreTests(5, 2);
    Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', ?, 10, 1, 2, 3, 4, 5)", {Code('E', 1)});
    frmLabInfo& page = OpenAt(5);
    ClickCell(page.fpSpread(10), 2, 1);
    ASSERT_EQ(page.CurGrid(), 10);
    forms::TreeView& tree = ProjectTreeView();  // left by the tree: nothing typed, nothing asked
    tree.SetSelectedItem(tree.Nodes("Project"));
    forms::Instance<MainInfo>().TreeView_DblClick();
    ASSERT_FALSE(page.Visible());
    ASSERT_TRUE(LoadDataPage(page, true));
    frmLabInfo& again = Open();
    ASSERT_EQ(again.SSTab.Tab(), 5);
    QTest::mouseClick(&again.cmInsert, Qt::LeftButton);
    EXPECT_EQ(again.fpSpread(5).MaxRows(), 3);
    EXPECT_EQ(again.fpSpread(10).MaxRows(), 1);
}

// Tests moved by a 삭제 above them (their pictures held as picks under the new numbers) and then cut off by
// the count go with the save, pictures and all: no pick of a line the save did not store writes its file.
TEST_F(LabInfoEditState, PicturesOfTestsMovedThenCutOffGoWithTheSave)
{
    StoreTests(4, 3, true);
    ASSERT_EQ(Checksums(kWater).size(), 3);
    frmLabInfo& page = OpenAt(4);
    ClickCell(page.fpSpread(4), 2, 1);
    QTest::mouseClick(&page.cmDelete, Qt::LeftButton);  // W01 goes, W02 and W03 take 01 and 02
    ASSERT_EQ(page.fpSpread(4).MaxRows(), 2);
    TypeCount(page, 4, "0");
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), QStringList({"CB001W02, CB001W03 시험과 그 시험결과, 그래프 그림을 삭제하시겠습니까?"}));
    EXPECT_EQ(Tests(4), QStringList());
    EXPECT_EQ(Checksums(kWater), QStringList());
    EXPECT_EQ(BrokenRules(), QStringList());
    UnloadLettingGo();
}

// The count lowered from 3 to 2 (W03 cut off), then W01 deleted with 삭제: W02 takes 01 and the cut-off W03
// takes 02, their pictures held as picks under those names. The save stores W02 as W01 and removes W03:
// W01.jpg holds W02's bytes, and no other file is left (nothing names 02 or 03 any more).
TEST_F(LabInfoEditState, APictureMovedOntoACutOffLineGoesWithTheSave)
{
    StoreTests(4, 3, true);
    const QStringList files = Checksums(kWater);
    ASSERT_EQ(files.size(), 3);
    frmLabInfo& page = OpenAt(4);
    TypeCount(page, 4, "2");
    ClickCell(page.fpSpread(4), 2, 1);
    QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
    ASSERT_EQ(page.fpSpread(4).MaxRows(), 1);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), QStringList({"CB001W03 시험과 그 시험결과, 그래프 그림을 삭제하시겠습니까?"}));
    EXPECT_EQ(Tests(4), QStringList({Code('W', 1)}));
    EXPECT_EQ(Rows("select GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE"), QStringList({Code('W', 1) + ".jpg"}));
    const QString w2Bytes = files.at(1).section(u'=', 1);
    EXPECT_EQ(Checksums(kWater), QStringList({Code('W', 1) + ".jpg=" + w2Bytes}));
    EXPECT_EQ(BrokenRules(), QStringList());
    UnloadLettingGo();
}

namespace {

// The temporary folder (TMPDIR) pointed at a folder of the case's own while it lives, so that what the
// case looks for or sweeps there is the program's alone and never another test program's, running beside
// it, whose folders lie in the machine's temporary folder.
class OwnTemporaryFolder {
public:
    explicit OwnTemporaryFolder(const QString& path)
        : had_(qEnvironmentVariableIsSet("TMPDIR")), saved_(qgetenv("TMPDIR"))
    {
        QDir().mkpath(path);
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~OwnTemporaryFolder()
    {
        if (had_)
            qputenv("TMPDIR", saved_);
        else
            qunsetenv("TMPDIR");
    }
    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

private:
    bool had_;
    QByteArray saved_;
};

// Every file under the temporary folder (where a page might keep a copy of a picture) with its size:
// what 삽입 and 삭제 must leave as it was.
QStringList TemporaryFiles()
{
    QStringList files;
    QDirIterator it(QDir::tempPath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next() + "=" + QString::number(it.fileInfo().size());
    files.sort();
    return files;
}

}  // namespace

// 삭제 and 삽입 among pictured tests renumber them on the page only: nothing is written anywhere (no
// picture copied aside, the folder untouched), the pictures show under their new numbers, and the save
// then writes each stored test's own bytes under its new name.
TEST_F(LabInfoEditState, RowButtonsOverPicturedTestsWriteNoFileUntilTheSave)
{
    StoreTests(4, 3, true);
    const QStringList files = Checksums(kWater);
    ASSERT_EQ(files.size(), 3);
    const OwnTemporaryFolder temp(dir.filePath("tmp"));
    const QStringList temporary = TemporaryFiles();
    frmLabInfo& page = OpenAt(4);
    struct Step {
        const char* what;
        long row;  // clicked before the button
        QPushButton* button;
        long rows;
    };
    const Step steps[] = {
        {"W01 deleted: W02 and W03 take 01 and 02", 1, &page.cmDelete, 2},
        {"a test inserted below the first: W03 takes 03", 1, &page.cmInsert, 3},
        {"the blank test deleted: W03 takes 02 again", 2, &page.cmDelete, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ClickCell(page.fpSpread(4), 2, s.row);
        QTest::mouseClick(s.button, Qt::LeftButton);
        ASSERT_EQ(page.fpSpread(4).MaxRows(), s.rows);
        EXPECT_EQ(TemporaryFiles(), temporary);
        EXPECT_EQ(Checksums(kWater), files);
    }
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), QStringList());
    EXPECT_EQ(Tests(4), QStringList({Code('W', 1), Code('W', 2)}));
    const auto bytesOf = [&](int k) { return files.at(k - 1).section(u'=', 1); };
    EXPECT_EQ(Checksums(kWater), QStringList({Code('W', 1) + ".jpg=" + bytesOf(2), Code('W', 2) + ".jpg=" + bytesOf(3)}));
    EXPECT_EQ(BrokenRules(), QStringList());
    UnloadLettingGo();
}

// The temporary folder is everyone's: what the program kept there may be swept away while it runs. 삭제
// after a save, with the folders made under it since the page opened gone, still renumbers the pictures
// (nothing to copy aside, no error), and the save writes each test's own bytes.
TEST_F(LabInfoEditState, RowButtonsOverPicturedTestsNeedNothingInTheTemporaryFolder)
{
    StoreTests(4, 3, true);
    const QStringList files = Checksums(kWater);
    const OwnTemporaryFolder temp(dir.filePath("tmp"));
    const QStringList before = QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
    for (const int round : {1, 2}) {
        SCOPED_TRACE(round);
        frmLabInfo& page = OpenAt(4);
        ClickCell(page.fpSpread(4), 2, 1);
        QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
        ASSERT_EQ(page.fpSpread(4).MaxRows(), 3 - round);
        QTest::mouseClick(&page.cmdNext, Qt::LeftButton);  // saved, on to the next page
        ASSERT_FALSE(page.Visible()) << boxes.Texts().join(" / ").toStdString();
        // Swept: every folder made under the (case's own) temporary folder since the page opened.
        for (const QString& made : QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!before.contains(made))
                QDir(QDir::tempPath() + "/" + made).removeRecursively();
    }
    EXPECT_EQ(boxes.Texts(), QStringList());
    EXPECT_EQ(Tests(4), QStringList({Code('W', 1)}));
    EXPECT_EQ(Checksums(kWater), QStringList({Code('W', 1) + ".jpg=" + files.at(2).section(u'=', 1)}));
    EXPECT_EQ(BrokenRules(), QStringList());
    UnloadLettingGo();
}

// Steps typed for one test and held while the rows of another are on show are written by the save as
// well, so they pass the same check: a word where a number belongs is told ("숫자를 입력하세요"), nothing is
// written, and the test whose step holds it comes on show. (A click on another test checks the steps
// shown first; a count that cuts their test off and brings it back moves them aside with no check.)
TEST_F(LabInfoEditState, StepsHeldForATestNotOnShowPassTheCheckBeforeTheSave)
{
    StoreTests(4, 2);
    Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, 3, 30, 12, 0.00012, 3, 11.5, 2.1)", {Code('W', 1)});
    Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, 4, 40, 12, 0.00012, 3, 11.5, 2.1)", {Code('W', 2)});
    const QStringList steps = Steps(), tests = Tests(4);
    frmLabInfo& page = OpenAt(4);
    grid::SpreadGrid& list = page.fpSpread(4);
    grid::SpreadGrid& grid = page.fpSpread(9);
    ClickCell(list, 2, 2);
    ASSERT_EQ(GetCellText(grid, 2, 1), "4");
    SetCellText(grid, 3, 1, "가나다");  // W02's total head
    // The count cuts W02 off (the grid shows W01's steps, no check on the way) and brings it back.
    TypeCount(page, 4, "1");
    TypeCount(page, 4, "2");
    ASSERT_EQ(list.MaxRows(), 2);
    ASSERT_EQ(GetCellText(grid, 2, 1), "3");
    (*ui)->Clear();
    (*ui)->AnswerMsgBox();
    forms::Instance<MainInfo>().FileSave.Action().trigger();
    EXPECT_EQ(Messages(), std::vector<QString>({"숫자를 입력하세요"}));
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(Tests(4), tests);
    EXPECT_EQ(GetCellText(grid, 3, 1), "가나다");  // the steps of the test that holds the word, on show
    EXPECT_EQ(page.CurSubCode(), Code('W', 2));
    EXPECT_TRUE(forms::InputTyped(page));
}

// A word typed into a step of the test on show, the page left by the tree and its question answered 저장:
// the check tells, nothing is written, the page stays with the word.
TEST_F(LabInfoEditState, AWordInAStepOnShowStopsTheSaveOfTheQuestion)
{
    StoreTests(4, 1);
    Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, 3, 30, 12, 0.00012, 3, 11.5, 2.1)", {Code('W', 1)});
    const QStringList steps = Steps();
    frmLabInfo& page = OpenAt(4);
    grid::SpreadGrid& grid = page.fpSpread(9);
    ClickCell(page.fpSpread(4), 2, 1);
    ClickCell(grid, 3, 1);
    TypeKeys(grid, "가나다");
    PressKey(grid, Qt::Key_Tab);
    ASSERT_EQ(GetCellText(grid, 3, 1), "가나다");
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbYes);  // the question: 저장
    (*ui)->AnswerMsgBox();              // the check's box
    forms::TreeView& tree = ProjectTreeView();
    tree.SetSelectedItem(tree.Nodes("Project"));
    forms::Instance<MainInfo>().TreeView_DblClick();
    const std::vector<QString> told = Messages();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), "숫자를 입력하세요");
    EXPECT_EQ(Steps(), steps);
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(GetCellText(grid, 3, 1), "가나다");
}

// A layout lays out only: the grid shows the rows it is given, and the lines of the page, the codes and
// pictures of the tests and the test on show stay as they were (a count changes them, before its layout).
// Stored W01 and W03 (a gap the load keeps), both pictured, W01's steps on show.
TEST_F(LabInfoEditState, ALayoutLeavesTheEditStateAsItWas)
{
    for (const int k : {1, 3}) {
        StoredWaterPressure(Code('W', k), Code('W', k) + ".jpg");
        PutPicture(kWater, Code('W', k) + ".jpg", QStringLiteral("w%1").arg(k).toUtf8());
    }
    Exec("update GEO_SITETEST set PRESSURE_NUM = 2");
    Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, 3, 30, 12, 0.00012, 3, 11.5, 2.1)", {Code('W', 1)});
    for (const long rows : {2L, 1L, 0L}) {
        SCOPED_TRACE(rows);
        frmLabInfo& page = OpenAt(4);
        const QStringList pictures = page.PressureImage();
        const QStringList steps = Cells(page.StepsGrid());
        ASSERT_EQ(GetCellText(page.fpSpread(4), 1, 2), "CB001W03");
        ASSERT_EQ(steps.size(), 1);
        page.SetGrid(labinfo::kWaterPressureGrid, rows);
        EXPECT_EQ(page.fpSpread(4).MaxRows(), rows);
        EXPECT_FALSE(page.Edits().Changed());
        EXPECT_EQ(page.PressureImage(), pictures);
        if (rows == 2) {
            EXPECT_EQ(GetCellText(page.fpSpread(4), 1, 2), "CB001W03");
        }
        EXPECT_EQ(page.CurSubCode(), Code('W', 1));
        EXPECT_EQ(Cells(page.StepsGrid()), steps);
        UnloadLettingGo();
    }
}
