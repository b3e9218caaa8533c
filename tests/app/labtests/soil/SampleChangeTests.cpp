// A soil test page keeps the samples of its borehole as they were at its load. When the sample page's
// save deletes one of them, or gives it another number (a 삭제 above it), the page never writes results
// under a code no sample has any more: what the user typed there is asked about before the samples
// change (저장 writes it under the code it was typed for, and it goes or moves with its sample; 저장 안 함
// lets it go), and the page shows the samples as they are stored once the save is done. Whatever the
// page does next (a sample switch, 다음, 파일 → 저장), no result is left without its sample.

#include "tests/app/labtests/soil/SoilFixture.h"
#include "tests/support/StoredRowChecks.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmMeterial.h"
#include "app/entry/frmSampleInfo.h"
#include "app/foundation/DataPages.h"
#include "app/labtests/rock/frmRockUniaxial.h"
#include "app/labtests/soil/frmCBR.h"
#include "app/shell/MainInfo.h"
#include "platform/forms/TypedInput.h"

#include <QApplication>
#include <functional>
#include <optional>

namespace {

QString Question(const QString& caption)
{
    return "[" + caption + "] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?";
}

// What the sample page's save changes: UD02 deleted, or UD01 deleted so that UD02 takes number 01.
enum class Change { DeleteIt, DeleteAbove };
// What the laboratory page does after it.
enum class Act { Switch, Next, Save };
// The user's input on the laboratory page, and the reply to the question about it.
enum class Input { None, TypedSaved, TypedLetGo };

const char* Name(Change c) { return c == Change::DeleteIt ? "UD02 deleted" : "UD01 deleted, UD02 renumbered"; }
const char* Name(Act a) { return a == Act::Switch ? "sample switch" : a == Act::Next ? "다음" : "파일 → 저장"; }
const char* Name(Input i)
{
    return i == Input::None ? "nothing typed" : i == Input::TypedSaved ? "typed, 저장" : "typed, 저장 안 함";
}

}  // namespace

class SampleChange : public SoilProject {
protected:
    void SetUp() override
    {
        SoilProject::SetUp();
        RegisterRealLabPages();
        Exec("delete from GEO_SAMPLE_INFO");
        const char* const codes[] = {"P0142BH001UD01", "P0142BH001UD02", "P0142BH001SS03"};
        for (int i = 0; i < 3; ++i) {
            const QString code = QString::fromLatin1(codes[i]);
            Exec("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_NUMBER, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, "
                 "SAMPLE_SAMPLING_METHOD, SAMPLE_SHAPE) values ('P0142BH001', ?, ?, ?, ?, 'M2', ?)",
                 {code, code.right(4), i * 2.0, i * 2.0 + 1, code.mid(10, 2)});
        }
        Exec("insert into GEO_SITETEST (HOLE_CODE, SAMPLE_NUM) values ('P0142BH001', 3)");
        Select({"SAND_CBR", "SAND_CONSOLIDATION", "SAND_TRIAXIAL"});
        // UD02's results on the three pages.
        Exec("insert into GEO_CBR_COMPAC (SAMPLE_CODE, CBR_MOD_CBR) values ('P0142BH001UD02', 7)");
        Exec("insert into GEO_CONSOLIDATION_USUAL (SAMPLE_CODE, CONSOL_SAMPLE_DIA) values ('P0142BH001UD02', 6)");
        Exec("insert into GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE, TRI_TYPEOFTEST, TRI_TYPEOFSAMPLE, "
             "TRI_TYPEOFCONTROLLEDTEST, TRI_NOSTRAIN, TRI_PHI_U, TRI_CU) "
             "values ('P0142BH001UD02', 'P0142BH001UD02UU', 'UU', 'UD', 'strain', 12, 25, 0.5)");
    }

    // One laboratory page: how it opens on UD02, the cell typed into there, and what its table holds of
    // the value typed.
    struct Page {
        const char* caption;
        std::function<forms::Form&()> openOnUD02;
        std::function<grid::SpreadGrid&()> grid;
        long col, row;
        const char* typedIn;  // the query of the typed value ("33"): the sample code that holds it
        bool sampleList;      // it has a sample list to switch with
        bool lastPage;        // its 다음 ends the borehole's test pages and asks about the next borehole
    };

