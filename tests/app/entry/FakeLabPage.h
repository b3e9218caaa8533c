#pragma once

#include "app/foundation/DataPages.h"
#include "app/labtests/rock/frmJointShear.h"
#include "app/labtests/rock/frmLoadPoint.h"
#include "app/labtests/rock/frmRockTriaxial.h"
#include "app/labtests/rock/frmRockUniaxial.h"
#include "app/labtests/soil/frmCBR.h"
#include "app/labtests/soil/frmClassification.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/labtests/soil/frmUnConfinedComp.h"
#include "platform/forms/Form.h"

#include <QStringList>
#include <utility>

// A laboratory page that is not built in a test: it records what the page order and the focus
// hand-over call on it ("frmLoadPoint.InitArray", "frmLoadPoint.Setting", "frmLoadPoint.FocusFirstCell").
class FakeLabPage : public forms::Form, public DataPage, public ArrivalFocusPage {
public:
    explicit FakeLabPage(const QString& name) : Form(name) {}
    static QStringList& Journal()
    {
        static QStringList journal;
        return journal;
    }
    void InitArray() override { Journal() << Name() + ".InitArray"; }
    void Setting() override { Journal() << Name() + ".Setting"; }
    void FocusFirstCell() override { Journal() << Name() + ".FocusFirstCell"; }
};

// Every real laboratory page under its name again, in place of stand-ins or a removed name, for the
// tests that follow in the same program.
inline void RegisterRealLabPages()
{
    RegisterDataPage<frmClassification>(QStringLiteral("frmClassification"));
    RegisterDataPage<frmCBR>(QStringLiteral("frmCBR"));
    RegisterDataPage<frmConsolidation>(QStringLiteral("frmConsolidation"));
    RegisterDataPage<frmUnConfinedComp>(QStringLiteral("frmUnConfinedComp"));
    RegisterDataPage<frmTriaxialSand>(QStringLiteral("frmTriaxialSand"));
    RegisterDataPage<frmRockUniaxial>(QStringLiteral("frmRockUniaxial"));
    RegisterDataPage<frmRockTriaxial>(QStringLiteral("frmRockTriaxial"));
    RegisterDataPage<frmLoadPoint>(QStringLiteral("frmLoadPoint"));
    RegisterDataPage<frmJointShear>(QStringLiteral("frmJointShear"));
}

template <class P>
bool IsRealLabPage(const QString& name)
{
    return dynamic_cast<P*>(DataPageForm(name)) != nullptr;
}

// The laboratory page names that do not give their real page (each page is made, then all unloaded).
inline QStringList LabPagesNotReal()
{
    const std::pair<const char*, bool (*)(const QString&)> pages[] = {
        {"frmClassification", IsRealLabPage<frmClassification>}, {"frmCBR", IsRealLabPage<frmCBR>},
        {"frmConsolidation", IsRealLabPage<frmConsolidation>},   {"frmUnConfinedComp", IsRealLabPage<frmUnConfinedComp>},
        {"frmTriaxialSand", IsRealLabPage<frmTriaxialSand>},     {"frmRockUniaxial", IsRealLabPage<frmRockUniaxial>},
        {"frmRockTriaxial", IsRealLabPage<frmRockTriaxial>},     {"frmLoadPoint", IsRealLabPage<frmLoadPoint>},
        {"frmJointShear", IsRealLabPage<frmJointShear>}};
    QStringList notReal;
    for (const auto& [name, real] : pages)
        if (!real(QString::fromLatin1(name)))
            notReal << QString::fromLatin1(name);
    forms::UnloadAll();
    return notReal;
}
