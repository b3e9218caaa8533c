// Texts on their way from the user and the project database into the metadata file and back: a pasted
// control character or vertical tab, a control character from the database and a title of 40,000
// characters each give a file that xmllint reads and that reopens with the whole text; a box the focus
// merely passes through writes nothing, and a focus-loss writer that fails says so in a real modal box.

#include "WizardProjectFixture.h"

#include "app/metadata/Mainmeta.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/filesearch/UctrlSearch.h"
#include "app/metadata/frmWizard.h"
#include "app/metadata/identification/UctrlIDInfo.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.left(200).toStdString() << '"'; }

namespace {

// Waits for the next modal message box, keeps its text and closes it with its first button, as a user
// reading it would; polls from the event loop the box runs, so the code that shows it really blocks.
class MessageBoxCloser {
public:
    MessageBoxCloser() { Poll(); }
    QString Text() const { return text_; }
    bool Closed() const { return closed_; }

private:
    void Poll()
    {
        QTimer::singleShot(20, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (++tries_ < 500)
                    Poll();
                return;
            }
            text_ = box->text();
            closed_ = true;
            box->buttons().front()->click();
        });
    }
    QString text_;
    bool closed_ = false;
    int tries_ = 0;
};

class TextIntegrityTest : public WizardProjectFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(WizardProjectFixture::SetUp());
        xmlPath = project + "/P.xml";
    }

    void TearDown() override
    {
        if (realBoxes)
            forms::SetInteraction(std::move(realBoxes));
        WizardProjectFixture::TearDown();
    }

    void AddProject(const QString& name, const QString& goal)
    {
        gConn->Execute("insert into GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, PRO_GOAL) values ('P0142', ?, ?)", name, goal);
        gConn->Execute("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME) values ('P0142', 'P0142BH001', 'BH-1')");
        gHoleNums = QStringList{"P0142BH001"};
    }

    void RunWizard()
    {
        (*ui)->AnswerMsgBox(forms::vbOK);
        forms::Instance<frmWizard>().Command1.SetValue(true);
        ASSERT_EQ((*ui)->Messages(), std::vector<QString>({"기본정보가 입력되었습니다. 상세정보를 입력해주세요."}));
        (*ui)->Clear();
    }

    static Mainmeta& Editor() { return forms::Instance<Mainmeta>(); }
    static UctrlIDInfo& Section() { return *static_cast<UctrlIDInfo*>(Editor().Section(kIDInfoTab).Control()); }
    static xml::Element Record() { return gMetaDoc->DocumentElement().GetElementsByTagName("식별정보").at(0); }
    static QString Title() { return FirstTextBelow(FirstBelow(Record(), "참고자료"), "제목"); }

    // The editor on screen and active, the identification record's first tab shown: focus then moves
    // as for a user.
    static void ShowEditor()
    {
        Mainmeta& editor = Editor();
        editor.Show();
        QApplication::setActiveWindow(&editor);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        Section().SSTabIdInfo.SetTab(0);
    }

    // File, Save with no message expected: the document validates.
    void Save()
    {
        Editor().FileSave.Action().trigger();
        EXPECT_EQ((*ui)->Messages(), std::vector<QString>());
        (*ui)->Clear();
    }

    static void Lint(const QString& path)
    {
        const QString xmllint = QStandardPaths::findExecutable("xmllint");
        ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
        QProcess lint;
        lint.start(xmllint, {"--noout", "--nonet", path});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    }

    // The file opened again, as File, Open opens it.
    void Reopen()
    {
        (*ui)->AnswerOpen(xmlPath);
        Editor().FileOpen.Action().trigger();
        ASSERT_EQ((*ui)->Messages(), std::vector<QString>());
        (*ui)->Clear();
    }

    static void Paste(forms::TextBox& box, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        box.SetFocus();
        box.selectAll();
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    }

    QString xmlPath;
    std::unique_ptr<forms::Interaction> realBoxes;
};

