#pragma once

#include "tests/app/entry/EntryFixture.h"
#include "tests/app/entry/FakeLabPage.h"

#include "app/foundation/modGlobal.h"

#include <QDir>
#include <QFile>
#include <QImage>

// What the soil and rock page tests share: a project of two BH holes, BH001 (current, "BH-1", with a
// header) and BH002 (no header yet), each with a test selection of nothing, and a folder for picked
// pictures outside the project.
// Each fixture registers its own stand-ins after this SetUp; TearDown puts the real pages back.
class LabProject : public EntryProject {
protected:
    void SetUp() override
    {
        EntryProject::SetUp();
        StoredProject({0, 0, 0, 0, 2});
        LoadProjectTree("None");
        gProjectName = "Site";
        Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME) values ('P0142', 'P0142BH001', 'BH-1')");
        SetCurrentHole("P0142BH001", "BH-1");
        gSampleCode.clear();
        for (const char* hole : {"P0142BH001", "P0142BH002"})
            Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE, SAND_CLASSIFICATION, SAND_CBR, SAND_CONSOLIDATION, "
                 "SAND_UNCONFINEDCOMP, SAND_TRIAXIAL, ROCK_UNIXIAL, ROCK_TRIAXIAL, ROCK_LOADPOINT, ROCK_JOINTSHEAR) "
                 "values (?, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
                 {hole});
        FakeLabPage::Journal().clear();
        pickFolder = dir.filePath("picked");
        ASSERT_TRUE(QDir().mkpath(pickFolder));
    }

    void TearDown() override
    {
        EntryProject::TearDown();
        RegisterRealLabPages();
        FakeLabPage::Journal().clear();
        gSampleCode.clear();
    }

    static void Select(const QStringList& flags, const QString& hole = "P0142BH001")
    {
        for (const QString& flag : flags)
            Exec("update GEO_SELECTCLASS_INFO set " + flag + " = 1 where HOLE_CODE = ?", {hole});
    }

public:
    // Opens a page as the page order does.
    template <class P>
    static P& Open()
    {
        P& page = forms::Instance<P>();
        page.InitArray();
        page.Setting();
        page.Show();
        return page;
    }

protected:
    // The column headers (row 0) of a page's grid.
    template <class P>
    static QStringList Headers(P& page)
    {
        QStringList headers;
        for (long c = 1; c <= page.fpSpread.MaxCols(); ++c)
            headers << GetCellText(page.fpSpread, c, 0);
        return headers;
    }

    // A small JPEG picture file outside the project, `shade` telling pictures apart.
    QString PickedPicture(const QString& name, int shade)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(shade, 100, 200));
        const QString path = pickFolder + "/" + name;
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }

    static QByteArray Content(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The one message box shown so far, with its title.
    void ExpectMessage(const QString& text, const QString& title = "정보")
    {
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_EQ((*ui)->Transcript()[0].text, text);
        EXPECT_EQ((*ui)->Transcript()[0].title, title);
    }

    QString pickFolder;
};