    static frmConsolidation& Consolidation() { return forms::Instance<frmConsolidation>(); }
    static frmTriaxialSand& Triaxial() { return forms::Instance<frmTriaxialSand>(); }

    // A page of one sample at a time, opened and switched to UD02 in its list.
    template <class P>
    static forms::Form& OpenOnUD02()
    {
        P& page = Open<P>();
        page.cmbSampleNum.SetListIndex(1);
        EXPECT_EQ(page.SampleCode(), "P0142BH001UD02");
        return page;
    }

    static std::vector<Page> Pages()
    {
        return {
            {"압밀시험",
             &OpenOnUD02<frmConsolidation>,
             [] () -> grid::SpreadGrid& { return Consolidation().fpSpread(0); }, 1, 1,
             "select SAMPLE_CODE from GEO_CONSOLIDATION_USUAL where CONSOL_SAMPLE_DIA = 33", true, false},
            {"삼축압축시험",
             &OpenOnUD02<frmTriaxialSand>,
             [] () -> grid::SpreadGrid& { return Triaxial().fpSpread(0); }, 1, 5,
             "select SAMPLE_CODE from GEO_TRIAXIAL_USUAL where TRI_PHI_U = 33", true, true},
            {"다짐시험", [] () -> forms::Form& { return Open<frmCBR>(); },
             [] () -> grid::SpreadGrid& { return forms::Instance<frmCBR>().fpSpread; }, 2, 2,
             "select SAMPLE_CODE from GEO_CBR_COMPAC where CBR_MOD_CBR = 33", false, false},
        };
    }

    // The sample page of BH001 deletes row `row` (answered 예) and saves; `reply` answers a question
    // about input not saved.
    void DeleteOnSamplePage(long row, std::optional<int> reply)
    {
        frmSampleInfo& samples = forms::Instance<frmSampleInfo>();
        samples.SettingSampleInfo();
        samples.Show();
        samples.fpSpread.Click(2, row);
        (*ui)->AnswerMsgBox(forms::vbYes);
        samples.cmDelete.SetValue(true);
        if (reply)
            (*ui)->AnswerMsgBox(*reply);
        EXPECT_TRUE(samples.SaveSAMPLE());
        samples.Hide();
        QApplication::processEvents();
    }

    static void DoAct(forms::Form& page, Act act)
    {
        page.Show();
        QApplication::processEvents();
        switch (act) {
        case Act::Switch: {
            forms::ComboBox& list = page.Name() == "frmConsolidation" ? Consolidation().cmbSampleNum
                                                                      : Triaxial().cmbSampleNum;
            list.SetListIndex(list.ListIndex() == 0 ? 1 : 0);
            break;
        }
        case Act::Next: dynamic_cast<LabTestForm&>(page).cmdNext.SetValue(true); break;
        case Act::Save: forms::Instance<MainInfo>().File_Save(); break;
        }
        QApplication::processEvents();
    }
};