TEST_F(TextIntegrityTest, AControlCharacterFromTheDatabaseIsDroppedAndTheFileReadsBack)
{
    const QChar one(0x01);
    AddProject("시험" + QString(one) + "단지", "목적\v둘째" + QString(QChar(0x1b)));
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    EXPECT_EQ(Title(), "시험단지[BH-1]");
    EXPECT_EQ(FirstTextBelow(Record(), "요약설명"), "목적\r\n둘째");
    EXPECT_EQ(FirstTextBelow(gMetaDoc->DocumentElement(), "메타데이터적용계층대상명"), "시험단지");
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(Lint(xmlPath));

    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_EQ(Title(), "시험단지[BH-1]");
    EXPECT_EQ(FirstTextBelow(Record(), "요약설명"), "목적\r\n둘째");
    EXPECT_EQ(FirstTextBelow(gMetaDoc->DocumentElement(), "메타데이터적용계층대상명"), "시험단지");
    EXPECT_EQ(Section().txtTitle.Text(), "시험단지[BH-1]");
}

// A box of the editor keeps only what the file can hold: a pasted NUL, another control character, a lone
// surrogate or U+FFFE is gone from the box at once, a vertical tab or form feed is a line break in it;
// the document holds what the box shows, and so does the file opened again.
TEST_F(TextIntegrityTest, APastedCharacterTheFileCannotHoldIsNotKeptByTheBox)
{
    AddProject("시험단지", "목적");
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    UctrlIDInfo& section = Section();
    const QChar nul(0), escape(0x1b), one(0x01);
    auto party = [](const char* leaf) { return FirstTextBelow(FirstBelow(Record(), "참고자료책임담당자"), leaf); };
    struct Case {
        const char* what;
        forms::TextBox* box;
        std::function<QString()> stored;
        QString pasted;
        QString kept;
    };
    const Case cases[] = {
        {"the title", &section.txtTitle, [] { return Title(); }, "첫 줄\v둘째 줄\f셋째" + QString(one),
         "첫 줄\r\n둘째 줄\r\n셋째"},
        {"the abstract", &section.txtAbstract, [] { return FirstTextBelow(Record(), "요약설명"); },
         QString(nul) + "0.5", "0.5"},
        {"an organisation", &section.CTTRT.txtOrgName, [&party] { return party("책임기관명"); },
         "한국" + QString(escape) + QString(QChar(0xD800)) + " 지반" + QString(nul), "한국 지반"},
        {"a city, in its address group", &section.CTTRT.txtCity, [&party] { return party("도시"); },
         "세종" + QString(QChar(0xFFFE)) + "시" + QString(nul) + QString(nul), "세종시"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paste(*c.box, c.pasted);
        EXPECT_EQ(c.box->Text(), c.kept);
        section.txtPos.SetFocus();  // leaving the box writes it
        EXPECT_EQ(c.stored(), c.kept);
    }
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(Lint(xmlPath));
    ASSERT_NO_FATAL_FAILURE(Reopen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.stored(), c.kept);
        EXPECT_EQ(c.box->Text(), c.kept);
    }
}

TEST_F(TextIntegrityTest, ATitleOf40000CharactersIsKeptWholeThroughFocusSaveAndReopen)
{
    AddProject("시험단지", "목적");
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    UctrlIDInfo& section = Section();
    QString title;
    for (int i = 0; title.size() < 40000; ++i)
        title += QStringLiteral("지반조사 보고서 %1. ").arg(i);
    title.truncate(40000);
    Paste(section.txtTitle, title);
    EXPECT_EQ(section.txtTitle.Text().size(), 40000);
    section.txtAbstract.SetFocus();
    EXPECT_EQ(Title(), title);
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(Lint(xmlPath));

    ASSERT_NO_FATAL_FAILURE(Reopen());
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    EXPECT_EQ(section.txtTitle.Text(), title);
    // The focus passing through the box (Tab) writes nothing.
    const QString before = gMetaDoc->Xml();
    section.txtTitle.SetFocus();
    QTest::keyClick(&section.txtTitle, Qt::Key_Tab);
    EXPECT_FALSE(section.txtTitle.hasFocus());
    EXPECT_EQ(gMetaDoc->Xml(), before);
    // A character typed at its end is written with the whole text before it.
    section.txtTitle.SetFocus();
    section.txtTitle.end(false);
    QTest::keyClicks(&section.txtTitle, "!");
    section.txtAbstract.SetFocus();
    EXPECT_EQ(Title(), title + "!");
    ASSERT_NO_FATAL_FAILURE(Save());
    ASSERT_NO_FATAL_FAILURE(Lint(xmlPath));
    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_EQ(Title().size(), 40001);
    EXPECT_EQ(Title(), title + "!");
}

