// Typing refused values into the field test grids with the program's real message box: the box runs its
// own event loop in the middle of the key press that typed the value.
#include "tests/app/fieldtests/LabInfoFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/shell/MainInfo.h"
#include "platform/forms/TypedInput.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTimer>
#include <optional>

namespace {

class LabInfoRealBoxes : public LabInfoPage {
protected:
    // CB001 with two water-pressure tests (tab 4: W01 of one step 3|30|12|0.00012|3|11.5|2.1, W02 of
    // sevens) or two permeability tests (tab 5: E01 of one reading 10|1|2|3|4|5, E02 of 20 and nines), and
    // no test of the other kind.
    void StoreTwoTests(int tab)
    {
        Exec("delete from GEO_FIELD_WATERPRESSURE");
        Exec("delete from GEO_WP_TEST");
        Exec("delete from GEO_FIELD_PERMEABILITY");
        Exec("delete from GEO_FIELDPER_SUB");
        if (tab == 4) {
            StoredWaterPressure("P0142CB001W01");
            StoredWaterPressure("P0142CB001W02");
            Exec("insert into GEO_WP_TEST values ('P0142CB001', 'P0142CB001W01', 1, 3, 30, 12, 0.00012, 3, 11.5, 2.1)");
            Exec("insert into GEO_WP_TEST values ('P0142CB001', 'P0142CB001W02', 1, 7, 7, 7, 7, 7, 7, 7)");
            Exec("update GEO_SITETEST set PRESSURE_NUM = 2, LEAK_NUM = 0");
        } else {
            StoredPermeability("P0142CB001E01");
            StoredPermeability("P0142CB001E02");
            Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E01', 10, 1, 2, 3, 4, 5)");
            Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E02', 20, 9, 9, 9, 9, 9)");
            Exec("update GEO_SITETEST set PRESSURE_NUM = 0, LEAK_NUM = 2");
        }
    }
};

}  // namespace

// A letter typed into a number cell is told at its key: the box says so, and after 확인 the editor and the
// cell hold the text as typed, the editing going on (a text given back there would run on with the next
// keys: "2.8" and a 7 made "2.87"). The next key is checked again: Backspace and a digit mend it without a
// box, Enter keeps the number typed and the save stores it. Keys typed fast after the told one reach the
// box, which is open by then (they are typed into it here), not the cell. With the real box and with the
// scripted one.
TEST_F(LabInfoRealBoxes, ALetterIsToldAtItsKeyAndTheTextStaysAsTypedToBeMended)
{
    struct Case {
        const char* what;
        int tab;
        QStringList rowsBefore;   // written by code first
        long col, row;
        const char* typed;        // its last key is told with the box
        const char* intoBox;      // typed while the box is open
        const char* mended;       // the cell once Backspace and a 5 are typed after the box
        QString query;
        QStringList stored;
    };
    const QString spt = "select DEPTH_SPT, SPT_N, SPT_DEPTH from GEO_SPT where HOLE_CODE = 'P0142CB001' order by DEPTH_SPT";
    const QString rqd = "select RT_DEPTH_FROM, RT_DEPTH_TO, TCR, RQD from GEO_RQD where HOLE_CODE = 'P0142CB001'";
    const QStringList sptRows{"1.5|12|25", "3|20|30", "4.5|15|18"};
    const std::vector<Case> cases = {
        {"x over 25", 0, sptRows, 3, 1, "x", "", "5", spt, {"1.5|12|5", "3|20|30", "4.5|15|18"}},
        {"abc over 30", 0, sptRows, 3, 2, "a", "bc", "5", spt, {"1.5|12|25", "3|20|5", "4.5|15|18"}},
        {"0.5e over 18", 0, sptRows, 3, 3, "0.5e", "", "0.55", spt, {"1.5|12|25", "3|20|30", "4.5|15|0.55"}},
        {"a depth 4x over 4.5", 0, sptRows, 1, 3, "4x", "", "45", spt, {"1.5|12|25", "3|20|30", "45|15|18"}},
        {"TCR 9x over 90", 1, {"1|2|90|50"}, 3, 1, "9x", "", "95", rqd, {"1|2|95|50"}},
    };
    for (const bool real : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (real ? ", real box" : ", scripted box"));
            frmLabInfo& page = OpenAt(c.tab);
            page.txtNum(c.tab).SetText(QString::number(c.rowsBefore.size()));
            Type(page.fpSpread(c.tab), c.rowsBefore);
            grid::SpreadGrid& grid = page.fpSpread(c.tab);
            std::optional<RealMessageBoxes> boxes;
            QTimer typist;   // the keys typed while the real box is open go to it
            if (real) {
                boxes.emplace();
                typist.setInterval(1);
                QObject::connect(&typist, &QTimer::timeout, [&] {
                    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
                        typist.stop();
                        QTest::keyClicks(box, QString::fromUtf8(c.intoBox));
                    }
                });
                typist.start();
            } else {
                (*ui)->Clear();
                (*ui)->AnswerMsgBox();
            }
            ClickCell(grid, c.col, c.row);
            TypeKeys(grid, QString::fromUtf8(c.typed));
            const std::vector<QString> scripted = Messages();
            const QStringList told = real ? boxes->Texts() : QStringList(scripted.begin(), scripted.end());
            EXPECT_EQ(told, QStringList{"숫자를 입력하세요"});
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr) << "the editing does not go on";
            EXPECT_EQ(editor->text(), QString::fromUtf8(c.typed));
            EXPECT_EQ(GetCellText(grid, c.col, c.row), QString::fromUtf8(c.typed));
            PressKey(grid, Qt::Key_Backspace);
            TypeKeys(grid, QStringLiteral("5"));
            EXPECT_EQ(GetCellText(grid, c.col, c.row), QString::fromUtf8(c.mended));
            PressKey(grid, Qt::Key_Return);
            EXPECT_EQ(GetCellText(grid, c.col, c.row), QString::fromUtf8(c.mended));
            EXPECT_EQ(real ? boxes->Texts().size() : static_cast<qsizetype>(Messages().size()), 1);
            boxes.reset();
            EXPECT_TRUE(page.Save());
            EXPECT_EQ(Rows(c.query), c.stored);
            UnloadLettingGo();
        }
    }
}