TEST_F(SampleChange, ALaboratoryPageNeverWritesUnderASampleTheSamplePageDeletedOrRenumbered)
{
    for (const Page& p : Pages()) {
        for (const Change change : {Change::DeleteIt, Change::DeleteAbove}) {
            for (const Input input : {Input::None, Input::TypedSaved, Input::TypedLetGo}) {
                for (const Act act : {Act::Switch, Act::Next, Act::Save}) {
                    if (act == Act::Switch && !p.sampleList)
                        continue;
                    SCOPED_TRACE(std::string(p.caption) + ", " + Name(change) + ", " + Name(input) + ", " + Name(act));
                    TearDown();
                    SetUp();
                    (*ui)->Clear();
                    forms::Form& page = p.openOnUD02();
                    ASSERT_TRUE(page.Visible());
                    if (input != Input::None) {
                        grid::SpreadGrid& grid = p.grid();
                        ClickCell(grid, p.col, p.row);
                        TypeKeys(grid, "33");
                        PressKey(grid, Qt::Key_Return);
                        ASSERT_TRUE(forms::InputTyped(page));
                    }
                    std::optional<int> reply;
                    if (input == Input::TypedSaved)
                        reply = forms::vbYes;
                    else if (input == Input::TypedLetGo)
                        reply = forms::vbNo;
                    ASSERT_NO_FATAL_FAILURE(DeleteOnSamplePage(change == Change::DeleteIt ? 2 : 1, reply));

                    // The user was asked about the input typed, naming the page, and about nothing else.
                    QStringList asked;
                    for (const auto& box : (*ui)->Transcript())
                        if (box.text.contains("저장하지 않은 입력"))
                            asked << box.text;
                    EXPECT_EQ(asked, input == Input::None ? QStringList() : QStringList{Question(p.caption)});
                    // The input saved stays with its sample: gone with it, or under its new number.
                    const QString kept = Rows(p.typedIn).join(',');
                    if (input == Input::TypedSaved && change == Change::DeleteAbove)
                        EXPECT_EQ(kept, "P0142BH001UD01");
                    else
                        EXPECT_EQ(kept, "");

                    (*ui)->Clear();
                    if (act == Act::Next && p.lastPage)
                        (*ui)->AnswerMsgBox(forms::vbNo);  // (no next borehole)
                    DoAct(page, act);
                    ExpectStoredRowsConsistent(*gConn);
                    EXPECT_EQ(Rows("select count(*) from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142BH001UD02'").join(','), "0");
                    if (change == Change::DeleteAbove) {
                        // The renumbered sample's results are under its new code, and the page wrote
                        // nothing under the old one.
                        EXPECT_EQ(Rows(p.typedIn).join(','), input == Input::TypedSaved ? "P0142BH001UD01" : "");
                    }
                }
            }
        }
    }
}

// The rock pages keep tests under codes of their own (hole, letter, number), which belong to no sample of
// the sample page: its save leaves a rock page of the borehole as it is, its input typed there and not
// asked about, and the rock page's save writes it.
TEST_F(SampleChange, ARockPageKeepsItsInputWhenTheSamplePageDeletesOrRenumbers)
{
    for (const Change change : {Change::DeleteIt, Change::DeleteAbove}) {
        SCOPED_TRACE(Name(change));
        TearDown();
        SetUp();
        Select({"ROCK_UNIXIAL"});
        Exec("insert into GEO_ROCK_UNIAXIAL (HOLE_CODE, RUNI_CODE, TEST_ORDER, RUNI_DEPTH_FROM, RUNI_DEPTH_TO) "
             "values ('P0142BH001', 'P0142BH001N01', 1, 4, 50)");
        (*ui)->Clear();
        frmRockUniaxial& page = Open<frmRockUniaxial>();
        ClickCell(page.fpSpread, 1, 1);
        TypeKeys(page.fpSpread, "44");
        PressKey(page.fpSpread, Qt::Key_Return);
        ASSERT_TRUE(forms::InputTyped(page));
        ASSERT_NO_FATAL_FAILURE(DeleteOnSamplePage(change == Change::DeleteIt ? 2 : 1, std::nullopt));
        EXPECT_TRUE((*ui)->Transcript().size() == 1u) << "only the question about the deletion";
        EXPECT_TRUE(forms::InputTyped(page));
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "44");
        (*ui)->Clear();
        page.Show();
        EXPECT_TRUE(forms::Instance<MainInfo>().File_Save());
        EXPECT_EQ(Rows("select RUNI_CODE, TEST_ORDER, RUNI_DEPTH_FROM from GEO_ROCK_UNIAXIAL"),
                  QStringList{"P0142BH001N01|1|44"});
        ExpectStoredRowsConsistent(*gConn);
    }
}

