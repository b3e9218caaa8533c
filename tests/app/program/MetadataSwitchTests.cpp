// The switch between the main window and the metadata editor in the whole program: the data page shown
// goes off the screen with the main window and comes back with it; and the editor of a new run shows
// the metadata file of the project opened, not the empty template, and saves it back as it was.

#include "tests/app/program/ProgramFixture.h"

#include "app/foundation/DataPages.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/frmWizard.h"
#include "app/metadata/identification/UctrlIDInfo.h"
#include "app/pagekit/ProjectTree.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using MetadataSwitch = ProgramFixture;

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

UctrlIDInfo& IdentificationSection()
{
    auto* section = dynamic_cast<UctrlIDInfo*>(forms::Instance<Mainmeta>().Section(kIDInfoTab).Control());
    EXPECT_NE(section, nullptr);
    return *section;
}

bool EditorShown()
{
    const Mainmeta* meta = forms::IfLoaded<Mainmeta>();
    return meta && meta->Visible();
}

TEST_F(MetadataSwitch, TheDataPageShownGoesWithTheMainWindowAndComesBackWithIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    ShowDataPage("frmSampleInfo", QString());
    QApplication::processEvents();
    forms::Form* page = LoadedDataPage("frmSampleInfo");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Visible());
    ASSERT_EQ(page->Caption(), "시료채취정보");

    struct Route {
        const char* name;
        std::function<void()> toEditor;
        std::function<void()> back;
    };
    const std::vector<Route> routes = {
        {"the main window's 입력", [] { Main().child(2).Action().trigger(); },
         [] { forms::Instance<Mainmeta>().child(1).Action().trigger(); }},
        {"the frame's 입력", [this] { frame->childItem(2)->trigger(); }, [this] { frame->childItem(1)->trigger(); }},
        {"the wizard start", [this] {
             (*ui)->AnswerMsgBox();  // "기본정보가 입력되었습니다. 상세정보를 입력해주세요."
             Main().Wizard.Action().trigger();
             forms::Instance<frmWizard>().Command1.Click.Raise();
             EXPECT_TRUE((*ui)->AllAnswered());
         },
         [] { forms::Instance<Mainmeta>().child(1).Action().trigger(); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        (*ui)->Clear();
        route.toEditor();
        QApplication::processEvents();
        ASSERT_TRUE(EditorShown());
        EXPECT_FALSE(Main().Visible());
        EXPECT_FALSE(page->Visible()) << "the data page stays above the editor";
        route.back();
        QApplication::processEvents();
        EXPECT_TRUE(Main().Visible());
        EXPECT_FALSE(EditorShown());
        EXPECT_TRUE(page->Visible()) << "the data page did not come back";
        EXPECT_EQ(LoadedDataPage("frmSampleInfo"), page);
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();

    // A page closed with the project does not come back.
    Main().child(2).Action().trigger();
    // The editor holds the wizard's input, which the close (called here without the command's own
    // question) asks about as the document follows the project: let go.
    (*ui)->AnswerMsgBox(forms::vbNo);
    Main().CloseProject();
    EXPECT_TRUE((*ui)->AllAnswered());
    forms::Instance<Mainmeta>().child(1).Action().trigger();
    EXPECT_TRUE(LoadedDataPage("frmSampleInfo") == nullptr || !LoadedDataPage("frmSampleInfo")->Visible());
}

// The project's metadata file made with the wizard and saved; the program ends and starts again, the
// project is opened and the editor shown through the main window's 입력: the title is there, and File,
// Save writes the same bytes back.
TEST_F(MetadataSwitch, ANewRunShowsTheProjectsMetadataAndSavesItBackUnchanged)
{
    OpenSite();
    const QString xmlPath = QFileInfo(site).path() + "/" + QFileInfo(site).completeBaseName() + ".xml";
    ASSERT_FALSE(QFile::exists(xmlPath));
    (*ui)->AnswerMsgBox();  // the wizard's "기본정보가 입력되었습니다."
    Main().Wizard.Action().trigger();
    forms::Instance<frmWizard>().Command1.Click.Raise();
    ASSERT_TRUE((*ui)->AllAnswered());
    const QString title = IdentificationSection().txtTitle.Text();
    ASSERT_FALSE(title.isEmpty());
    forms::Instance<Mainmeta>().FileSave.Action().trigger();
    const QByteArray saved = Bytes(xmlPath);
    ASSERT_GT(saved.size(), 200);

    // The end of the run: the editor goes with the program; the next run opens the project.
    forms::Instance<Mainmeta>().child(1).Action().trigger();
    Main().CloseProject();
    ASSERT_TRUE(forms::Unload(forms::Instance<Mainmeta>()));
    gMetaDoc.reset();
    (*ui)->Clear();
    OpenSite();
    Main().child(2).Action().trigger();
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(IdentificationSection().txtTitle.Text(), title);
    EXPECT_EQ(forms::Instance<Mainmeta>().Caption(), "메타데이터 입력 - " + xmlPath);
    forms::Instance<Mainmeta>().FileSave.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_EQ(Bytes(xmlPath), saved);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
}

}  // namespace
