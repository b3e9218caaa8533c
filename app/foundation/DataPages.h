#pragma once

// The registry of the data pages. Every data page is one window with a single instance, created and
// loaded on first use (forms::Instance). A page joins the registry once, from its own source file:
//
//     // frmHole.cpp
//     static const DataPageRegistration<frmHole> registration(QStringLiteral("frmHole"));
//
// after which the housekeeping (HideDataForms, UnloadDataForms), the tree dispatch and the page order
// reach it by its name. A page that is not registered (not built yet) is simply passed over.

#include "platform/forms/Form.h"

#include <QString>
#include <QStringList>
#include <functional>

// The seventeen data pages in the order HideDataForms treats them.
const QStringList& DataPageNames();
// The eight pages that UnloadDataForms unloads, in its order; the nine laboratory test pages keep
// their instances.
const QStringList& UnloadedDataPageNames();

// Registers a page class under its name (replacing an earlier registration of that name).
void RegisterDataPage(const QString& name, std::function<forms::Form&()> instance,
                      std::function<forms::Form*()> ifLoaded);
void UnregisterDataPage(const QString& name);
bool IsDataPageRegistered(const QString& name);

template <class T>
void RegisterDataPage(const QString& name)
{
    RegisterDataPage(
        name, []() -> forms::Form& { return forms::Instance<T>(); },
        []() -> forms::Form* { return forms::IfLoaded<T>(); });
}

template <class T>
struct DataPageRegistration {
    explicit DataPageRegistration(const QString& name) { RegisterDataPage<T>(name); }
};

// The page of that name, created and loaded on first use; nullptr when no page of that name is
// registered.
forms::Form* DataPageForm(const QString& name);
// The page of that name when it is loaded; nullptr otherwise (does not create it).
forms::Form* LoadedDataPage(const QString& name);

// What the borehole page offers the map: the main window's GetInsertPos handler sets its public
// MidCurPosX and MidCurPosY and then calls CoordinateChange of the page registered as "frmHole" when
// that page implements this interface, and brings the page to the top.
class MapPositionPage {
public:
    virtual ~MapPositionPage() = default;
    virtual void CoordinateChange() = 0;
};
