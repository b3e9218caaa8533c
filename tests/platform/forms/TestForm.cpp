/*
 * Builds the form the tests share and the helpers that drive it. The constructor wires the control
 * events to handlers that append a line to `log`, so a test can read back which events ran and in
 * what order. Loading then places the controls, fills them and creates the elements of the control
 * arrays. The load and unload counters belong to the class, while the log belongs to each form.
 * After each test the fixture unloads the forms and checks that none is left.
 */
#include "TestForm.h"

#include "platform/vb/VbRuntime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

// TearDown leaves both counters as they are, so a test has to reset them or compare against an
// earlier reading.
int frmTest::loads = 0;
int frmTest::unloads = 0;

frmTest::frmTest() : Form("frmTest")
{
    SetCaption(QStringLiteral("시추공 정보"));
    txtSdate.Change = [this] { txtSdate_Change(); };
    txtEdate.Change = [this] { txtEdate_Change(); };
    cmbType.Click = [this] { cmbType_Click(); };
    chkLab.Click = [this] { chkLab_Click(); };
    optTM.Click = [this] { optTM_Click(); };
    optUTM.Click = [this] { optUTM_Click(); };
    cmdStartDate.Click = [this] { cmdStartDate_Click(); };
    SSTab.Click = [this](int PreviousTab) { SSTab_Click(PreviousTab); };
    // Set on the array as a whole, before Form_Load creates its elements; the handler learns from
    // Index which box changed.
    txtNum.On(&forms::TextBox::Change, [this](int Index) { txtNum_Change(Index); });
    child.On(&forms::Menu::Click, [this](int Index) { log << QStringLiteral("child_Click %1").arg(Index); });
}

void frmTest::Form_Load()
{
    ++loads;
    Move(0, 0, 9000, 7500);
    lblSdate.SetCaption(QStringLiteral("시추 시작일"));
    lblSdate.Move(120, 900, 1500, 300);
    txtSdate.Move(1700, 900, 1500, 300);
    txtEdate.Move(3300, 900, 1500, 300);
    cmbType.Move(120, 1300, 2000, 300);
    for (const QString& t : {QStringLiteral("시추공"), QStringLiteral("시험굴"), QStringLiteral("핸드오거")})
        cmbType.AddItem(t);
    cmbCode.Move(2200, 1300, 2000, 300);
    cmbCode.AddItem(QStringLiteral("001"));
    cmbCode.AddItem(QStringLiteral("002"));
    lbxCodes.Move(4400, 1300, 2000, 900);
    chkLab.SetCaption(QStringLiteral("현장시험"));
    chkLab.Move(120, 1700, 1500, 300);
    famCoord.SetCaption(QStringLiteral("좌표계"));
    famCoord.Move(120, 2100, 4000, 800);
    optTM.SetCaption(QStringLiteral("TM"));
    // Placed within famCoord, its container: 300 + 300 ends at 600, inside the frame's height of
    // 800.
    optTM.Move(120, 300, 1500, 300);
    optUTM.SetCaption(QStringLiteral("UTM"));
    optUTM.Move(1800, 300, 1500, 300);
    cmdStartDate.SetCaption(QStringLiteral("날짜"));
    cmdStartDate.Move(4900, 900, 900, 300);
    SSTab.Move(120, 3000, 8000, 2400);
    SSTab.SetTabCaption(0, QStringLiteral("표준관입시험"));
    SSTab.SetTabCaption(1, QStringLiteral("TCR/RQD"));
    SSTab.SetTabCaption(2, QStringLiteral("투수시험"));
    for (int i = 0; i < 3; ++i) {
        // Element i sits on tab page i, which is why the three boxes can share one position.
        auto& box = txtNum.Load(i, *this, SSTab.Page(i));
        box.Move(120, 120, 1200, 300);
    }
    DTPicker.Move(6000, 900, 1800, 300);
    DTPicker.SetValue(QDate(2007, 5, 16));
    child.Load(1, menuFile, QStringLiteral("Borvane 현장결과 입력시스템"));
    child.Load(2, menuFile, QStringLiteral("Borvane 데이터 관리시스템"));
    Toolbar.AddButton(QStringLiteral("close"), QStringLiteral("프로젝트 닫기"));
    Toolbar.AddButton(QString(), QString(), forms::tbrSeparator);
    Toolbar.AddButton(QStringLiteral("open"), QStringLiteral("프로젝트 열기"));
    Toolbar.ButtonClick = [this](forms::ToolbarButton& b) { log << QStringLiteral("ButtonClick %1").arg(b.Index()); };
    StatusBar.AddPanel(QStringLiteral("pos"), QStringLiteral("X: 0  Y: 0"));
    log << QStringLiteral("Form_Load");
}

void frmTest::Form_Unload(int& Cancel)
{
    // Counted before the answer is given, so an unload refused through a nonzero cancelUnload
    // counts too.
    ++unloads;
    Cancel = cancelUnload;
}

// Typing "a" over an empty pair logs "txtSdate_Change a", "txtEdate_Change a!", then
// "txtSdate_Change end, txtEdate=a!".
void frmTest::txtSdate_Change()
{
    log << QStringLiteral("txtSdate_Change ") + txtSdate.Text();
    // A change handler that writes another box: its Change runs inside this one.
    txtEdate.SetText(txtSdate.Text() + QStringLiteral("!"));
    log << QStringLiteral("txtSdate_Change end, txtEdate=") + txtEdate.Text();
}

void frmTest::txtEdate_Change() { log << QStringLiteral("txtEdate_Change ") + txtEdate.Text(); }

void frmTest::cmbType_Click()
{
    log << QStringLiteral("cmbType_Click %1 %2").arg(cmbType.ListIndex()).arg(cmbType.Text());
}

void frmTest::chkLab_Click() { log << QStringLiteral("chkLab_Click %1").arg(chkLab.Value()); }
void frmTest::optTM_Click() { log << QStringLiteral("optTM_Click %1").arg(optTM.Value()); }
void frmTest::optUTM_Click() { log << QStringLiteral("optUTM_Click %1").arg(optUTM.Value()); }
void frmTest::cmdStartDate_Click() { log << QStringLiteral("cmdStartDate_Click"); }

void frmTest::SSTab_Click(int PreviousTab)
{
    log << QStringLiteral("SSTab_Click %1 -> %2").arg(PreviousTab).arg(SSTab.Tab());
}

void frmTest::txtNum_Change(int Index)
{
    log << QStringLiteral("txtNum_Change %1 %2").arg(Index).arg(txtNum(Index).Text());
}

void ShowActive(forms::Form& form)
{
    form.Show();
    QApplication::setActiveWindow(&form);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

void FormsTest::TearDown()
{
    forms::UnloadAll();
    // Widgets given to deleteLater wait for an event loop, so their deletion is forced here,
    // before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(forms::Forms().empty());
}

// Six pixels from the left edge at mid-height lands on the indicator.
void ClickBox(QWidget& button) { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2)); }

int VbErrorNumber(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vb::VbError& e) {
        // Other exception types pass through to the caller.
        return e.Number();
    }
    return 0;
}
