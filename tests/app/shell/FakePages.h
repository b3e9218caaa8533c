#pragma once

#include "app/foundation/DataPages.h"
#include "app/pagekit/PageOrder.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/Form.h"

#include <QHash>
#include <QStringList>
#include <stdexcept>
#include <utility>

// Small stand-ins for the seventeen data pages: each records its protocol calls in one journal
// ("frmCBR.InitArray", "frmCBR.Setting", ...), answers its check and save as told, and the pages
// of a hole start their load with EnableHole as the real ones do.
class FakePageBase : public forms::Form, public DataPage {
public:
    explicit FakePageBase(const QString& name) : Form(name) {}

    static QStringList& Journal()
    {
        static QStringList journal;
        return journal;
    }
    // Answers of Check and Save by page name (true when not given).
    static QHash<QString, bool>& Checks()
    {
        static QHash<QString, bool> answers;
        return answers;
    }
    static QHash<QString, bool>& Saves()
    {
        static QHash<QString, bool> answers;
        return answers;
    }

    void InitArray() override { Journal() << Name() + ".InitArray"; }
    void Setting() override
    {
        Journal() << Name() + ".Setting";
        if (Name() != "frmProject" && Name() != "frmTopo")
            EnableHole(LoadPageHole());
    }
    bool HasPublicSave() const override { return Name() != "frmSelectClass" && Name() != "frmSampleInfo"; }
    bool Check() override
    {
        Journal() << Name() + ".Check";
        return Checks().value(Name(), true);
    }
    // Pages whose Save fails with an error instead of answering.
    static QStringList& SaveErrors()
    {
        static QStringList pages;
        return pages;
    }
    bool Save() override
    {
        Journal() << Name() + ".Save";
        if (SaveErrors().contains(Name()))
            throw std::runtime_error("disk I/O error");
        return Saves().value(Name(), true);
    }
};

template <int N>
class FakePage : public FakePageBase {
public:
    FakePage() : FakePageBase(DataPageNames().at(N)) {}
};

// Registers a fake page under every one of the seventeen names for the life of the object.
class FakePages {
public:
    FakePages() { Register(std::make_integer_sequence<int, 17>()); }
    ~FakePages()
    {
        for (const QString& name : DataPageNames())
            UnregisterDataPage(name);
        FakePageBase::Journal().clear();
        FakePageBase::Checks().clear();
        FakePageBase::Saves().clear();
        FakePageBase::SaveErrors().clear();
    }

    // The page of that name (created on first use).
    static forms::Form& Page(const QString& name) { return *DataPageForm(name); }
    static bool Shown(const QString& name)
    {
        forms::Form* page = LoadedDataPage(name);
        return page && page->Visible();
    }
    // Opens the page as a move or the tree does: its Setting (taking the current hole), then Show.
    static forms::Form& Open(const QString& name)
    {
        forms::Form& page = Page(name);
        dynamic_cast<DataPage&>(page).Setting();
        page.Show();
        return page;
    }
    // The borehole the page loaded.
    static QString HoleOf(const QString& name) { return PageHoleOf(Page(name)); }
    // The names of the visible pages.
    static QStringList Visible()
    {
        QStringList shown;
        for (const QString& name : DataPageNames())
            if (Shown(name))
                shown << name;
        return shown;
    }

private:
    template <int... N>
    static void Register(std::integer_sequence<int, N...>)
    {
        (RegisterDataPage<FakePage<N>>(DataPageNames().at(N)), ...);
    }
};
