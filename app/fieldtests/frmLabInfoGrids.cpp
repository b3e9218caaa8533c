// The layouts of the eleven grids of the field test page.
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace labinfo;

namespace {

// The light blue of the code columns (&HFFE4B5).
constexpr long kCodeBackColor = 0xFFE4B5;

struct GridLayout {
    long columns;
    // The hidden column, -1 for none.
    int hidden;
    // The letter of the test codes in column 1, 0 for none.
    char codeLetter;
    double fit;
    // The first active cell.
    long firstCol;
    // The header texts of columns 0 to `columns`.
    std::vector<const char*> headers;
    // Fixed widths (column, width) that replace the fitted ones.
    std::vector<std::pair<long, double>> widths;
};

// The layout of each grid, in the order of labinfo::Grid.
const GridLayout& LayoutOf(int index)
{
    static const GridLayout layouts[kLastGrid + 1] = {
        {3, -1, 0, 1.2, 1, {"번호", "심도(m)", "타격횟수(회)", "관입깊이(㎝)"}, {}},
        {4, -1, 0, 1.2, 1, {"번호", "심도 FROM(m)", "심도 TO(m)", "TCR(%)", "RQD(%)"}, {}},
        {5, -1, 0, 1.2, 1, {"번호", "심도 FROM(m)", "심도 TO(m)", "D", "S", "F"}, {{3, 4}, {4, 4}, {5, 4}}},
        {8, -1, 0, 1.2, 1,
         {"번호", "심도 FROM(m)", "심도 TO(m)", "최대값(max, ㎝)", "최소값(min, ㎝)", "평균값(ave, ㎝)", "절리주향",
          "절리경사", "거칠기"},
         {}},
        {11, 0, 'W', 1.2, 2,
         {"번호", "시험코드", "패킹종류", "심도 From(m)", "심도 To(m)", "시간간격(sec)", "수압단계",
          "평균투수계수(Kave, ㎝/sec)", "평균루전값(Luave, ℓ/min/m)", "조사자", "검수자", "비고"},
         {{7, 20}, {8, 20}, {11, 5}}},
        {9, 0, 'E', 1.2, 2,
         {"번호", "시험코드", "심도 FROM(m)", "심도 TO(m)", "케이싱지름(㎝)", "케이싱길이(㎝)", "평균투수계수(Kave, ㎝/sec)",
          "조사자", "검수자", "비고"},
         {{6, 20}, {9, 5}}},
        {7, 0, 'D', 1.5, 2,
         {"번호", "시험코드", "심도(m)", "변형계수(Dp, kgf/㎠)", "탄성계수(Ep, kgf/㎠)", "튜브종류", "조사자", "검수자"},
         {}},
        {15, -1, 0, 1.2, 1,
         {"번호", "심도 From(m)", "심도 To(m)", "암종", "코어회수율(%)", "비고", "절리군 수(Jn)", "비고",
          "절리면거칠기 지수(Jr)", "비고", "절리변질 지수(Ja)", "비고", "지하수영향 지수(Jw)", "비고",
          "응력저감 지수(SRF)", "비고"},
         {{3, 5}, {5, 5}, {7, 5}, {9, 5}, {11, 5}, {13, 5}, {15, 5}}},
        {19, -1, 0, 1.2, 1,
         {"번호", "심도 From(m)", "심도 To(m)", "암종", "압축강도(kgf/㎠)", "강도지수", "비고", "코어 회수율(%)",
          "코어 회수율 지수", "비고", "절리간격(㎝)", "절리간격 지수", "비고", "절리상태", "절리상태지수", "지하수조건",
          "지하수조건 지수", "절리방향", "절리방향성 지수", "비고"},
         {{3, 5}, {6, 5}, {9, 5}, {12, 5}, {19, 5}}},
        {8, 1, 0, 1.6, 2,
         {"시험순서", "코드", "수압(P, kgf/㎠)", "총수두(㎝)", "Quantity (㎤)", "투수계수(K, ㎝/sec)",
          "루전_수압(kgf/㎠)", "루전_주입량(ℓ/min)", "루전값(Lu, ℓ/min/m)"},
         {{0, 8}}},
        {6, 0, 0, 1.2, 2,
         {"번호", "시간간격(sec)", "총수두(㎝)", "수두차(㎝)", "유츌수량(㎤)", "수량(㎤)", "투수계수(K, ㎝/sec)"},
         {{6, 15}}},
    };
    return layouts[index];
}

}  // namespace

