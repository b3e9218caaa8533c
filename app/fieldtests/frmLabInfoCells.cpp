// The field test page: what typing into a grid cell checks, and the Delete key.
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "platform/vb/VbKeys.h"

#include <QTimer>

using namespace labinfo;

namespace {

// True when column `col` of grid `index` takes numbers, and is checked at every keystroke.
bool TypedAsNumber(int index, long col)
{
    switch (index) {
    case kSptGrid:
    case kTcrRqdGrid: return true;
    case kDsfGrid: return col == 1 || col == 2;
    case kSlickensideGrid: return col >= 1 && col <= 5;
    case kWaterPressureGrid: return col == 3 || col == 4 || col == 5 || col == 7;
    case kPermeabilityGrid: return col >= 2 && col <= 6;
    case kPressuremeterGrid: return col >= 2 && col <= 4;
    case kQGrid: return col == 1 || (col >= 2 && col <= 14 && col % 2 == 0);
    case kRmrGrid: return col >= 1 && col < 16 && col % 3 != 0 && col != 13;
    default: return false;
    }
}

// The depth range of a changed cell: the From and To columns of grid `index` when `col` is one of
// them. The SPT grid has a single depth (To 0).
bool DepthColumns(int index, long col, long& from, long& to)
{
    switch (index) {
    case kSptGrid: from = 1; to = 0; return col == 1;
    case kTcrRqdGrid:
    case kDsfGrid:
    case kSlickensideGrid:
    case kQGrid:
    case kRmrGrid: from = 1; to = 2; return col == 1 || col == 2;
    case kWaterPressureGrid: from = 3; to = 4; return col == 3 || col == 4;
    case kPermeabilityGrid: from = 2; to = 3; return col == 2 || col == 3;
    default: return false;
    }
}

}  // namespace

void frmLabInfo::fpSpread_EditChange(int Index, long Col, long Row)
{
    HandledErrLog(ErrLog::Form, LabInfoTag("fpSpread_EditChange"), [&] {
        if (TypedAsNumber(Index, Col))
            CheckCellNumeric(fpSpread(Index), Col, Row);
    });
}

void frmLabInfo::fpSpread_Change(int Index, long Col, long Row)
{
    HandledErrLog(ErrLog::Form, LabInfoTag("fpSpread_Change"), [&] {
        grid::SpreadGrid& grid = fpSpread(Index);
        long from = 0;
        long to = 0;
        if (DepthColumns(Index, Col, from, to)) {
            CompareDepthPoint(grid, from, to, Col, Row, Index == kSptGrid, false);
        } else if (Index == kTcrRqdGrid && (Col == 3 || Col == 4)) {
            CheckPercentValue(grid, Col, Row);
            CompareTwoData(grid, 3, 4, Col, Row);
        } else if ((Index == kQGrid && Col == 4) || (Index == kRmrGrid && Col == 7)) {
            CheckPercentValue(grid, Col, Row);
        }
        grid.SetEditMode(true);
    });
}

void frmLabInfo::fpSpread_KeyDown(int Index, int& KeyCode, int)
{
    if (const CodedTab* tab = CodedTabOf(Index); tab && tab->subGrid >= 0 && !IsSubRowsGrid(Index)) {
        // A key that moves the test list to another test does what a click on it does, once the grid
        // has moved: the readings shown are saved and the other test's shown, or the list goes back to
        // the test whose readings are shown. Otherwise the list would mark one test while the readings
        // typed next are another's.
        QTimer::singleShot(0, &fpSpread(Index), [this, Index] {
            HandledErrLog(ErrLog::Form, LabInfoTag("fpSpread_KeyDown"), [&] {
                grid::SpreadGrid& list = fpSpread(Index);
                const CodedTab* shownTab = CodedTabOf(Index);
                const long row = list.ActiveRow();
                if (!shownTab || row < 1 || row > list.MaxRows() || Lines(Index).Key(row) == SubShown(shownTab->subGrid).key)
                    return;
                fpSpread_Click(Index, list.ActiveCol(), row);
            });
        });
    }
    if (KeyCode != vb::keys::vbKeyDelete)
        return;
    HandledErrLog(ErrLog::Form, LabInfoTag("fpSpread_KeyDown"), [&] {
        grid::SpreadGrid& grid = fpSpread(Index);
        // The code column of the tests is the page's own: the savers need every row's code.
        if (IsCodedTestGrid(Index) && grid.ActiveCol() == 1)
            return;
        if (grid.ActiveRow() < 1 || grid.ActiveCol() < 0)
            return;
        SetCellText(grid, grid.ActiveCol(), grid.ActiveRow(), QString());
    });
}
