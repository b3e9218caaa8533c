// The layout checker of the window tests: each fault it knows, made on a small page, is found, named and
// placed; a page laid out whole gives nothing, and Qt's own parts of composite controls never count.
#include "tests/support/LayoutAudit.h"

#include "platform/forms/Forms.h"
#include "platform/grid/SpreadGrid.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace forms;
using layout_audit::Kind;

namespace {

// A 16 by 16 pixmap filled with one colour. Qt::transparent gives an icon that is not null yet
// draws nothing.
QIcon SolidIcon(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// A page with one of each control, all of them placed whole and apart.
class frmTidy : public Form {
public:
    frmTidy() : Form("frmTidy")
    {
        resize(400, 300);
        lblName.SetCaption(QStringLiteral("프로젝트 명"));
        lblName.setGeometry(8, 8, 120, 20);
        txtName.setGeometry(136, 8, 200, 20);
        txtName.SetText(QStringLiteral("46.03053514"));
        fraBox.SetCaption(QStringLiteral("좌표"));
        fraBox.setGeometry(8, 36, 240, 90);
        chkLab.SetCaption(QStringLiteral("공내재하 시험"));
        // Places inside fraBox count from its corner: chkLab ends at 24 + 24 = 48, optTM starts at
        // 54 and ends at 78, and the frame is 90 high.
        chkLab.setGeometry(10, 24, 200, 24);
        optTM.SetCaption(QStringLiteral("TM"));
        optTM.setGeometry(10, 54, 100, 24);
        cmdOK.SetCaption(QStringLiteral("확인"));
        cmdOK.setGeometry(260, 36, 100, 28);
        cmdIcon.setIcon(SolidIcon(Qt::darkGreen));
        cmdIcon.setGeometry(260, 72, 28, 28);
        txtMemo.SetLocked(true);
        txtMemo.SetScrollBars(vbSBNone);
        txtMemo.setGeometry(296, 72, 90, 28);
        txtMemo.SetText(QStringLiteral("지반조사"));
        fpSpread.setGeometry(8, 134, 380, 150);
        fpSpread.SetMaxCols(2);
        fpSpread.SetMaxRows(3);
        // The arguments are column, then row, and row 0 holds the headers. The widths are set
        // after the texts because writing a text can widen a column; set earlier, they might not
        // stay at 12.
        fpSpread.SetText(1, 0, QStringLiteral("심도"));
        fpSpread.SetText(2, 0, QStringLiteral("지층명"));
        fpSpread.SetColWidth(1, 12);
        fpSpread.SetColWidth(2, 12);
    }
    Label lblName{*this, "lblName"};
    TextBox txtName{*this, "txtName"};
    Frame fraBox{*this, "fraBox"};
    // chkLab and optTM take fraBox as their container, so fraBox has to be declared before them:
    // members are built in the order of declaration.
    CheckBox chkLab{*this, "chkLab", fraBox};
    OptionButton optTM{*this, "optTM", fraBox};
    CommandButton cmdOK{*this, "cmdOK"};
    CommandButton cmdIcon{*this, "cmdIcon"};
    MultiLineTextBox txtMemo{*this, "txtMemo"};
    grid::SpreadGrid fpSpread{Client()};
};

// One way to spoil the tidy page. spoil runs before the page is shown; kind and control must be
// reported together in one finding. name becomes the end of the test's name, so it has to be
// unique.
struct FaultCase {
    const char* name;
    std::function<void(frmTidy&)> spoil;
    Kind kind;
    QString control;
};

class LayoutAuditTest : public ::testing::TestWithParam<FaultCase> {};

// The page is exposed first, so that sizes and visibility are those of a shown window. The check
// is an EXPECT because an ASSERT cannot stand in a function that returns a value. The page stays
// shown afterwards, so a test can change it and call Audit again directly.
std::vector<layout_audit::Violation> AuditShown(QWidget& page)
{
    page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    return layout_audit::Audit(page);
}

// The base for the cases below: they start from this same page, so what is found there comes from
// spoil.
TEST(LayoutAudit, WholePageGivesNothing)
{
    frmTidy page;
    page.fpSpread.setObjectName("fpSpread");
    const auto found = AuditShown(page);
    EXPECT_TRUE(found.empty()) << layout_audit::Describe(found).toStdString();
}

TEST_P(LayoutAuditTest, FindsTheFaultAndNamesTheControl)
{
    frmTidy page;
    page.fpSpread.setObjectName("fpSpread");
    GetParam().spoil(page);
    const auto found = AuditShown(page);
    ASSERT_FALSE(found.empty());
    // One change can bring further findings, so the test asks for one with both the kind and the
    // control, not for an exact list. Narrowing the page to 200 for the title, for example, also
    // leaves txtName, which ends at 336, past the edge.
    bool named = false;
    for (const auto& v : found)
        named = named || (v.kind == GetParam().kind && v.control == GetParam().control);
    EXPECT_TRUE(named) << layout_audit::Describe(found).toStdString();
    const QString report = layout_audit::Describe(found);
    EXPECT_TRUE(report.contains(QStringLiteral("frmTidy: ") + GetParam().control)) << report.toStdString();
}

// The places are chosen against the tidy layout. txtName widened to 300 ends at 136 + 300 = 436 of
// 400; chkLab at 70 ends at 94 in a frame 90 high; lblName moved to 130 ends at 190, over txtName,
// which starts at 136; fraBox widened to 280 ends at 288, over only part of cmdOK, which spans 260
// to 360.
INSTANTIATE_TEST_SUITE_P(
    Faults, LayoutAuditTest,
    ::testing::Values(
        FaultCase{"TextBoxPastTheWindowEdge", [](frmTidy& p) { p.txtName.setGeometry(136, 8, 300, 20); },
                  Kind::OutsideParent, "txtName"},
        FaultCase{"CheckBoxCutAtTheFrameBottom", [](frmTidy& p) { p.chkLab.setGeometry(10, 70, 200, 24); },
                  Kind::OutsideParent, "chkLab"},
        FaultCase{"FrameAboveItsParent", [](frmTidy& p) { p.fraBox.move(8, -3); }, Kind::OutsideParent, "fraBox"},
        FaultCase{"LabelsOnTopOfEachOther", [](frmTidy& p) { p.lblName.setGeometry(130, 10, 60, 20); },
                  Kind::Overlap, "lblName"},
        FaultCase{"FramePartlyOverAButton", [](frmTidy& p) { p.fraBox.setGeometry(8, 36, 280, 90); },
                  Kind::Overlap, "fraBox"},
        FaultCase{"ButtonWithoutCaptionOrIcon", [](frmTidy& p) { p.cmdIcon.setIcon(QIcon()); },
                  Kind::NoCaptionNoIcon, "cmdIcon"},
        FaultCase{"ButtonWhoseIconDrawsNothing", [](frmTidy& p) { p.cmdIcon.setIcon(SolidIcon(Qt::transparent)); },
                  Kind::NoCaptionNoIcon, "cmdIcon"},
        FaultCase{"ThemeIconWithoutFallback",
                  [](frmTidy& p) { p.cmdIcon.setIcon(QIcon::fromTheme(QStringLiteral("no-such-icon-anywhere"))); },
                  Kind::NoCaptionNoIcon, "cmdIcon"},
        FaultCase{"LabelNarrowerThanItsText", [](frmTidy& p) { p.lblName.resize(30, 20); }, Kind::TextCut, "lblName"},
        FaultCase{"LabelLowerThanItsText", [](frmTidy& p) { p.lblName.resize(120, 6); }, Kind::TextCut, "lblName"},
        FaultCase{"TextBoxNarrowerThanItsValue",
                  [](frmTidy& p) {
                      p.txtName.SetText(QStringLiteral("46.03053514"));
                      p.txtName.resize(40, 20);
                  },
                  Kind::TextCut, "txtName"},
        FaultCase{"LinesBelowTheHeightOfABoxWithoutScrollBars",
                  [](frmTidy& p) { p.txtMemo.SetText(QStringLiteral("서해선 복선전철 제3공구 교량기초 지반조사")); },
                  Kind::TextCut, "txtMemo"},
        FaultCase{"CheckBoxTextCut", [](frmTidy& p) { p.chkLab.resize(50, 24); }, Kind::TextCut, "chkLab"},
        FaultCase{"OptionTextCut", [](frmTidy& p) { p.optTM.resize(20, 24); }, Kind::TextCut, "optTM"},
        FaultCase{"ButtonTextCut", [](frmTidy& p) { p.cmdOK.resize(20, 28); }, Kind::TextCut, "cmdOK"},
        FaultCase{"GridColumnOfNoWidth", [](frmTidy& p) { p.fpSpread.SetColWidth(2, 0); }, Kind::HeaderCut, "fpSpread"},
        FaultCase{"GridColumnNarrowerThanItsHeader",
                  [](frmTidy& p) { p.fpSpread.SetText(1, 0, QStringLiteral("시료 채취 심도 (m) 상단")); },
                  Kind::HeaderCut, "fpSpread"},
        FaultCase{"GridCodeLongerThanItsColumn",
                  // the grid widens a column to what is written into it: cut by a width set afterwards
                  [](frmTidy& p) {
                      p.fpSpread.SetText(1, 2, QStringLiteral("CB001UD-12"));
                      p.fpSpread.SetColWidth(1, 4);
                  },
                  Kind::CellCut, "fpSpread"},
        FaultCase{"GridLayerNameLongerThanItsColumn",
                  [](frmTidy& p) {
                      p.fpSpread.SetText(2, 1, QStringLiteral("매립층(자갈 섞인 모래)"));
                      p.fpSpread.SetColWidth(2, 6);
                  },
                  Kind::CellCut, "fpSpread"},
        FaultCase{"ListCellWhoseArrowCoversItsText",
                  [](frmTidy& p) {
                      p.fpSpread.SetText(2, 3, QStringLiteral("매립토층"));
                      // The text's own width in column units plus 2 to spare, so the text alone
                      // fits and only the arrow can cover it. With an advance of 48 and a unit of
                      // 8, the width would be 48 / 8 + 2 = 8.
                      p.fpSpread.SetColWidth(2, p.fpSpread.fontMetrics().horizontalAdvance(QStringLiteral("매립토층")) / p.fpSpread.WidthUnit() + 2);
                      // SetCellType takes no cell of its own: the column and row set here pick the
                      // one it changes, the cell just written.
                      p.fpSpread.SetCol(2);
                      p.fpSpread.SetRow(3);
                      p.fpSpread.SetCellType(grid::CellTypeComboBox);
                  },
                  Kind::CellCut, "fpSpread"},
        FaultCase{"TitleWiderThanTheTitleBar",
                  [](frmTidy& p) {
                      p.setWindowTitle(QStringLiteral("시추공 기본정보 및 좌표 입력 (BorvaneEditer)"));
                      p.resize(200, 300);
                  },
                  Kind::TitleCut, "frmTidy"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(LayoutAudit, ContainerHoldingASmallerSiblingIsNoOverlap)
{
    frmTidy page;
    page.fpSpread.setObjectName("fpSpread");
    // Declared after the page, so it is destroyed first: a child on the stack must go before its
    // parent, which would otherwise delete it.
    Frame backdrop(page, "fraBackdrop");
    backdrop.setGeometry(250, 30, 140, 80);   // under cmdOK and cmdIcon, holding both whole
    backdrop.lower();
    const auto found = AuditShown(page);
    EXPECT_TRUE(found.empty()) << layout_audit::Describe(found).toStdString();
}

TEST(LayoutAudit, BoxOverTheBlanksOfALabelIsNoOverlapButOverItsWordsIs)
{
    frmTidy page;
    page.fpSpread.setObjectName("fpSpread");
    page.fpSpread.hide();
    Label lblTM(page, "lblTM");
    lblTM.SetCaption(QStringLiteral(" ( X  :                                        )"));
    lblTM.setGeometry(8, 140, 240, 20);
    const QFontMetrics fm(lblTM.font());
    // Measured in the label's font, so the box lands on the blanks whatever the font: the label's
    // left edge at 8, the words before the gap, and 2 pixels more.
    const int gapLeft = 8 + fm.horizontalAdvance(QStringLiteral(" ( X  :")) + 2;
    TextBox txtX(page, "txtX");
    txtX.setGeometry(gapLeft, 140, fm.horizontalAdvance(QStringLiteral("          ")), 20);
    auto found = AuditShown(page);
    EXPECT_TRUE(found.empty()) << layout_audit::Describe(found).toStdString();

    txtX.move(8, 140);   // now on " ( X  :"
    found = layout_audit::Audit(page);
    ASSERT_EQ(found.size(), 1u) << layout_audit::Describe(found).toStdString();
    EXPECT_EQ(found[0].kind, Kind::Overlap);
}

TEST(LayoutAudit, HiddenControlsAndOtherTabPagesDoNotCount)
{
    frmTidy page;
    page.fpSpread.setObjectName("fpSpread");
    page.fpSpread.hide();
    SSTab tabs(page, "tabPages", nullptr, 2);
    tabs.setGeometry(8, 134, 380, 150);
    Label lblNear(page, "lblNear", tabs.Page(0));
    lblNear.SetCaption(QStringLiteral("심도"));
    lblNear.setGeometry(4, 4, 80, 20);
    Label lblFar(page, "lblFar", tabs.Page(1));
    lblFar.SetCaption(QStringLiteral("아주 긴 설명이 들어가는 라벨"));
    lblFar.setGeometry(300, 100, 10, 10);   // cut and outside, but on the tab not shown
    Label lblHidden(page, "lblHidden");
    // Larger than the page and over everything on it, so it would be reported at once if hidden
    // controls counted.
    lblHidden.setGeometry(0, 0, 500, 500);
    lblHidden.SetCaption(QStringLiteral("숨김"));
    lblHidden.SetVisible(false);
    const auto found = AuditShown(page);
    EXPECT_TRUE(found.empty()) << layout_audit::Describe(found).toStdString();

    // Turning the tab shows lblFar and hides lblNear. The number of findings is left open, because
    // a label of 10 by 10 can break more than one rule.
    tabs.SetTab(1);
    const auto onSecond = layout_audit::Audit(page);
    ASSERT_FALSE(onSecond.empty());
    for (const auto& v : onSecond)
        EXPECT_EQ(v.control, QStringLiteral("lblFar")) << layout_audit::Describe(v).toStdString();
}

TEST(LayoutAudit, CalendarNarrowerThanItsWeekIsCut)
{
    QWidget window;
    window.setObjectName("Calendar");
    window.resize(400, 300);
    QCalendarWidget calendar(&window);
    calendar.setObjectName("MonthView1");
    calendar.setGeometry(0, 0, 153, 150);
    auto found = AuditShown(window);
    // One finding only: the calendar's inner buttons and table, squeezed as well, must not be
    // reported on their own.
    ASSERT_EQ(found.size(), 1u) << layout_audit::Describe(found).toStdString();
    EXPECT_EQ(found[0].kind, Kind::CalendarCut);
    EXPECT_EQ(found[0].control, QStringLiteral("MonthView1"));

    calendar.resize(calendar.minimumSizeHint());
    found = layout_audit::Audit(window);
    EXPECT_TRUE(found.empty()) << layout_audit::Describe(found).toStdString();
}

}  // namespace

// A window with no title of its own shows the program's name, which a narrow window cuts.
TEST(LayoutAudit, AnEmptyTitleIsMeasuredAsTheProgramsName)
{
    frmTidy page;
    page.fpSpread.setObjectName("fpSpread");
    // Some controls are left past the new edge of 130, cmdOK at 260 for one, so the loop at the
    // end looks at TitleCut alone.
    page.resize(130, 300);
    page.fpSpread.setGeometry(8, 134, 110, 150);
    page.txtName.setGeometry(8, 8, 110, 20);
    EXPECT_EQ(layout_audit::ShownTitle(page), QGuiApplication::applicationDisplayName());
    // One blank is not an empty title, so the program's name must not be measured in its place.
    page.setWindowTitle(QStringLiteral(" "));
    bool titleCut = false;
    for (const auto& v : AuditShown(page))
        titleCut = titleCut || v.kind == Kind::TitleCut;
    EXPECT_FALSE(titleCut);
}

TEST(LayoutAudit, AWindowOutsideItsAreaIsFound)
{
    frmTidy page;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Taken once the window is exposed, when its frame is known. The area leaves 10 pixels on each
    // side, so the second call, with the bottom raised by 20, has the frame 10 pixels past it.
    const QRect around = page.frameGeometry().adjusted(-10, -10, 10, 10);
    EXPECT_TRUE(layout_audit::AuditPlace(page, around).empty());
    const auto found = layout_audit::AuditPlace(page, around.adjusted(0, 0, 0, -20), "frmTidy");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, Kind::OutsideArea);
}