void frmLabInfo::SetGrid(short index, long rows)
{
    const MovingCell moving(*this);
    HandledErrLog(ErrLog::Form, LabInfoTag("SetGrid"), [&] {
        ShowTabCountBox();
        if (index < 0 || index > kLastGrid)
            return;
        const GridLayout& layout = LayoutOf(index);
        grid::SpreadGrid& grid = fpSpread(index);
        const long n = std::max(rows, 0L);
        const bool coded = IsCodedTestGrid(index);
        // While a count is typed no cell opens: the key after its first digit belongs to the count.
        forms::TextBox* typing = CountBeingTyped();
        SetSpreadSize(grid, layout.columns, n);

        if (coded || index == kStepsGrid) {
            grid.SetCol(1);
            grid.SetRow(-1);
            if (coded)
                grid.SetCellType(grid::CellTypeStaticText);
            grid.SetBackColor(kCodeBackColor);
        }
        if (index == kStepsGrid)
            grid.SetColWidth(0, 8);

        grid.SetCol(index == kStepsGrid ? 0 : 1);
        grid.SetRow(0);
        grid.SetCol2(layout.columns);
        grid.SetRow2(n);
        grid.SetBlockMode(true);
        grid.SetTypeHAlign(grid::TypeHAlignCenter);
        grid.SetBlockMode(false);

        if (layout.hidden >= 0)
            ShowSpreadCol(grid, static_cast<short>(layout.hidden), false);
        for (long column = 0; column <= layout.columns; ++column)
            SetCellText(grid, column, 0, QString::fromUtf8(layout.headers[static_cast<std::size_t>(column)]));
        if (coded && loading_) {
            for (long r = 1; r <= n; ++r)
                SetCellText(grid, 1, r,
                            txtHoleCode.Text() + QLatin1Char(layout.codeLetter)
                                + vb::Format(static_cast<double>(r), QStringLiteral("00")));
        } else if (index == kStepsGrid) {
            // Each step shows its number and the code of its test, a step added too (as it is stored).
            const CodedTab& tests = TestTabOf(kStepsGrid);
            const long test = Lines(tests.tab).LineOf(SubShown(kStepsGrid).key);
            const QString code = test >= 1 ? GetCellText(TestListGrid(tests), 1, test) : QString();
            for (long r = 1; r <= n; ++r) {
                SetCellText(grid, 0, r, vb::Format(static_cast<double>(r), QStringLiteral("00")));
                if (!code.isEmpty() && GetCellText(grid, 1, r).isEmpty())
                    SetCellText(grid, 1, r, code);
            }
        }
        AutoFitColWidths(grid, layout.fit);
        for (const auto& [column, width] : layout.widths)
            grid.SetColWidth(column, width);
        FitHeaderWidths(grid);

        const CodedTab* tab = CodedTabOf(index);
        const int sub = tab ? tab->subGrid : -1;
        const QString count = vb::Trim(txtNum(index).Text());
        if (IsCountText(count) && count.toLong() >= 1) {
            // A test list marks the test whose steps or readings are on show, when it has its row; any
            // other grid the row the buttons act on, when it has it: what is shown picked is what they take.
            const long shown = sub >= 0 ? Lines(index).LineOf(SubShown(sub).key) : 0;
            const bool picked = index == CurGrid_ && CurRow_ >= 1 && CurRow_ <= n;
            ShowCell(grid, layout.firstCol, shown >= 1 && shown <= n ? shown : picked ? CurRow_ : 1);
            if (!typing)
                grid.SetEditMode(true);
        }

    });
}