// A click on another test of the water-pressure or permeability list while a reading of the shown test
// is missing: the real box names the missing column, and the list goes back to the test whose readings
// the grid still shows, so that what is typed next is seen as that test's. Once the reading is typed,
// the click on the other test shows the other test's readings and writes nothing; the page's save
// stores the reading under its own test.
TEST_F(LabInfoRealBoxes, ARefusedSwitchToAnotherTestLeavesTheListAtTheTestShown)
{
    struct Case {
        const char* what;
        int tab;
        int sub;
        long col;           // the reading emptied and typed again
        const char* message;
        const char* typed;
        QStringList firstRows;   // of the first test, the reading typed again
        QStringList secondRows;
        QString query;      // the first test's readings as stored
        QStringList before;
        QStringList stored;
    };
    const std::vector<Case> cases = {
        {"water pressure", 4, 9, 6, "1번째 현장수압_SUB 시험 루전_수압(kgf/㎠)을 입력하세요!", "4.5",
         {"CB001W01|3|30|12|0.00012|4.5|11.5|2.1"}, {"CB001W02|7|7|7|7|7|7|7"},
         "select WPTEST_WATER_PRESSURE, WPLUGEON_PRESSURE from GEO_WP_TEST where WP_CODE = 'P0142CB001W01'", {"3|3"}, {"3|4.5"}},
        {"permeability", 5, 10, 2, "1번째 현장투수_SUB 시험 수위를 입력하세요!", "8",
         {"10|8|2|3|4|5"}, {"20|9|9|9|9|9"},
         "select FIELDPER_SUB_TIME, FIELDPER_SUB_TOTAL_HEAD from GEO_FIELDPER_SUB where FIELDPER_CODE = 'P0142CB001E01'",
         {"10|1"}, {"10|8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreTwoTests(c.tab);
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& list = page.fpSpread(c.tab);
        grid::SpreadGrid& readings = page.fpSpread(c.sub);
        const QString first = c.tab == 4 ? "P0142CB001W01" : "P0142CB001E01";
        RealMessageBoxes boxes;

        ClickCell(readings, c.col, 1);
        PressKey(readings, Qt::Key_Delete);
        ASSERT_EQ(GetCellText(readings, c.col, 1), "");
        ClickCell(list, 3, 2);
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(list.ActiveRow(), 1);
        EXPECT_EQ(list.currentRow(), list.PhysicalRow(1));
        EXPECT_EQ(page.CurRow(), 1);
        EXPECT_EQ(page.CurSubCode(), first);

        OpenCellForTyping(readings, c.col, 1);
        TypeKeys(readings, QString::fromUtf8(c.typed));
        PressKey(readings, Qt::Key_Return);
        EXPECT_EQ(Cells(readings), c.firstRows);
        ClickCell(list, 3, 2);
        EXPECT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(list.ActiveRow(), 2);
        EXPECT_EQ(Cells(readings), c.secondRows);
        EXPECT_EQ(Rows(c.query), c.before);
        EXPECT_TRUE(page.Save());
        EXPECT_EQ(Rows(c.query), c.stored);
        UnloadLettingGo();
    }
}

// The keys move the water-pressure or permeability list as a click does: Down shows the next test's
// readings and Up the first's again; with a reading of the shown test missing, the real box names it and
// the list goes back to the test whose readings the grid shows.
TEST_F(LabInfoRealBoxes, AKeyThatMovesTheListShowsTheReadingsOfTheTestMovedTo)
{
    struct Case {
        const char* what;
        int tab;
        int sub;
        long col;   // a reading emptied
        const char* message;
        QStringList firstRows;
        QStringList secondRows;
    };
    const std::vector<Case> cases = {
        {"water pressure", 4, 9, 6, "1번째 현장수압_SUB 시험 루전_수압(kgf/㎠)을 입력하세요!",
         {"CB001W01|3|30|12|0.00012|3|11.5|2.1"}, {"CB001W02|7|7|7|7|7|7|7"}},
        {"permeability", 5, 10, 2, "1번째 현장투수_SUB 시험 수위를 입력하세요!", {"10|1|2|3|4|5"}, {"20|9|9|9|9|9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreTwoTests(c.tab);
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& list = page.fpSpread(c.tab);
        grid::SpreadGrid& readings = page.fpSpread(c.sub);
        const QString first = c.tab == 4 ? "P0142CB001W01" : "P0142CB001E01";
        const QString second = c.tab == 4 ? "P0142CB001W02" : "P0142CB001E02";
        RealMessageBoxes boxes;

        ClickCell(list, 3, 1);
        ASSERT_EQ(Cells(readings), c.firstRows);
        PressKey(list, Qt::Key_Down);
        QTest::qWait(50);
        EXPECT_EQ(list.ActiveRow(), 2);
        EXPECT_EQ(page.CurSubCode(), second);
        EXPECT_EQ(Cells(readings), c.secondRows);
        PressKey(list, Qt::Key_Up);
        QTest::qWait(50);
        EXPECT_EQ(page.CurSubCode(), first);
        EXPECT_EQ(Cells(readings), c.firstRows);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" / ").toStdString();

        ClickCell(readings, c.col, 1);
        PressKey(readings, Qt::Key_Delete);
        list.setFocus();
        PressKey(list, Qt::Key_Down);
        QTest::qWait(50);
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(list.ActiveRow(), 1);
        EXPECT_EQ(page.CurRow(), 1);
        EXPECT_EQ(page.CurSubCode(), first);
        UnloadLettingGo();
    }
}

// Input saved by the page's own route leaves nothing to ask about: SPT's 타격횟수 typed 12 → 13 and the
// TCR/RQD tab clicked (the tab change saves it), also after a letter told by the real box and mended.
// Leaving by a double click on the tree then asks nothing. A value typed and not saved is asked about.
TEST_F(LabInfoRealBoxes, InputSavedByATabChangeOrGivenBackAfterARefusalIsNotAskedAbout)
{
    const QString question = "[기본현장시험정보] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?";
    struct Case {
        const char* what;
        const char* typedBefore;  // into 관입깊이 of row 1 first, or nothing
        const char* typed;        // into 타격횟수 of row 1
        bool tabClicked;
        QStringList told;         // by the real boxes
        const char* stored;       // SPT_N of row 1
    };
    const Case cases[] = {
        {"13 saved by the tab change", nullptr, "13", true, {}, "13"},
        {"a letter told and mended to 13, then the tab change", nullptr, "1x", true, {"숫자를 입력하세요"}, "13"},
        {"13 typed and not saved", nullptr, "13", false, {question}, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("update GEO_SPT set SPT_N = 12 where DEPTH_SPT = 1.5");
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickCancel);
        frmLabInfo& page = OpenAt(0);
        grid::SpreadGrid& spt = page.fpSpread(0);
        if (c.typedBefore) {
            ClickCell(spt, 3, 1);
            TypeKeys(spt, QString::fromUtf8(c.typedBefore));
            PressKey(spt, Qt::Key_Return);
        }
        ClickCell(spt, 2, 1);
        TypeKeys(spt, QString::fromUtf8(c.typed));
        if (QString::fromUtf8(c.typed).endsWith(u'x')) {
            // The letter told stays as typed: the user mends it.
            PressKey(spt, Qt::Key_Backspace);
            TypeKeys(spt, QStringLiteral("3"));
        }
        PressKey(spt, Qt::Key_Return);
        if (c.tabClicked) {
            QTabBar* tabs = page.SSTab.tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
            ASSERT_EQ(page.SSTab.Tab(), 1);
        }
        const bool unsaved = c.told.contains(question);
        EXPECT_EQ(Rows("select SPT_N from GEO_SPT where DEPTH_SPT = 1.5"), QStringList({c.stored}));
        EXPECT_EQ(forms::InputTyped(page), unsaved);

        forms::TreeView& tree = ProjectTreeView();
        tree.SetSelectedItem(tree.Nodes("Project"));
        forms::Instance<MainInfo>().TreeView_DblClick();
        EXPECT_EQ(boxes.Texts(), c.told);
        EXPECT_EQ(page.Visible(), unsaved);  // 취소 keeps the page
        UnloadLettingGo();
    }
}

namespace {

// The elements 0 to 8 on show of a control array of the page (the count boxes, their captions).
template <class Controls>
QList<int> ShownOf(Controls& controls)
{
    QList<int> shown;
    for (int k = 0; k <= 8; ++k)
        if (controls(k).Visible())
            shown << k;
    return shown;
}

void ClickTab(frmLabInfo& page, int tab)
{
    QTabBar* bar = page.SSTab.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    QCoreApplication::processEvents();
}

}  // namespace

// A count box left empty (its count deleted, or a letter typed into it, refused, and the count the box
// shows again deleted) and another tab
// clicked: the real box names the empty count, and the page stays on the tab left with its count box,
// caption and grid, so that the count typed next is that tab's. Once the count is typed, the click turns
// to the other tab; the save stores every tab's rows and counts as shown, and the page loaded again shows
// the same count box with the same count.
TEST_F(LabInfoRealBoxes, ATabChangeRefusedForAnEmptyCountLeavesThePageOnTheTabLeft)
{
    enum class Emptied { Deleted, LetterRefused };
    struct Case {
        const char* what;
        int from, to;
        Emptied how;
        QStringList told;
        const char* count;   // typed into the emptied box afterwards
    };
    const Case cases[] = {
        {"the SPT count deleted, then TCR/RQD clicked", 0, 1, Emptied::Deleted, {"SPT 횟수를 입력하세요!"}, "2"},
        {"a letter in the permeability count, then the pressuremeter tab clicked", 5, 6, Emptied::LetterRefused,
         {"숫자를 입력하세요", "현장투수시험 횟수를 입력하세요!"}, "0"},
        {"a letter in the RMR count, then Q clicked", 8, 7, Emptied::LetterRefused,
         {"숫자를 입력하세요", "RMR 수를 입력하세요!"}, "0"},
    };
    const QString counts = "select SPT_NUM, TCRRQD_NUM, DSF_NUM, SLICKENSIDE_NUM, PRESSURE_NUM, LEAK_NUM, JEAHA_NUM, "
                           "Q_NUM, RMR_NUM from GEO_SITETEST where HOLE_CODE = 'P0142CB001'";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = OpenAt(c.from);
        ASSERT_EQ(ShownOf(page.txtNum), QList<int>{c.from});
        forms::TextBox& box = page.txtNum(c.from);
        RealMessageBoxes boxes;
        if (c.how == Emptied::Deleted) {
            QTest::mouseClick(&box, Qt::LeftButton);
            PressKey(box, Qt::Key_A, Qt::ControlModifier);
            PressKey(box, Qt::Key_Delete);
        } else {
            // The letter refused, the box shows the grid's count again, selected; Delete empties it.
            const QString count = box.Text();
            box.setFocus(Qt::TabFocusReason);
            TypeKeys(box, "f");
            ASSERT_EQ(box.Text(), count);
            ASSERT_EQ(box.selectedText(), count);
            PressKey(box, Qt::Key_Delete);
        }
        ASSERT_EQ(box.Text(), "");

        ClickTab(page, c.to);
        EXPECT_EQ(boxes.Texts(), c.told);
        EXPECT_EQ(page.SSTab.Tab(), c.from);
        EXPECT_EQ(page.CurGrid(), c.from);
        EXPECT_EQ(ShownOf(page.txtNum), QList<int>{c.from});
        EXPECT_EQ(ShownOf(page.Label), QList<int>{c.from});
        EXPECT_EQ(box.Text(), "");
        EXPECT_TRUE(page.fpSpread(c.from).isVisible());
        EXPECT_FALSE(page.fpSpread(c.to).isVisible());

        box.setFocus(Qt::TabFocusReason);
        TypeKeys(box, QString::fromUtf8(c.count));
        PressKey(box, Qt::Key_Return);
        ClickTab(page, c.to);
        EXPECT_EQ(boxes.Texts(), c.told);
        EXPECT_EQ(page.SSTab.Tab(), c.to);
        EXPECT_EQ(page.CurGrid(), c.to);
        EXPECT_EQ(ShownOf(page.txtNum), QList<int>{c.to});

        EXPECT_TRUE(page.Save());
        EXPECT_EQ(boxes.Texts(), c.told);
        QStringList shownCounts;
        for (int k = 0; k <= 8; ++k)
            shownCounts << page.txtNum(k).Text();
        const QStringList stored = Rows(counts);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.front().split(u'|'), shownCounts);
        EXPECT_EQ(Spt(), Cells(page.fpSpread(0)));
        ExpectStoredRowsConsistent(*gConn);

        const QString shownText = page.txtNum(c.to).Text();
        page.SettingLabInfo();
        EXPECT_EQ(ShownOf(page.txtNum), QList<int>{c.to});
        EXPECT_EQ(page.txtNum(c.to).Text(), shownText);
        UnloadLettingGo();
    }
}

// A stored row of another tab that fails the page's check, that tab clicked: the real box names the row,
// and the page shows the tab clicked, prepared (its count box, caption and grid), with the failing cell
// picked, so that the depth typed next goes there and the next change saves it.
TEST_F(LabInfoRealBoxes, ATabChangeRefusedForARowOfTheTabClickedShowsThatTabWithItsCountBox)
{
    Exec("insert into GEO_RQD values ('P0142CB001', 5, null, 90, 80)");
    frmLabInfo& page = OpenAt(0);
    RealMessageBoxes boxes;
    ClickTab(page, 1);
    EXPECT_EQ(boxes.Texts(), QStringList{"1번째 TCR 심도를 입력하세요!"});
    EXPECT_EQ(page.SSTab.Tab(), 1);
    EXPECT_EQ(page.CurGrid(), 1);
    EXPECT_EQ(ShownOf(page.txtNum), QList<int>{1});
    EXPECT_EQ(ShownOf(page.Label), QList<int>{1});
    EXPECT_EQ(page.txtNum(1).Text(), "1");
    EXPECT_TRUE(page.fpSpread(1).isVisible());
    EXPECT_EQ(page.fpSpread(1).ActiveCol(), 2);
    EXPECT_EQ(page.fpSpread(1).ActiveRow(), 1);
    UnloadLettingGo();
}

// A borehole without a field test selected: every tab disabled, the RMR tab on show from before. A count
// typed and 다음 clicked, the real box names a cell of the disabled grid, which cannot take the keys: the
// page is the active window again and the keys go to the field used last, the count box, never to none.
TEST_F(LabInfoRealBoxes, AfterABoxNamingACellOfADisabledGridTheKeysGoToTheFieldUsedLast)
{
    Exec("delete from GEO_RMR");
    Exec("update GEO_SITETEST set RMR_NUM = 0");
    frmLabInfo& page = OpenAt(8);
    Select("P0142CB001", {});
    page.SettingLabInfo();
    ASSERT_EQ(page.SSTab.Tab(), 8);
    ASSERT_FALSE(page.fpSpread(8).isEnabled());
    RealMessageBoxes boxes;
    forms::TextBox& count = page.txtNum(8);
    ASSERT_TRUE(count.isEnabled());
    QTest::mouseClick(&count, Qt::LeftButton);
    count.selectAll();
    QTest::keyClicks(&count, "2");
    QApplication::processEvents();
    QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts().front().startsWith("1번째 RMR")) << boxes.Texts().front().toStdString();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&page.Outer(), 5000)) << "no window is active";
    EXPECT_EQ(QApplication::focusWidget(), &count)
        << "the keys go to " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    UnloadLettingGo();
}

