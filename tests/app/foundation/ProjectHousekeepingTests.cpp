#include "tests/app/foundation/HousekeepingProject.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedInteraction.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "platform/forms/Forms.h"

namespace {

// Small pages under the names of the real ones; each counts its loads.
template <int N>
class FakePage : public forms::Form {
public:
    // The number makes each page a type of its own, so forms::Instance and forms::IfLoaded keep a
    // separate instance for each.
    FakePage() : Form(QStringLiteral("page%1").arg(N)) {}
};

class HousekeepingTest : public HousekeepingProject {
protected:
    // Page registrations and loaded forms outlive a single test, so they are cleared here. The
    // forms are unloaded before the base class closes gConn.
    void TearDown() override
    {
        for (const QString& name : DataPageNames())
            UnregisterDataPage(name);
        forms::UnloadAll();
        HousekeepingProject::TearDown();
    }
};

// Only the last extension of the file name is cut: "Bridge.v2.mdb" gives the folder "Bridge.v2",
// and the dot in the directory "a.b" is left alone. A name without an extension gets ".mdb" for
// its database.
TEST(ProjectFolderLayout, NewProjectPathsCutOnlyTheFileNamesExtension)
{
    struct Case {
        QString chosen, folder, database;
    };
    const std::vector<Case> cases{
        {"/w/Survey/Bridge.mdb", "/w/Survey/Bridge", "Bridge.mdb"},
        {"/w/a.b/Bridge.mdb", "/w/a.b/Bridge", "Bridge.mdb"},
        {"/w/a.b/Bridge", "/w/a.b/Bridge", "Bridge.mdb"},
        {"/w/x/Bridge.v2.mdb", "/w/x/Bridge.v2", "Bridge.v2.mdb"},
        {"/w/x/pelvorn.mdb", "/w/x/pelvorn", "pelvorn.mdb"},
    };
    for (const Case& c : cases) {
        const auto project = ProjectFolder::ForNewProject(c.chosen);
        ASSERT_TRUE(project) << c.chosen.toStdString();
        EXPECT_EQ(project->folder, c.folder);
        EXPECT_EQ(project->databaseName, c.database);
        EXPECT_EQ(project->Database(), c.folder + "/" + c.database);
        EXPECT_EQ(project->Images(), c.folder + "/Image");
        EXPECT_EQ(project->Dtd(), c.folder + "/Sample.dtd");
    }
    // Without a base name there is no folder to make, so a path ending in a slash, a bare ".mdb"
    // and an empty text give no project.
    EXPECT_FALSE(ProjectFolder::ForNewProject("/w/x/"));
    EXPECT_FALSE(ProjectFolder::ForNewProject("/w/x/.mdb"));
    EXPECT_FALSE(ProjectFolder::ForNewProject(""));
}

TEST_F(HousekeepingTest, UnloadDataFormsClearsTheSessionAndUnloadsTheProjectPages)
{
    RegisterDataPage<FakePage<0>>("frmProject");
    // Registered but never shown, to prove that unloading does not first create a page.
    RegisterDataPage<FakePage<1>>("frmMeterial");
    RegisterDataPage<FakePage<2>>("frmCBR");  // a laboratory test page keeps its instance
    forms::Instance<FakePage<0>>().Show();
    forms::Instance<FakePage<2>>().Show();
    gProjectName = "p";
    SetCurrentHole("P0142CB001", "A-1");
    gSampleCode = "P0142CB001SS01";
    gHoleNums = {"P0142CB001", "P0142CB002"};
    gSampleCodes = {"P0142CB001SS01"};
    UnloadDataForms();
    EXPECT_EQ(gProjectName, "");
    EXPECT_EQ(gHoleCode, "");
    EXPECT_EQ(gSampleCode, "");
    EXPECT_TRUE(gHoleNums.isEmpty());
    EXPECT_TRUE(gSampleCodes.isEmpty());
    EXPECT_EQ(gHoleName, "");  // the current borehole goes whole, its name with its code
    // The database path is not part of what is cleared; the project file stays known.
    EXPECT_EQ(gDBPath, projectFolder + "/Site.mdb");
    // IfLoaded looks without creating. Instance would load the page and so spoil the check.
    EXPECT_EQ(forms::IfLoaded<FakePage<0>>(), nullptr);
    EXPECT_EQ(forms::IfLoaded<FakePage<1>>(), nullptr);  // never loaded: not loaded by the unload
    ASSERT_NE(forms::IfLoaded<FakePage<2>>(), nullptr);
    EXPECT_FALSE(forms::IfLoaded<FakePage<2>>()->Visible());  // but not on screen for a project that is gone
    EXPECT_NO_THROW(UnloadDataForms());  // with nothing to do
}

TEST_F(HousekeepingTest, HideDataFormsHidesTheLoadedPagesOnly)
{
    RegisterDataPage<FakePage<0>>("frmHole");
    RegisterDataPage<FakePage<1>>("frmLoadPoint");
    RegisterDataPage<FakePage<2>>("frmTopo");
    forms::Instance<FakePage<0>>().Show();
    forms::Instance<FakePage<1>>().Show();
    HideDataForms();
    EXPECT_FALSE(forms::Instance<FakePage<0>>().Visible());
    EXPECT_FALSE(forms::Instance<FakePage<1>>().Visible());
    EXPECT_EQ(forms::IfLoaded<FakePage<2>>(), nullptr);
    // The list of names does not depend on registration: just three pages are registered here.
    EXPECT_EQ(DataPageNames().size(), 17);
    EXPECT_EQ(DataPageForm("frmNothing"), nullptr);
    // The order matters: LoadedDataPage only looks, so it must come before DataPageForm, which
    // creates the page. An unknown name gives null from DataPageForm.
    EXPECT_EQ(LoadedDataPage("frmTopo"), nullptr);
    EXPECT_NE(DataPageForm("frmTopo"), nullptr);  // created on first use
    EXPECT_NE(LoadedDataPage("frmTopo"), nullptr);
}

TEST_F(HousekeepingTest, CreateProjectCopiesTemplateAndDtd)
{
    auto ui = ScriptedInteraction::Install();
    // CreateProject takes its template and DTD from the program folder, which the fixture has
    // pointed into the temporary folder, so both must be put there first.
    ASSERT_NO_FATAL_FAILURE(CopyTemplate(savedProgramDir, programDir + "/Pelvorn.mdb"));
    QFile dtd(programDir + "/Sample.dtd");
    ASSERT_TRUE(dtd.open(QIODevice::WriteOnly));
    dtd.write("<!ELEMENT x ANY>");
    dtd.close();
    const QString folder = dir.filePath("work/New");
    QDir().mkpath(folder);
    EXPECT_TRUE(CreateProject(folder + "/New.mdb"));
    EXPECT_TRUE(QFile::exists(folder + "/New.mdb"));
    EXPECT_TRUE(QFile::exists(folder + "/Sample.dtd"));
    EXPECT_TRUE(QFileInfo(folder + "/New.mdb").isWritable());
    EXPECT_TRUE(ui->Transcript().empty());
    // A folder that does not exist: shown, logged, false.
    gLogModuleErrors = true;
    ui->AnswerMsgBox();
    // CreateProject does not make the parent folder itself, which is why the successful call above
    // had its folder made beforehand.
    EXPECT_FALSE(CreateProject(dir.filePath("work/Missing/Missing.mdb")));
    EXPECT_TRUE(ui->Transcript().back().text.startsWith("프로젝트를 만들 수 없습니다."));
    EXPECT_TRUE(QFile::exists(ErrLogPath(kModuleLogFile)));
}

TEST_F(HousekeepingTest, AFileNewOntoASmallFullFileSystemLeavesNoFile)
{
    auto ui = ScriptedInteraction::Install();
    ASSERT_NO_FATAL_FAILURE(CopyTemplate(savedProgramDir, programDir + "/Pelvorn.mdb"));
    const qint64 templateSize = QFileInfo(programDir + "/Pelvorn.mdb").size();
    struct Case {
        const char* what;
        qint64 space;    // how large a file may grow
        qint64 dtdSize;  // of the program's Sample.dtd
        bool existing;   // a project is there already, and is to be overwritten
    };
    // The limit holds for each file by itself, so the DTD must be larger than the template to fail
    // alone. With a template of 100000 bytes, the second case allows 104096: the template is
    // copied whole, the DTD of 108192 stops short, and the finished New.mdb has to be removed
    // again.
    const Case cases[] = {
        {"the template does not fit", templateSize / 2, 16, false},
        {"the DTD does not fit after the template", templateSize + 4096, templateSize + 8192, false},
        {"an existing project is kept", templateSize / 2, 16, true},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile dtd(programDir + "/Sample.dtd");
        ASSERT_TRUE(dtd.open(QIODevice::WriteOnly));
        dtd.write(QByteArray(c.dtdSize, ' '));
        dtd.close();
        const QString folder = dir.filePath(QStringLiteral("work/New%1").arg(i++));
        ASSERT_TRUE(QDir().mkpath(folder));
        QStringList expected;
        if (c.existing) {
            // Written in name order, as the listing below is sorted, so that the two lists can be
            // compared directly.
            for (const auto& [name, content] : {std::pair{"New.mdb", "existing project"}, {"Sample.dtd", "existing dtd"}}) {
                QFile f(folder + "/" + name);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(content);
                expected << QString(name) + "=" + content;
            }
            ui->AnswerMsgBox(forms::vbOK);  // overwrite it
        }
        // Answers are used in the order queued: in the overwrite case this one follows the OK to
        // the question and goes to the failure message.
        ui->AnswerMsgBox();
        // Starts as true so that only a real false from CreateProject passes. The inner block ends
        // the limit before the results are read and reported.
        bool created = true;
        {
            FileSizeLimit limit(static_cast<rlim_t>(c.space));
            ASSERT_TRUE(limit.Active());
            created = CreateProject(folder + "/New.mdb");
        }
        EXPECT_FALSE(created);
        ASSERT_FALSE(ui->Messages().empty());
        EXPECT_TRUE(ui->Messages().back().startsWith("프로젝트를 만들 수 없습니다.")) << ui->Messages().back().toStdString();
        QStringList files;  // no copy, whole or partial, under any name
        for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            files << ListedFile(fi);
        EXPECT_EQ(files, expected);
        // The next case must not find this case's message as its last one.
        ui->Clear();
    }
}

TEST_F(HousekeepingTest, CenterFormPlacesTheWindowAroundTheScreensCentre)
{
    FakePage<5>& page = forms::Instance<FakePage<5>>();
    page.Move(0, 0, 3000, 1500);
    const int w = page.Width(), h = page.Height();
    CenterForm(page, 0, 0);
    // Integer arithmetic, left to right: half the free width is rounded down to a multiple of 15,
    // so 6187 becomes 412 * 15 = 6180.
    EXPECT_EQ(page.Left(), (forms::Screen::Width() - w) / 2 / 15 * 15);
    const int top = page.Top();
    CenterForm(page, 0, -100);
    // A shift of 100 is no multiple of 15, so rounding to that step can move the result by less
    // than one step.
    EXPECT_NEAR(page.Top(), top - 100, 15);
    EXPECT_EQ(page.Width(), w);
    EXPECT_EQ(page.Height(), h);
}

TEST_F(HousekeepingTest, ComboHelpers)
{
    FakePage<6>& page = forms::Instance<FakePage<6>>();
    forms::ComboBox combo(page, "cmbCode");
    combo.AddItem("earlier");
    // "where 0" gives a recordset without rows. Filling from it leaves the combo's earlier item in
    // place.
    db::Recordset none = gConn->Execute("select 1, 'a' where 0");
    FillComboFromRecordset(combo, none, true);
    EXPECT_EQ(combo.ListCount(), 1);

    db::Recordset rows = gConn->Execute("select 7, '일곱' union all select 9, '아홉' union all select 3, '셋'");
    FillComboFromRecordset(combo, rows, true);
    // Three items and not four: rows replace what was there before. The second column becomes the
    // text and the first the item data.
    ASSERT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.List(1), "아홉");
    EXPECT_EQ(combo.ItemData(1), 9);
    EXPECT_TRUE(rows.EOF_());
    EXPECT_EQ(FindComboItemData(combo, 3), 2);
    EXPECT_EQ(FindComboItemData(combo, 7), 0);
    // A value that is not found gives 0, the same as a match on the first item, so the result
    // alone cannot tell the two apart.
    EXPECT_EQ(FindComboItemData(combo, 42), 0);

    db::Recordset more = gConn->Execute("select 5, 'x'");
    FillComboFromRecordset(combo, more, false);
    EXPECT_EQ(combo.ListCount(), 1);
    // With false the first column is not stored: the row holds 5, yet the item data stays 0.
    EXPECT_EQ(combo.ItemData(0), 0);
}

TEST(MinMaxInt, LargerAndSmaller)
{
    EXPECT_EQ(MaxInt(3, 3), 3);
    EXPECT_EQ(MinInt(3, 3), 3);
    EXPECT_EQ(MinInt(-5, 3), -5);
    EXPECT_EQ(MaxInt(-5, 3), 3);
}

}  // namespace