void frmLabInfo::ShowTabCountBox()
{
    txtNum.ForEach([](forms::TextBox& box) { box.SetVisible(false); });
    if (const int tab = SSTab.Tab(); IsTabGrid(tab))
        txtNum(tab).SetVisible(true);
}

void frmLabInfo::TakeCount(int index, long rows)
{
    const MovingCell moving(*this);
    HandledErrLog(ErrLog::Form, LabInfoTag("TakeCount"), [&] {
        // The count boxes as the layout shows them, first: a box that had the keyboard loses it here, and
        // what its losing the keyboard applies comes before this count.
        ShowTabCountBox();
        if (index < 0 || index > kLastGrid)
            return;
        const long n = std::max(rows, 0L);
        KeepCutRows(index, n);
        // Every row takes the code of its number, its own picture with it (the stored tests take theirs
        // with the page's save). A load keeps the stored codes as they come.
        if (IsCodedTestGrid(index) && !loading_)
            WritePositionCodes(index);
        // The steps or readings on show of a test the count cut off make way for the first test's: the
        // sub grid never shows a test's rows under another list. A list with rows shows the rows of one
        // of its tests: the first, when it showed none.
        const CodedTab* tab = CodedTabOf(index);
        const int sub = tab ? tab->subGrid : -1;
        if (sub >= 0 && !loading_ && Lines(index).LineOf(SubShown(sub).key) < 1 && (n >= 1 || !SubShown(sub).key.isEmpty()))
            MarkTestShown(index, 1);
    });
    SetGrid(static_cast<short>(index), rows);
}

void frmLabInfo::KeepCutRows(int index, long rows)
{
    CutRows(index).Resize(fpSpread(index), LayoutOf(index).columns, rows);
    Lines(index).Resize(rows);
}

void frmLabInfo::DeleteRowKeeping(int index, long& row)
{
    const MovingCell moving(*this);
    Lines(index).Delete(row);
    CutRows(index).Delete(fpSpread(index), row);
}

void frmLabInfo::InsertRowKeeping(int index, long& row)
{
    const MovingCell moving(*this);
    // After the last row the row cut off there comes back, as its texts do.
    PageEdits::Lines& lines = Lines(index);
    if (CutRows(index).BringsBack(fpSpread(index), row))
        lines.Resize(lines.Shown() + 1);
    else
        lines.Insert(row);
    CutRows(index).Insert(fpSpread(index), row);
}

void frmLabInfo::ShowCell(grid::SpreadGrid& grid, long col, long row)
{
    const MovingCell moving(*this);
    SetActiveCell(grid, col, row);
}

void frmLabInfo::FollowActiveCell(int index)
{
    const grid::SpreadGrid& grid = fpSpread(index);
    if (HasKeyboard(grid) && grid.ActiveRow() >= 1 && grid.ActiveRow() <= grid.MaxRows())
        UseGrid(index);
}

void frmLabInfo::UseGrid(int index)
{
    HandledErrLog(ErrLog::Form, LabInfoTag("UseGrid"), [&] {
        // Only a grid of the tab shown picks a row for the buttons.
        if (movingCell_ > 0 || loading_ || TabOfGrid(index) != SSTab.Tab())
            return;
        const grid::SpreadGrid& grid = fpSpread(index);
        const long row = grid.ActiveRow();
        const bool picked = row >= 1 && row <= grid.MaxRows();
        CurGrid_ = static_cast<short>(index);
        CurRow_ = picked ? row : 0;
        CurCol_ = picked ? grid.ActiveCol() : 0;
    });
}

forms::TextBox* frmLabInfo::CountBeingTyped()
{
    for (int i = 0; i <= kLastGrid; ++i)
        if (txtNum(i).hasFocus())
            return &txtNum(i);
    return nullptr;
}