// Leaving a box writes only what changed: a box shown from the document, left untouched, writes nothing
// (an empty one creates no element); a changed one writes once; the wizard's own writers always write.
TEST_F(TextIntegrityTest, LeavingABoxWritesOnlyWhatChanged)
{
    AddProject("시험단지", "목적");
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    UctrlIDInfo& section = Section();
    UctrlSearch& search = *static_cast<UctrlSearch*>(section.SearchPanel());
    const QString before = gMetaDoc->Xml();
    struct Case {
        const char* what;
        forms::TextBox* box;
        int tab;  // the record's tab it is on; -1 for the file-search panel on a tab the user cannot open
    };
    const Case cases[] = {
        {"an empty person's name", &section.CTTRT.txtPstName, 0},
        {"the abstract", &section.txtAbstract, 0},
        {"an empty city of the point of contact", &section.IIRT.txtCity, 1},
        {"the file path", &search.txtFilePath, -1},
        {"a test flag", &search.txtDSF, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tab >= 0) {
            section.SSTabIdInfo.SetTab(c.tab);
            c.box->SetFocus();
            ASSERT_TRUE(c.box->hasFocus());
            section.txtPos.SetFocus();
        } else {
            c.box->LostFocus.Raise();
        }
        EXPECT_EQ(gMetaDoc->Xml(), before);
    }
    // A search box whose text changed is written when it is left.
    search.txtFilePath.SetText("BH-1.zip");
    search.txtFilePath.LostFocus.Raise();
    EXPECT_EQ(FirstTextBelow(FirstBelow(Record(), "자료구조형태"), "파일경로"), "BH-1.zip");
    EXPECT_FALSE(search.txtFilePath.DataChanged());
    // Typed, then left: written.
    section.SSTabIdInfo.SetTab(0);
    section.CTTRT.txtPstName.SetFocus();
    QTest::keyClicks(&section.CTTRT.txtPstName, "Lead");
    section.txtPos.SetFocus();
    EXPECT_EQ(FirstTextBelow(FirstBelow(Record(), "참고자료책임담당자"), "책임자직위명"), "Lead");
}

// The focus-loss writer can fail in the middle of the focus change: the real modal box tells the user,
// the document keeps what it had, and the box stays marked as changed so that leaving it again tries
// again.
TEST_F(TextIntegrityTest, AFailingFocusLossWriterSaysWhyInARealModalBox)
{
    AddProject("시험단지", "목적");
    ASSERT_NO_FATAL_FAILURE(RunWizard());
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    UctrlIDInfo& section = Section();
    section.txtTitle.SetFocus();
    section.txtTitle.end(false);  // the focus selected the whole title
    QTest::keyClicks(&section.txtTitle, "X");
    // A document without a document element: the writer's walk to the record fails.
    std::unique_ptr<xml::Document> kept = std::move(gMetaDoc);
    gMetaDoc = NewMetaDocument();
    realBoxes = forms::SetInteraction(nullptr);
    MessageBoxCloser closer;
    section.txtAbstract.SetFocus();
    EXPECT_TRUE(closer.Closed());
    EXPECT_TRUE(closer.Text().startsWith("메타데이터 입력 화면에서 오류가 발생했습니다.")) << closer.Text().toStdString();
    EXPECT_TRUE(gMetaDoc->DocumentElement().IsNull());
    EXPECT_TRUE(section.txtTitle.DataChanged());
    forms::SetInteraction(std::move(realBoxes));

    // With the document back, leaving the box again writes it (the window active again after the box).
    gMetaDoc = std::move(kept);
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    section.txtTitle.SetFocus();
    section.txtAbstract.SetFocus();
    EXPECT_EQ(Title(), "시험단지[BH-1]X");
    EXPECT_FALSE(section.txtTitle.DataChanged());
}

}  // namespace