// A count typed and Return, then another tab clicked while the new first row is empty (or the count typed
// and 다음 clicked): the real box names the row's first cell, the tab comes back with that cell active, and
// the keyboard is at that cell: the value typed next with Return goes into it, never into a box of the
// page's header (the read-only 시추공 코드) or nowhere.
TEST_F(LabInfoRealBoxes, AfterARowRefusedAtATabChangeOrNextTheNextValueGoesIntoTheCellNamed)
{
    struct Case {
        const char* what;
        int tab, to;         // the tab clicked next; -1: 다음, the count typed without Return
        long col;            // the cell the box names, in row 1
        const char* told;
    };
    const Case cases[] = {
        {"공내재하, then SPT clicked", 6, 0, 2, "1번째 공내재하시험 심도를 입력하세요!"},
        {"SPT, then TCR/RQD clicked", 0, 1, 1, "1번째 표준관입시험 심도를 입력하세요!"},
        {"RMR, then 다음", 8, -1, 1, "1번째 RMR 분석정보 조사시작심도(From)를 입력하세요!"},
        {"공내재하, then 다음", 6, -1, 2, "1번째 공내재하시험 심도를 입력하세요!"},
    };
    Exec("delete from GEO_SPT");
    Exec("delete from GEO_FIELD_PRESSUREMETER");
    Exec("delete from GEO_RMR");
    Exec("update GEO_SITETEST set SPT_NUM = 0, JEAHA_NUM = 0, RMR_NUM = 0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = OpenAt(c.tab);
        const QString holeCode = page.txtHoleCode.Text();
        RealMessageBoxes boxes;
        if (c.to < 0) {
            forms::TextBox& count = page.txtNum(c.tab);
            QTest::mouseClick(&count, Qt::LeftButton);
            count.selectAll();
            QTest::keyClicks(&count, "1");
        } else {
            TypeCount(page, c.tab, "1");
        }
        QApplication::processEvents();
        if (c.to >= 0)
            ASSERT_EQ(page.fpSpread(c.tab).MaxRows(), 1);
        ASSERT_EQ(boxes.Texts(), QStringList());
        if (c.to < 0)
            QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
        else
            ClickTab(page, c.to);
        QApplication::processEvents();
        ASSERT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.told)});
        boxes.Clear();
        grid::SpreadGrid& grid = page.fpSpread(c.tab);
        ASSERT_EQ(page.SSTab.Tab(), c.tab);
        EXPECT_EQ(grid.ActiveCol(), c.col);
        EXPECT_EQ(grid.ActiveRow(), 1);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == &grid || grid.isAncestorOf(focus)))
            << "the keys go to " << (focus ? focus->objectName().toStdString() : "nothing");
        TypeKeys(grid, "5");
        PressKey(grid, Qt::Key_Return);
        EXPECT_EQ(GetCellText(grid, c.col, 1), "5");
        EXPECT_EQ(page.txtHoleCode.Text(), holeCode);
        EXPECT_EQ(boxes.Texts(), QStringList());
        UnloadLettingGo();
    }
}
