#pragma once

#include "tests/app/labtests/LabProject.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/modGlobal.h"
#include "app/labtests/rock/RockTestForm.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

// The soil pages that are stand-ins here.
inline const QStringList& RockFakeNames()
{
    static const QStringList names{"frmConsolidation", "frmTriaxialSand"};
    return names;
}

template <int N>
class RockFake : public FakeLabPage {
public:
    RockFake() : FakeLabPage(RockFakeNames().at(N)) {}
};

// A project of two BH holes, BH001 (current, "BH-1") and BH002, each with a test selection of nothing;
// the consolidation and soil triaxial pages are stand-ins.
class RockProject : public LabProject {
protected:
    void SetUp() override
    {
        LabProject::SetUp();
        RegisterDataPage<RockFake<0>>(RockFakeNames()[0]);
        RegisterDataPage<RockFake<1>>(RockFakeNames()[1]);
        pickFolder = dir.filePath("picked/O'Brien");
        ASSERT_TRUE(QDir().mkpath(pickFolder));
    }

    // Rows 0 to the last row of grid column c.
    static QStringList Column(RockTestForm& page, long c)
    {
        QStringList cells;
        for (long r = 0; r <= page.fpSpread.MaxRows(); ++r)
            cells << GetCellText(page.fpSpread, c, r);
        return cells;
    }
};
