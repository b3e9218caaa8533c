// The field test page: the tabs whose tests carry codes (water pressure, permeability, pressuremeter).
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/GridProcedures.h"

using namespace labinfo;

void frmLabInfo::LoadCodedTab(int) {}

bool frmLabInfo::CheckCodedTab(int, short) { return true; }

void frmLabInfo::SaveCodedTab(int, const QString&, short) {}

void frmLabInfo::ShowFirstTest(int) {}

void frmLabInfo::InsertTestRow(int index)
{
    // Only after the last row here: no stored test moves.
    if (CurRow_ < fpSpread(index).MaxRows())
        return;
    InsertRowKeeping(index, CurRow_);
    if (!NumEditing_)
        txtNum(index).SetText(QString::number(CountValue(index) + 1));
}

bool frmLabInfo::SubDataSave() { return true; }
