#pragma once

#include "app/foundation/DataPages.h"
#include "platform/forms/Form.h"

#include <QStringList>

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
