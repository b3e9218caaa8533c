// The wizard start on a project W/P with the program's own sections: the new document, saved, is valid
// against its DTD and holds the presets of the object-information and reference-system sections.

#include "WizardProjectFixture.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/frmWizard.h"
#include "app/metadata/modControlMeta.h"
#include "app/shell/MainMDI.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

class WizardDocumentTest : public WizardProjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WizardProjectFixture::SetUp());
        gConn->Execute("insert into GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME) values (?, ?)", "P0142", "시험 '현장'");
        gHoleNums = QStringList{"P0142BH001", "P0142BH002"};
    }

    // The value attribute (or, with "#text", the text) of the first element of that name.
    static QString First(const QString& name, bool text = false)
    {
        const std::vector<xml::Element> found = gMetaDoc->DocumentElement().GetElementsByTagName(name);
        if (found.empty())
            return "<none>";
        return text ? found.front().Text() : found.front().GetAttribute("value");
    }

};

TEST_F(WizardDocumentTest, TheWizardsDocumentIsSavedValidWithItsPresets)
{
    (*ui)->AnswerMsgBox(forms::vbOK);
    forms::Instance<frmWizard>().Command1.SetValue(true);
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"기본정보가 입력되었습니다. 상세정보를 입력해주세요."}));
    Mainmeta& editor = forms::Instance<Mainmeta>();
    editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(3));
    EXPECT_EQ((*ui)->Messages().size(), 1u);  // the copy validated: no save message

    QProcess lint;
    lint.setWorkingDirectory(project);
    lint.start("xmllint", {"--valid", "--noout", "P.xml"});
    ASSERT_TRUE(lint.waitForFinished(20000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    EXPECT_EQ(First("언어코드"), "kor");
    EXPECT_EQ(First("문자셋코드"), "023");
    EXPECT_EQ(First("범위코드"), "005");
    EXPECT_EQ(First("역할코드"), "002");
    EXPECT_EQ(First("국가코드"), "KR");
    EXPECT_EQ(First("타원체코드"), "1000");
    EXPECT_EQ(First("좌표계코드"), "2");
    EXPECT_EQ(First("원점", true), gCodeLists.ByNumber(kTmBasicPtCodes)->Item(2).KEY);
    EXPECT_EQ(First("메타데이터표준명", true), "지반정보 유통용 자료이력서 표준");
    EXPECT_EQ(First("메타데이터표준버전", true), "제1판");
    EXPECT_EQ(First("메타데이터생성일자", true), QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(First("메타데이터파일식별자", true), "P0142");
    EXPECT_EQ(First("메타데이터적용계층대상명", true), "시험 '현장'");
    EXPECT_EQ(First("포맷버전", true), ".");
    EXPECT_EQ(First("온라인기능코드"), "001");
    EXPECT_EQ(First("음성", true), "02-2110-8500");

    // No to the overwrite question reopens the saved file.
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbNo);
    gMetaDoc->DocumentElement().GetElementsByTagName("메타데이터표준버전").front().SetText("바뀜");
    forms::Instance<frmWizard>().Command1.SetValue(true);
    EXPECT_EQ(First("메타데이터표준버전", true), "제1판");
    EXPECT_EQ(editor.Section(0).Control()->findChild<QLineEdit*>("txtMtdtStdVer")->text(), "제1판");
}

// Save and archive (toolbar button 4, answered Yes) leaves the saved document shown: File, Save then
// writes it again instead of an empty template over the project's metadata file. The question and the
// report of the archive are answered as scripted, and as the real boxes a user answers.
TEST_F(WizardDocumentTest, AfterTheArchiveTheSavedDocumentStaysAndIsSavedAgain)
{
    const QStringList archiveBoxes{"파일 압축을 위하여 DB와의 연결을 종료합니다. 계속하시겠습니까?",
                                   "압축이 완료되었습니다. 지반정보를 웹으로 등록 하세요!"};
    for (const bool realBoxes : {false, true}) {
        SCOPED_TRACE(realBoxes ? "the real boxes" : "scripted answers");
        if (realBoxes) {   // the project made anew
            TearDown();
            ASSERT_TRUE(QDir(dir.filePath("W")).removeRecursively());
            SetUp();
        }
        (*ui)->AnswerMsgBox(forms::vbOK);
        forms::Instance<frmWizard>().Command1.SetValue(true);
        Mainmeta& editor = forms::Instance<Mainmeta>();
        gMetaDoc->DocumentElement().GetElementsByTagName("메타데이터표준버전").front().SetText("제2판");
        std::optional<RealMessageBoxes> boxes;
        if (realBoxes)
            boxes.emplace(RealMessageBoxes::Answer::ClickYes);  // Yes to the question; the report has OK alone
        else
            (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
        editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(4));
        const auto asked = [&] {
            QStringList texts = boxes ? boxes->Texts() : QStringList();
            const std::vector<QString> scripted = (*ui)->Messages();
            for (std::size_t i = 1; i < scripted.size(); ++i)
                texts << scripted[i];
            return texts;
        };
        ASSERT_EQ((*ui)->Messages().front(), "기본정보가 입력되었습니다. 상세정보를 입력해주세요.");
        ASSERT_EQ(asked(), archiveBoxes);
        QFile saved(project + "/P.xml");
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray archived = saved.readAll();
        saved.close();
        ASSERT_TRUE(QFile::exists(dir.filePath("W/P.zip")));

        EXPECT_EQ(First("메타데이터파일식별자", true), "P0142");
        EXPECT_EQ(First("메타데이터표준버전", true), "제2판");
        EXPECT_EQ(editor.MetaFilePath(), project + "/P.xml");
        editor.FileSave.Action().trigger();
        EXPECT_TRUE((*ui)->AllAnswered());
        EXPECT_EQ(asked(), archiveBoxes) << "File, Save asked nothing";
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), archived);
        EXPECT_TRUE(archived.contains("P0142")) << archived.left(400).toStdString();
        // The project is connected again for the entry windows.
        ASSERT_TRUE(IsDBConnected());
        EXPECT_EQ(gConn->FilePath(), project + "/P.mdb");
        EXPECT_FALSE(gConn->ReadOnly());
    }
}

}  // namespace
