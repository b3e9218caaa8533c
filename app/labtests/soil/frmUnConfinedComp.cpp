// The unconfined compression page.
#include "app/labtests/soil/frmUnConfinedComp.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/GridProcedures.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbRuntime.h"

namespace {

// A namespace-scope object, so the page registers itself at program start without being called;
// the name is the same as the first entry of kPage.
const DataPageRegistration<frmUnConfinedComp> registration(QStringLiteral("frmUnConfinedComp"));

// The 17 rows are the 16 listed in Fields() plus kShapeRow, and Labels() names all 17, so adding a
// row means changing these together.
const SoilPageParameters kPage{
    "frmUnConfinedComp", "일축압축시험", "UnConfined", "UnConfined", "SAND_UNCONFINEDCOMP",
    "GEO_UNCONFINED_USUAL", "/SOIL_UNCONFINED",
    /*pictures*/ 1, /*imageKind*/ 1, /*pageNumber*/ 4, /*previousNumber*/ 3,
    /*rows*/ 17, /*depthRow*/ 0, /*firstRow*/ 1, "시추공 명    :"};

}  // namespace

frmUnConfinedComp::frmUnConfinedComp() : TestEntryForm(kPage)
{
    Label_Img(0).SetCaption(QStringLiteral("일축압축시험결과 그래프를 입력하세요."));
    // Every click is remembered, a row-header click too (the picture buttons then ask for a column).
    fpSpread.Click = [this](long Col, long Row) {
        // The selection is stored before fpSpread_Click runs, so anything it reads of it is the
        // cell just clicked, not the previous one.
        SelectedCol = Col;
        SelectedRow = Row;
        fpSpread_Click(Col, Row);
        fpSpread.SetEditMode(true);
    };
    fpSpread.Change = [this](long, long) { fpSpread.SetEditMode(true); };
}

void frmUnConfinedComp::FocusFirstCell()
{
    // Qt gives a widget the keyboard focus only in an active window, so activation is requested
    // before the focus.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    SetActiveCell(fpSpread, 1, 1);
}

// Only shows the message; the grid and the selection stay as they are.
void frmUnConfinedComp::NoColumnForDelete()
{
    forms::MsgBox(QStringLiteral("샘플 컬럼을 선택하세요!"), forms::vbOKOnly);
}

// Row 17 is left out because the shape is text: LoadColumn and ColumnValues add it themselves. A
// remoulded quantity sits seven rows below its undisturbed twin, as W in rows 5 and 12.
const std::vector<TestEntryForm::RowField>& frmUnConfinedComp::Fields() const
{
    static const std::vector<RowField> fields{
        {1, "UNCONF_RINGFACTOR"},
        {2, "UNCONF_LOAD_SCALE"},
        {3, "UNCONF_UNDISTURB_HEIGHT"},
        {4, "UNCONF_UNDISTURB_DIA"},
        {5, "UNCONF_UNDISTURB_W"},
        {6, "UNCONF_UNDISTURB_RT"},
        {7, "UNCONF_UNDISTURB_E"},
        {8, "UNCONF_UNDISTURB_S"},
        {9, "UNCONF_UNDISTURB_COMPSTRENGTH"},
        {10, "UNCONF_REMOULD_HEIGHT"},
        {11, "UNCONF_REMOULD_DIA"},
        {12, "UNCONF_REMOULD_W"},
        {13, "UNCONF_REMOULD_RT"},
        {14, "UNCONF_REMOULD_E"},
        {15, "UNCONF_REMOULD_S"},
        {16, "UNCONF_REMOULD_COMPSTRENGTH"},
    };
    return fields;
}

// A group name comes with the number of rows it covers: UNDISTURB starts at row 3 with 7, so it
// ends at row 9 and REMOULD starts at 10. Rows inside a group, and the ungrouped rows 1 and 2,
// carry nullptr and 0.
const std::vector<TestEntryForm::RowLabel>& frmUnConfinedComp::Labels() const
{
    static const std::vector<RowLabel> labels{
        {1, nullptr, 0, "Ring Factor"},
        {2, nullptr, 0, "Load Scale"},
        {3, "UNDISTURB", 7, "길이(H, ㎝)"},
        {4, nullptr, 0, "직경(D, ㎝)"},
        {5, nullptr, 0, "함수율(Wn, %)"},
        {6, nullptr, 0, "단위중량(γ, kg/㎤)"},
        {7, nullptr, 0, "공극비(e) "},
        {8, nullptr, 0, "포화도(S, %)"},
        {9, nullptr, 0, "압축강도(kgf/㎠)"},
        {10, "REMOULD", 7, "길이(H, ㎝)"},
        {11, nullptr, 0, "직경(D, ㎝)"},
        {12, nullptr, 0, "함수율(Wn, %)"},
        {13, nullptr, 0, "단위중량(γ, kg/㎤)"},
        {14, nullptr, 0, "공극비(e)"},
        {15, nullptr, 0, "포화도(S, %)"},
        {16, nullptr, 0, "압축강도(kgf/㎠)"},
        {17, "시료형태", 1, "시료형태"},
    };
    return labels;
}

void frmUnConfinedComp::LoadColumn(long c, const db::Recordset& rs)
{
    // Each field by itself, as stored (nothing trimmed), null as empty.
    for (const RowField& f : Fields())
        SetCellText(fpSpread, c, f.row, TextOf(rs, f.column));
    SetCellText(fpSpread, c, kShapeRow, TextOf(rs, "UNCONF_SAMPLE_SHAPE"));
}

std::vector<std::pair<QString, db::Value>> frmUnConfinedComp::ColumnValues(long c)
{
    // The qualified name is needed: a plain call would reach this override again and never end.
    std::vector<std::pair<QString, db::Value>> values = TestEntryForm::ColumnValues(c);
    // The shape exactly as typed; empty stays the empty text.
    const QString shape = GetCellText(fpSpread, c, kShapeRow);
    values.emplace_back(QStringLiteral("UNCONF_SAMPLE_SHAPE"), shape.isNull() ? QStringLiteral("") : shape);
    return values;
}