// The sample page saved while another question about input not saved is being answered (저장 for the
// sample page and a soil page, in the order they were loaded): it asks nothing more, tells the user that
// the soil page's input stands in the way, and deletes nothing; the soil page then saves its sample.
TEST_F(SampleChange, ASampleSaveInsideTheQuestionOfAnotherCommandDeletesNothingUnderTypedInput)
{
    frmSampleInfo& samples = forms::Instance<frmSampleInfo>();
    samples.SettingSampleInfo();
    samples.Show();
    forms::Form& page = OpenOnUD02<frmConsolidation>();
    ClickCell(Consolidation().fpSpread(0), 1, 1);
    TypeKeys(Consolidation().fpSpread(0), "33");
    PressKey(Consolidation().fpSpread(0), Qt::Key_Return);
    samples.Show();
    samples.fpSpread.Click(2, 2);
    (*ui)->AnswerMsgBox(forms::vbYes);
    samples.cmDelete.SetValue(true);
    ASSERT_TRUE(forms::InputTyped(page));
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbYes);  // 저장, for both pages
    (*ui)->AnswerMsgBox(forms::vbOK);   // what stands in the way of the deletion
    EXPECT_FALSE(SettleUnsavedInput({&samples, &page}));
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_EQ((*ui)->Transcript()[1].text,
              "[압밀시험] 창에 저장하지 않은 입력이 있어 시료를 삭제하거나 번호를 바꿀 수 없습니다.");
    EXPECT_EQ(Rows("select SAMPLE_CODE from GEO_SAMPLE_INFO order by 1"),
              QStringList({"P0142BH001SS03", "P0142BH001UD01", "P0142BH001UD02"}));
    ExpectStoredRowsConsistent(*gConn);
    (*ui)->Clear();
    EXPECT_TRUE(Consolidation().SaveConsolidation());
    EXPECT_EQ(Rows("select SAMPLE_CODE from GEO_CONSOLIDATION_USUAL where CONSOL_SAMPLE_DIA = 33"),
              QStringList{"P0142BH001UD02"});
    ExpectStoredRowsConsistent(*gConn);
}

// The basic property page lists the borehole's samples by code too: loaded before the sample page deletes a
// sample above the others, a later save of it never writes one sample's properties onto the sample that
// took its code.
TEST_F(SampleChange, TheBasicPropertyPageNeverWritesOntoASampleThatTookAnotherCode)
{
    Exec("update GEO_SAMPLE_INFO set SAMPLE_USCS = 'CL', SAMPLE_WC = 20, SAMPLE_LL = 30, SAMPLE_PI = 10, SAMPLE_RD = 1.8, SAMPLE_GS = cast(substr(SAMPLE_CODE, 14, 1) as real)");  // Gs 1, 2, 3
    frmMeterial& page = forms::Instance<frmMeterial>();
    MakeHoleCurrent("P0142BH001");
    page.SettingMeterial();
    page.Show();
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(DeleteOnSamplePage(1, std::nullopt));  // UD01 goes: UD02 -> UD01, SS03 -> SS02
    page.Show();
    QApplication::processEvents();
    forms::Instance<MainInfo>().File_Save();
    QApplication::processEvents();
    EXPECT_EQ(Rows("select SAMPLE_CODE, SAMPLE_GS from GEO_SAMPLE_INFO order by SAMPLE_CODE"),
              QStringList({"P0142BH001SS02|3", "P0142BH001UD01|2"}));
    ExpectStoredRowsConsistent(*gConn);
}

// Opened again from the tree after the sample page deleted the sample it showed, a page of one sample at a
// time lists the samples as stored, and its save writes under none that is gone.
TEST_F(SampleChange, APageOpenedAgainListsTheSamplesAsStored)
{
    for (const Page& p : Pages()) {
        if (!p.sampleList)
            continue;
        SCOPED_TRACE(p.caption);
        TearDown();
        SetUp();
        (*ui)->Clear();
        forms::Form& page = p.openOnUD02();
        ASSERT_NO_FATAL_FAILURE(DeleteOnSamplePage(2, std::nullopt));  // UD02 goes
        ASSERT_TRUE(LoadDataPage(page));
        page.Show();
        QApplication::processEvents();
        forms::ComboBox& list = page.Name() == "frmConsolidation" ? Consolidation().cmbSampleNum : Triaxial().cmbSampleNum;
        QStringList listed;
        for (int i = 0; i < list.ListCount(); ++i)
            listed << list.List(i);
        EXPECT_FALSE(listed.contains("BH001UD02"));
        grid::SpreadGrid& grid = p.grid();
        ClickCell(grid, p.col, p.row);
        TypeKeys(grid, "33");
        PressKey(grid, Qt::Key_Return);
        forms::Instance<MainInfo>().File_Save();
        QApplication::processEvents();
        ExpectStoredRowsConsistent(*gConn);
    }
}
