// The borehole page: its controls, lists, loading of a borehole, district list, dates, field checks
// and the Next and Previous buttons.
#include "app/entry/frmHole.h"

#include "app/entry/EntryPages.h"
#include "app/foundation/CodeLookups.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/TextInputChecks.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/Calendar.h"
#include "app/pagekit/PageHost.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

namespace {

// The constructor runs during static initialisation. The name given here is the one other code
// uses to ask for this page, as cmdNext_Click below asks for frmSelectClass.
const DataPageRegistration<frmHole> registration(QStringLiteral("frmHole"));

// The tags of the page's handlers: a blank after "Hole" only in some of them.
QString Tag(const char* procedure)
{
    // Tag("Picture_Load") gives " [Err]Hole-> Picture_Load ", with a blank at both ends.
    return QStringLiteral(" [Err]Hole-> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

// Shows an item of a drop-down list; a text that is not among its items leaves the list unchosen.
void ShowItem(forms::ComboBox& combo, const QString& text)
{
    // MatchFixedString alone ignores letter case, so the case flag is added: "ne" does not choose
    // the item "NE".
    if (combo.findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
        combo.SetText(text);
    else
        combo.SetListIndex(-1);
}

// True for the hole types whose diameter is typed rather than chosen.
bool TypedDiameter(const QString& holeCode)
{
    // Mid counts from 1: the first five characters are the project code, characters 6 and 7 the
    // type, and the rest the number.
    const QString type = vb::Mid(holeCode, 6, 2);
    return type == QStringLiteral("TP") || type == QStringLiteral("HA");
}

// Places boxes over the long blanks of a one-line label that runs under them (" ( X  :      ,   Y  :
// )"), the first box over the first long blank and so on, so that none hides a word of the label,
// whatever width the font gives a blank. The boxes keep their top and height.
void PlaceBoxesInLabelBlanks(const forms::Label& label, std::initializer_list<QWidget*> boxes)
{
    const QString text = label.Caption();
    const QFontMetrics fm(label.font());
    constexpr int kGapPx = 3;
    std::vector<std::pair<qsizetype, qsizetype>> blanks;   // start, end of each run of blanks
    // Each pass either takes in a whole run of blanks or steps over one other character, so the
    // index moves on every time and the loop ends.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype start = i;
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i > start)
            blanks.emplace_back(start, i);
        else
            ++i;
    }
    // the longest runs, in the order they stand
    std::vector<std::pair<qsizetype, qsizetype>> longest = blanks;
    // The sort is stable, so among runs of equal length the one further left stays ahead when
    // there are more runs than boxes.
    std::stable_sort(longest.begin(), longest.end(),
                     [](const auto& a, const auto& b) { return a.second - a.first > b.second - b.first; });
    longest.resize(std::min(longest.size(), boxes.size()));
    // Back to the order of the text, start first. The TM label has runs of 1, 1, 2, many, 3, 2 and
    // many blanks; the two long ones survive the cut, and this sort puts the one after X before
    // the one after Y.
    std::sort(longest.begin(), longest.end());
    auto run = longest.begin();
    for (QWidget* box : boxes) {
        // With fewer runs than boxes, the boxes left over keep the place they had.
        if (run == longest.end())
            return;
        // The left edge is the width of all text before the run, measured in the label's own font,
        // so the caption has to start at the label's left edge and stay on one line.
        const int left = label.x() + fm.horizontalAdvance(text.left(run->first)) + kGapPx;
        const int right = label.x() + fm.horizontalAdvance(text.left(run->second)) - kGapPx;
        // A run no wider than the two gaps, 6 pixels, would leave a box without width; that box
        // keeps its old place.
        if (right > left)
            box->setGeometry(left, box->y(), right - left, box->height());
        ++run;
    }
}

}  // namespace

// Builds the page in three steps: load the elements of the control arrays, place everything,
// connect the handlers. No data is read here; that waits for Form_Load.
frmHole::frmHole() : Form(QStringLiteral("frmHole"))
{
    SetCaption(QStringLiteral("시추공 정보"));
    static const char* const coordCaptions[] = {"Degree", "TM", "UTM", "UTMK"};
    for (int i = 0; i < 4; ++i)
        optCoord.Load(i, *this, fraCoord).SetCaption(QString::fromLatin1(coordCaptions[i]));
    optEL.Load(0, *this, fraEL).SetCaption(QStringLiteral("+"));
    optEL.Load(1, *this, fraEL).SetCaption(QStringLiteral("-"));
    optWL.Load(0, *this, fraWL).SetCaption(QStringLiteral("+"));
    optWL.Load(1, *this, fraWL).SetCaption(QStringLiteral("-"));
    QWidget* photos = SSTab1.Page(1);
    for (int i = 0; i < 2; ++i) {
        Label19.Load(i, *this, photos).SetCaption(i == 0 ? QStringLiteral("현장 사진 :") : QStringLiteral("코어 사진 :"));
        txtPic.Load(i, *this, photos);
        cmdPic.Load(i, *this, photos).SetCaption(QStringLiteral("..."));
        cmbPic_Delete.Load(i, *this, photos).SetCaption(QStringLiteral("삭제"));
        Image1.Load(i, *this, photos).SetStretch(true);
        Label_Img.Load(i, *this, photos)
            .SetCaption(i == 0 ? QStringLiteral("현장사진을 입력하세요.") : QStringLiteral("코어사진을 입력하세요."));
    }
    // Layout moves elements such as optCoord(i) and txtPic(i), so they have to be loaded by now.
    // The handlers are connected after it, so the texts and states it sets do not set them off.
    Layout();

    cbLdistrict.Click = [this] { cbLdistrict_Click(); };
    cbCoordinate.Click = [this] { cbCoordinate_Click(); };
    cbCoordinate.DropDown = [this] { cbCoordinate_DropDown(); };
    optCoord.On(&forms::OptionButton::Click, [this](int Index) { optCoord_Click(Index); });
    cmdSdate.Click = [this] { cmdSdate_Click(); };
    cmdEdate.Click = [this] { cmdEdate_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdHole.Click = [this] { cmdHole_Click(); };
    cmdInput.Click = [this] { cmdInput_Click(); };
    cmdPic.On(&forms::CommandButton::Click, [this](int Index) { cmdPic_Click(Index); });
    cmbPic_Delete.On(&forms::CommandButton::Click, [this](int Index) { cmbPic_Delete_Click(Index); });
    for (int i = 0; i < 2; ++i)
        SelectAllOnFocus(txtPic(i));
    cmdPrev.Click = [this] { cmdPrev_Click(); };
    txtAngle.Change = [this] { txtAngle_Change(); };
    txtLayerNum.Change = [this] { txtLayerNum_Change(); };
    // Focus loss: elevation 4.3, the others 3.2 (the check itself allows three and three). A control
    // character is refused as it comes in.
    txtEL.LostFocus = [this] { CheckTextDecimal(txtEL, 4, 3); };
    for (forms::TextBox* box : {&txtWL, &txtDepth, &txtCashingDepth})
        box->LostFocus = [box] { CheckTextDecimal(*box, 3, 2); };
    // These four boxes are checked twice: at each change for what may begin a number, and at focus
    // loss for the finished number and its digits.
    for (forms::TextBox* box : {&txtEL, &txtWL, &txtDepth, &txtCashingDepth})
        box->Change = [this, box] { RefuseNonNumberTyping(*box); };
    for (forms::TextBox* box : {&txtAngle, &txtBoringBy, &txtCashingDepth, &txtCoreDesc, &txtDepth, &txtEL, &txtEX,
                                &txtHoleNum, &txtInspectedBy, &txtlatitude, &txtlatitude1, &txtlatitude2,
                                &txtLayerNum, &txtlongitue, &txtlongitue1, &txtlongitue2, &txtMachine, &txtSiteDesc,
                                &txtSpos, &txtWL})
        SelectAllOnFocus(*box);
    ConnectCoordinateBoxes();
}

// Takes back a change that cannot be the beginning of a number. The last accepted text of each box
// is kept in numberTexts_, so one wrong key costs the user that key and not the whole entry: "12."
// stands although it is unfinished, while "12a" goes back to "12".
void frmHole::RefuseNonNumberTyping(forms::TextBox& box)
{
    // Digits with a sign, group commas and one point, as a number is typed from its first key on.
    static const QRegularExpression begun(QStringLiteral(R"(^\s*[-+]?[0-9,]*\.?[0-9]*\s*$)"));
    const QString text = box.Text();
    // The first use for a box creates an empty entry, so a wrong first key leaves the box empty.
    QString& kept = numberTexts_[&box];
    // What the page shows by itself (a load) is kept as it is; the check of the save tells about it.
    if (begun.match(text).hasMatch() || !box.hasFocus()) {
        kept = text;
        return;
    }
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Hole-> RefuseNonNumberTyping "), [&] {
        // The kept text may itself fail the pattern when a load put it there; the box is then
        // emptied. Either way the new text matches, so a Change raised by this call ends at the
        // test above.
        box.SetText(begun.match(kept).hasMatch() ? kept : QString());
        Inform(QStringLiteral("숫자를 입력하세요"));
        box.SetFocus();
    });
}

// Gives each control its caption, place and starting state. It depends on nothing that is loaded
// from the database, so it runs once, from the constructor.
void frmHole::Layout()
{
    resize(forms::ToPixels(11400), forms::ToPixels(9915));
    fraHeader.Move(120, 60, 11160, 1455);
    lblPName.SetCaption(QStringLiteral("프로젝트 명 :"));
    lblPName.Move(120, 270, 1500, 255);
    // The project's name, often a long one, wraps on two lines: read-only and out of the tab order, in
    // dark text that stays legible on the grey (a disabled box of several lines greys its text out).
    txtPName.Move(1680, 240, 9240, 630);
    txtPName.SetScrollBars(forms::vbSBNone);
    txtPName.SetLocked(true);
    txtPName.setFocusPolicy(Qt::NoFocus);
    txtPName.SetBackColor(forms::RGB(200, 200, 200));
    lblHoleNum.SetCaption(QStringLiteral("시추공명 :"));
    lblHoleNum.Move(120, 1005, 1500, 255);
    txtHoleNum.Move(1680, 975, 3600, 315);
    lblHoleCode.SetCaption(QStringLiteral("시추공 코드 :"));
    lblHoleCode.Move(5520, 1005, 1500, 255);
    txtHoleCode.Move(7080, 975, 1800, 315);
    txtHoleCode.SetEnabled(false);
    txtHoleCode.SetBackColor(forms::RGB(200, 200, 200));

    fraLocation.SetCaption(QStringLiteral("위치 정보"));
    fraLocation.Move(120, 1575, 11160, 2280);
    lblPosition.SetCaption(QStringLiteral("시추 위치 :"));
    lblPosition.Move(120, 330, 1500, 255);
    cbLdistrict.Move(1680, 300, 2100, 315);
    cbMdistrict.Move(3840, 300, 2100, 315);
    txtSpos.Move(6000, 300, 4920, 315);
    lblCoordinate.SetCaption(QStringLiteral("시추 좌표 :"));
    lblCoordinate.Move(120, 750, 1500, 255);
    cbCoordinate.Move(1680, 720, 2100, 315);
    fraCoord.Move(3840, 630, 4200, 420);
    for (int i = 0; i < 4; ++i)
        optCoord(i).Move(120 + i * 1020, 120, 1000, 255);
    cmdInput.SetCaption(QStringLiteral("좌표 직접 입력"));
    cmdInput.Move(8160, 690, 1320, 375);
    cmdHole.SetCaption(QStringLiteral("지도 선택 입력"));
    cmdHole.Move(9600, 690, 1320, 375);

    frmTM.Move(120, 1140, 10800, 1020);
    lblTM.SetCaption(QStringLiteral(" ( X  :                              ,   Y  :                              )"));
    lblTM.Move(120, 270, 6000, 255);
    txtX.Move(960, 240, 1800, 315);
    txtY.Move(3840, 240, 1800, 315);
    // Comes after the two Move calls because only the left edge and the width are replaced: top
    // and height stay as set above, and a box that finds no fitting blank keeps its whole place.
    PlaceBoxesInLabelBlanks(lblTM, {&txtX, &txtY});
    lblTMDirection.SetCaption(QStringLiteral("서 -> 동                                남 -> 북"));
    lblTMDirection.Move(960, 570, 4800, 255);
    lblTMExample.SetCaption(QStringLiteral("ex)  X : 203,769.128                 Y : 443,270.103"));
    lblTMExample.Move(6120, 270, 4560, 255);

    frmNTM.Move(120, 1140, 10800, 1140);   // room for the example line below the units
    lblLongitude.SetCaption(QStringLiteral("( 경도:"));
    lblLongitude.Move(120, 270, 700, 255);
    txtlongitue.Move(840, 240, 600, 315);
    txtlongitue1.Move(1500, 240, 600, 315);
    txtlongitue2.Move(2160, 240, 1560, 315);   // seconds with eight decimals ("46.03053514") shown whole
    lblLatitude.SetCaption(QStringLiteral(", 위도:"));
    lblLatitude.Move(3780, 270, 700, 255);
    txtlatitude.Move(4500, 240, 600, 315);
    txtlatitude1.Move(5160, 240, 600, 315);
    txtlatitude2.Move(5820, 240, 1560, 315);
    lblDegreeEnd.SetCaption(QStringLiteral(")"));
    lblDegreeEnd.Move(7440, 270, 200, 255);
    lblDegreeUnits.SetCaption(QStringLiteral("도       분           초"));
    lblDegreeUnits.Move(840, 570, 2520, 255);
    lblDegreeExample.SetCaption(QStringLiteral("예)  경도: 128 도 03 분 78.362563 초,   위도 : 36 도 71 분 96.123456 초"));
    lblDegreeExample.Move(120, 840, 7200, 255);
    // This frame stands at the same place as frmTM, so the two must not show together; the page
    // begins with the TM boxes.
    frmNTM.SetVisible(false);

    SSTab1.Move(120, 3915, 11160, 5220);
    SSTab1.SetTabCaption(0, QStringLiteral("시추공 정보"));
    SSTab1.SetTabCaption(1, QStringLiteral("사진 정보"));
    // Places the label of a row: the caller gives the top of the row's box and the label sits 30
    // lower, so a row at 240 has its label at 270. The captions are Korean text in narrow
    // literals, hence fromUtf8.
    auto row = [](forms::Label& label, const char* caption, int left, int top) {
        label.SetCaption(QString::fromUtf8(caption));
        label.Move(left, top + 30, 1500, 255);
    };
    row(lblPeriod, "조사 기간 : ", 120, 240);
    txtSdate.Move(1680, 240, 1500, 315);
    txtSdate.SetLocked(true);  // filled by the calendar
    cmdSdate.SetCaption(QStringLiteral("..."));
    cmdSdate.Move(3200, 240, 360, 315);
    lblPeriodTo.SetCaption(QStringLiteral("~"));
    lblPeriodTo.Move(3660, 270, 200, 255);
    txtEdate.Move(3960, 240, 1500, 315);
    txtEdate.SetLocked(true);
    cmdEdate.SetCaption(QStringLiteral("..."));
    cmdEdate.Move(5480, 240, 360, 315);
    row(lblBoringBy, "시 추 자 :", 120, 660);
    txtBoringBy.Move(1680, 660, 3600, 315);
    row(lblInspectedBy, "조 사 자 :", 5520, 660);
    txtInspectedBy.Move(7080, 660, 3600, 315);
    row(lblEL, "표 고 :", 120, 1080);
    txtEL.Move(1680, 1080, 1500, 315);
    fraEL.Move(3240, 1000, 1200, 420);
    optEL(0).Move(60, 120, 500, 255);
    optEL(1).Move(600, 120, 500, 255);
    lblELUnit.SetCaption(QStringLiteral("m"));
    lblELUnit.Move(4500, 1110, 300, 255);
    row(lblWL, "지하수위 :", 5520, 1080);
    txtWL.Move(7080, 1080, 1500, 315);
    fraWL.Move(8640, 1000, 1200, 420);
    optWL(0).Move(60, 120, 500, 255);
    optWL(1).Move(600, 120, 500, 255);
    lblWLUnit.SetCaption(QStringLiteral("m"));
    lblWLUnit.Move(9900, 1110, 300, 255);
    row(lblDepth, "굴진심도   (-) :", 120, 1500);
    txtDepth.Move(1680, 1500, 1500, 315);
    lblDepthUnit.SetCaption(QStringLiteral("m"));
    lblDepthUnit.Move(3240, 1530, 300, 255);
    row(lblCashingDepth, "케이싱심도(-) :", 5520, 1500);
    txtCashingDepth.Move(7080, 1500, 1500, 315);
    lblCashingUnit.SetCaption(QStringLiteral("m"));
    lblCashingUnit.Move(8640, 1530, 300, 255);
    row(lblLayerNum, "지층 수 :", 120, 1920);
    txtLayerNum.Move(1680, 1920, 1500, 315);
    lblLayerUnit.SetCaption(QStringLiteral("개"));
    lblLayerUnit.Move(3240, 1950, 300, 255);
    row(lblDia, "시추 공경 :", 5520, 1920);
    cboDia.Move(7080, 1920, 1800, 315);
    txtDia.Move(7080, 1920, 1800, 315);
    // The typed and the chosen diameter share one place; LoadHole shows one of them by the hole
    // type.
    txtDia.SetVisible(false);
    row(lblMachine, "시추 장비 :", 120, 2340);
    txtMachine.Move(1680, 2340, 3600, 315);
    row(lblMethod, "시추 방법 :", 5520, 2340);
    cboMethod.Move(7080, 2340, 3600, 315);
    row(lblDirection, "시추 방향 :", 120, 2760);
    cboDirection.Move(1680, 2760, 900, 315);
    txtAngle.Move(2640, 2760, 900, 315);
    lblAngleUnit.SetCaption(QStringLiteral(" ° "));
    lblAngleUnit.Move(3600, 2790, 300, 255);
    row(lblEX, "기타사항 :", 120, 3180);
    txtEX.Move(1680, 3180, 9000, 315);

    for (int i = 0; i < 2; ++i) {
        // The same controls stand in two columns 5460 apart: the site photo starts at 120, the
        // core photo at 5580.
        const int left = 120 + i * 5460;
        Label19(i).Move(left, 270, 1200, 255);
        txtPic(i).Move(left + 1200, 240, 3000, 315);
        cmdPic(i).Move(left + 4260, 240, 360, 315);
        cmbPic_Delete(i).Move(left + 4680, 240, 600, 315);
        Image1(i).Move(left, 660, 5160, 3360);
        Label_Img(i).Move(left + 1500, 2220, 2400, 255);
    }
    lblSiteDesc.SetCaption(QStringLiteral("사진 설명 :"));
    lblSiteDesc.Move(120, 4170, 1200, 255);
    txtSiteDesc.Move(1320, 4140, 3960, 315);
    lblCoreDesc.SetCaption(QStringLiteral("사진 설명 :"));
    lblCoreDesc.Move(5580, 4170, 1200, 255);
    txtCoreDesc.Move(6780, 4140, 3960, 315);

    cmdPrev.SetCaption(QStringLiteral("이전"));
    cmdPrev.Move(8760, 9255, 1200, 420);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(10080, 9255, 1200, 420);
}

void frmHole::Form_Load()
{
    CenterForm(*this, 0, 0);
    bInDropDown = false;
    // The lists are filled before the borehole is loaded, because SettingHole chooses items by
    // their text and a text that is not in the list leaves it unchosen.
    SetCbClass();
    SettingHole();
}

// Fills the lists that do not depend on the borehole. The AddItem calls do not clear first, so a
// second run on the same form would list those items twice. The list of middle districts is left
// out: it follows the large district chosen.
void frmHole::SetCbClass()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Hole -> SetCbClass "), [this] {
        for (const char* name : {"동해원점", "동부원점", "중부원점", "서부원점", "WGS84", "GRS80"})
            cbCoordinate.AddItem(QString::fromUtf8(name));
        db::Connection& conn = ProjectConnection();
        db::Recordset districts =
            conn.Execute(QStringLiteral("select LD_ID, LD_DISTRICTCODE from geo_district order by LD_ID"));
        FillComboFromRecordset(cbLdistrict, districts, false);
        for (const char* direction : {"NE", "NW", "SE", "SW"})
            cboDirection.AddItem(QString::fromLatin1(direction));
        // The other queries give the helper an id and a text; here the diameter fills both
        // columns.
        db::Recordset diameters = conn.Execute(QStringLiteral("select hole_dia, hole_dia from geo_hole_dia order by rowid"));
        FillComboFromRecordset(cboDia, diameters, false);
        db::Recordset methods =
            conn.Execute(QStringLiteral("select METHOD_ID, BORING_METHOD from GEO_BORING_METHOD order by METHOD_ID"));
        FillComboFromRecordset(cboMethod, methods, false);
    });
}

void frmHole::SettingHole()
{
    // Everything of the borehole shown before goes first: a load that fails half way shows only
    // what it read of this borehole. A new borehole then takes over its site and crew, unless what
    // the page showed was input let go unsaved: that is gone, and a new borehole starts empty.
    EndMapPick();
    PutStoredHoleOnMap();
    // Read here because ClearHole empties the same boxes on the next line. The values are used
    // only when LoadHole finds no row.
    const CarriedOver before = Edits().Typed() || IsLetGo(*this) ? CarriedOver{} : Carry();
    ClearHole();
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Hole -> SettingHole "), [this, &before] {
        EnableHole(gHoleCode);
        // With no borehole chosen, or only the project code as the current code, the first
        // borehole of the project is taken. A project without boreholes goes on with the code as
        // it is.
        if ((gHoleCode.isEmpty() || gHoleCode == kProjectCode) && !gHoleNums.isEmpty())
            SetCurrentHoleFromHeader(gHoleNums.first());
        // LoadHole works on PageHole() and not on gHoleCode, so the page's own borehole has to be
        // settled after the choice above and before the load.
        LoadPageHole();
        // False means that the borehole has no row in geo_header. A failed load throws instead and
        // so skips TakeOver, which would otherwise mix values of the earlier borehole into a
        // half-read one.
        if (!LoadHole())
            TakeOver(before);
    });
    bCoordEdited = false;  // what the load wrote is no typing
}

// Collects the values by position, so their order has to match the fields of CarriedOver, and
// TakeOver has to put back each one. Name, coordinates, depths, machine and photos are not among
// them, as they are not carried to another borehole. The last two are true unless the minus button
// is chosen, so a pair with neither button set counts as plus.
frmHole::CarriedOver frmHole::Carry() const
{
    return {cbLdistrict.Text(),        cbMdistrict.Text(),      txtSpos.Text(),
            txtSdate.Text(),           txtEdate.Text(),         txtBoringBy.Text(),
            txtInspectedBy.Text(),     cboDia.ListIndex(),      cboMethod.ListIndex(),
            cboDirection.ListIndex(),  !optEL(1).Value(),       !optWL(1).Value()};
}

void frmHole::TakeOver(const CarriedOver& before)
{
    ShowItem(cbLdistrict, before.large);
    // The middle list holds the districts of one large district, so it is filled here, before the
    // next line looks for an item in it. Without a large district the list stays empty, as
    // ClearHole left it, and the middle one stays unchosen.
    cbLdistrict_Click();
    ShowItem(cbMdistrict, before.middle);
    txtSpos.SetText(before.spos);
    txtSdate.SetText(before.sdate);
    txtEdate.SetText(before.edate);
    txtBoringBy.SetText(before.boringBy);
    txtInspectedBy.SetText(before.inspectedBy);
    cboDia.SetListIndex(before.dia);
    cboMethod.SetListIndex(before.method);
    cboDirection.SetListIndex(before.direction);
    optEL(before.elPlus ? 0 : 1).SetValue(true);
    optWL(before.wlPlus ? 0 : 1).SetValue(true);
}

// Fills the page from the borehole's row in geo_header and returns true. Without a row it sets the
// starting values of a new borehole and returns false, which lets SettingHole carry over site and
// crew. It relies on ClearHole having run: null levels, for one, are skipped and not emptied here.
bool frmHole::LoadHole()
{
    txtPName.SetText(gProjectName);
    const QString& hole = PageHole();
    // Drops the five characters of the project code, so the box shows type and number, such as
    // CB001.
    txtHoleCode.SetText(vb::Mid(hole, 6));
    db::Connection& conn = ProjectConnection();
    const db::Recordset rs = conn.Execute(QStringLiteral("select * from geo_header where HOLE_CODE = ?"), hole);
    const bool typed = TypedDiameter(hole);
    // Decided before the row is looked for, so a new borehole gets the right diameter control too.
    txtDia.SetVisible(typed);
    cboDia.SetVisible(!typed);
    if (rs.RecordCount() < 1) {
        InitHole();
        txtHoleNum.SetText(QString());
        // The borehole becomes current with an empty name, so no name of the one before stays with
        // it.
        SetCurrentHole(hole, QString());
        return false;
    }

    txtHoleCode.SetText(vb::Mid(TextOf(rs, "HOLE_CODE"), 6));
    txtHoleNum.SetText(TextOf(rs, "HOLE_NAME"));
    SetCurrentHole(hole, txtHoleNum.Text());

    QString large, middle, rest;
    GetDistrictCodes(TextOf(rs, "HOLE_ADMINISTRATIVE_DISTRICT"), large, middle, rest);
    ShowItem(cbLdistrict, large);
    cbLdistrict_Click();
    ShowItem(cbMdistrict, middle);
    txtSpos.SetText(rest);

    PageHost& main = MainWindow();
    // The stored position is handed over before the coordinate system is chosen below, because the
    // Click of that list shows the position.
    main.MidCurPosX = TextOf(rs, "HOLE_LOCATION_TM_X");
    main.MidCurPosY = TextOf(rs, "HOLE_LOCATION_TM_Y");
    const QString system = GetCoordinateName(TextOf(rs, "HOLE_COORDINATE"));
    if (cbCoordinate.Text() == system)
        cbCoordinate_Click();  // the same item: show the position all the same
    else
        ShowItem(cbCoordinate, system);

    txtBoringBy.SetText(TextOf(rs, "HOLE_BORING_BY"));
    txtInspectedBy.SetText(TextOf(rs, "HOLE_INSPECTED_BY"));
    txtSdate.SetText(TextOf(rs, "HOLE_DATE_FROM"));
    txtEdate.SetText(TextOf(rs, "HOLE_DATE_TO"));

    // A level below the datum shows as its amount with "-".
    auto signedLevel = [&rs](const char* column, forms::TextBox& box, forms::ControlArray<forms::OptionButton>& sign) {
        const db::Value& value = rs.Fields(QString::fromLatin1(column));
        // A null level needs nothing more: ClearHole left the box empty and the plus button
        // chosen.
        if (value.IsNull())
            return;
        const QString text = value.ToString();
        const bool below = vb::CDbl(text) < 0;
        sign(below ? 1 : 0).SetValue(true);
        // A stored "-3.25" chooses the minus button and shows "3.25", as Mid from 2 drops the
        // sign; "3.25" chooses plus and is shown unchanged.
        box.SetText(below ? vb::Mid(text, 2) : text);
    };
    signedLevel("HOLE_EL", txtEL, optEL);
    signedLevel("HOLE_WL", txtWL, optWL);

    // The column is asked for first because not every project database need have it; without it
    // the box is empty.
    txtEX.SetText(FieldExists(QStringLiteral("GEO_HEADER"), QStringLiteral("HOLE_DESC")) ? TextOf(rs, "HOLE_DESC")
                                                                                          : QString());

    // With layers, the depth and the count come from them; the stored depth is kept for the save
    // (ConfirmDepthFromLayers).
    storedDepth_ = TextOf(rs, "HOLE_TOTAL_DEPTH");
    txtDepth.SetText(storedDepth_);
    const db::Recordset layers = conn.Execute(
        QStringLiteral("select count(hole_code) as cnt, max(LAYER_DEPTH_TO) as M_DEPTH from geo_layer_info where "
                       "HOLE_CODE = ?"),
        hole);
    // A query of aggregates gives a row even when nothing matches, so the count is tested and not
    // RecordCount; without layers the maximum would be null. A stored depth of 20 with layers down
    // to 22.5 shows 22.5, while storedDepth_ keeps 20.
    if (layers.Fields(QStringLiteral("cnt")).ToDouble() >= 1) {
        layersDepth_ = TextOf(layers, "M_DEPTH");
        txtDepth.SetText(layersDepth_);
    }
    txtCashingDepth.SetText(TextOf(rs, "HOLE_CASING_DEPTH"));
    txtLayerNum.SetText(TextOf(rs, "HOLE_LAYER_NUM"));
    const db::Recordset layerCount = conn.Execute(
        QStringLiteral("select count(HOLE_CODE) as M_COUNT from geo_layer_info where HOLE_CODE = ?"), hole);
    // The stored number of layers gives way to the rows counted: 5 stored and 3 layer rows show 3.
    // Without rows the stored number stays.
    if (layerCount.Fields(QStringLiteral("M_COUNT")).ToDouble() >= 1)
        txtLayerNum.SetText(TextOf(layerCount, "M_COUNT"));

    if (txtDia.Visible())
        txtDia.SetText(TextOf(rs, "HOLE_DIA"));
    else
        ShowItem(cboDia, TextOf(rs, "HOLE_DIA"));
    txtMachine.SetText(TextOf(rs, "HOLE_BORING_MACHINE"));
    ShowItem(cboMethod, TextOf(rs, "HOLE_BORING_METHOD"));

    // The direction's two letters, then the angle. A row that holds a number alone is an angle stored
    // without its direction: it shows in the angle box (the check then asks for the direction) rather
    // than be read as a direction not in the list and lost at the next save.
    const QString direction = vb::Trim(TextOf(rs, "BORING_DIRECTIOIN"));
    const QString item = vb::Left(direction, 2);
    // "NE45" gives the item NE and the angle 45. "45" has no such item and is numeric, so all of
    // it goes to the angle box. "XX10" is neither: the list stays unchosen and the angle box shows
    // 10.
    if (cboDirection.findText(item, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0 && vb::IsNumeric(direction)) {
        txtAngle.SetText(direction);
    } else if (!direction.isEmpty()) {
        ShowItem(cboDirection, item);
        txtAngle.SetText(vb::Mid(direction, 3));
    }

    const char* pics[] = {"SITE_PIC", "CORE_PIC"};
    const char* locals[] = {"SITE_LOCAL", "CORE_LOCAL"};
    forms::TextBox* descs[] = {&txtSiteDesc, &txtCoreDesc};
    PhotoLine().Load({hole});
    for (int i = 0; i < 2; ++i) {
        // Each photo of the line as stored: its name and the path it was picked from.
        const db::Value& pic = rs.Fields(QString::fromLatin1(pics[i]));
        const db::Value& local = rs.Fields(QString::fromLatin1(locals[i]));
        // Comes before Picture_Load below, which draws from this line and not from the text box.
        PhotoLine().LoadPicture(1, i + 1, strPicPath(), pic.IsNull() ? QString() : pic.ToString(),
                                local.IsNull() ? QStringLiteral("0") : local.ToString());
        // With graph images in use the box shows the path and the photo is drawn; otherwise it
        // shows the stored name and nothing is drawn here.
        if (gUseGraphImages) {
            // "0" is the page's mark for "no photo" (a save without one writes it): no path to show
            const QString path = TextOf(rs, locals[i]);
            txtPic(i).SetText(path == QStringLiteral("0") ? QString() : path);
            Picture_Load(i);
        } else {
            txtPic(i).SetText(TextOf(rs, pics[i]));
        }
        descs[i]->SetText(TextOf(rs, i == 0 ? "SITE_DESC" : "CORE_DESC"));
    }
    return true;
}

// Empties what belongs to a borehole: the position kept by the main window, the remembered depths,
// the lists, the boxes and the photos. The items of the fixed lists stay, only their choice goes.
void frmHole::ClearHole()
{
    PageHost& main = MainWindow();
    main.MidCurPosX.clear();
    main.MidCurPosY.clear();
    storedDepth_.clear();
    layersDepth_.clear();
    for (forms::ComboBox* combo : {&cbLdistrict, &cbCoordinate, &cboDia, &cboMethod, &cboDirection})
        combo->SetListIndex(-1);
    // Emptied and not just unchosen, because its items belong to the large district that was shown
    // before.
    cbMdistrict.Clear();
    txtPName.SetText(QString());
    for (forms::TextBox* box : {&txtHoleNum, &txtHoleCode, &txtSpos, &txtlongitue, &txtlatitude,
                                &txtlongitue1, &txtlatitude1, &txtlongitue2, &txtlatitude2, &txtX, &txtY, &txtSdate,
                                &txtEdate, &txtBoringBy, &txtInspectedBy, &txtEL, &txtEX, &txtWL, &txtDepth,
                                &txtCashingDepth, &txtLayerNum, &txtDia, &txtMachine, &txtAngle, &txtPic(0),
                                &txtSiteDesc, &txtPic(1), &txtCoreDesc})
        box->SetText(QString());
    optEL(0).SetValue(true);
    optWL(0).SetValue(true);
    // The line is emptied first, since the two Picture_Load calls take the photos from it and
    // would otherwise draw the old ones again.
    PhotoLine().Load({QString()});  // no photo
    Picture_Load(0);
    Picture_Load(1);
}

// Sets the starting values of a borehole without a row. District, period and crew are left alone,
// as TakeOver fills them afterwards. Unlike ClearHole it chooses a coordinate system, so that a
// new borehole has one from the start.
void frmHole::InitHole()
{
    PageHost& main = MainWindow();
    main.MidCurPosX.clear();
    main.MidCurPosY.clear();
    // The position was emptied above, so a Click raised by this choice finds no coordinates of
    // another borehole.
    cbCoordinate.SetText(QStringLiteral("중부원점"));
    // Index 1 is the TM button, by the order of the captions in the constructor.
    optCoord(1).SetValue(true);
    for (forms::TextBox* box : {&txtlongitue, &txtlatitude, &txtlongitue1, &txtlatitude1, &txtlongitue2, &txtlatitude2,
                                &txtX, &txtY, &txtEL, &txtEX, &txtWL, &txtDepth, &txtCashingDepth, &txtLayerNum,
                                &txtDia, &txtMachine, &txtAngle, &txtPic(0), &txtSiteDesc, &txtPic(1), &txtCoreDesc})
        box->SetText(QString());
}

// Refills the list of middle districts for the large district shown. It runs on the user's choice
// and is also called outright by LoadHole and TakeOver, which need the list filled before they
// choose from it. The search goes by the large district's id, because names of middle districts
// repeat.
void frmHole::cbLdistrict_Click()
{
    HandledErrLog(ErrLog::Form, Tag("cbLdistrict_Click"), [this] {
        db::Connection& conn = ProjectConnection();
        const db::Recordset large = conn.Execute(
            QStringLiteral("select LD_ID FROM geo_district WHERE LD_DISTRICTCODE = ?"), cbLdistrict.Text());
        if (large.RecordCount() < 1)
            return;  // no large district chosen: the middle list stays
        db::Recordset rs = conn.Execute(
            QStringLiteral("select MD_ID, MD_DISTRICTCODE from geo_m_district where MD_LARGEDISTRICTID = ? order by rowid"),
            large.Fields(QStringLiteral("LD_ID")).ToString());
        FillComboFromRecordset(cbMdistrict, rs, false);
    });
}

// Serves both date buttons. The calendar is told the page and the box by name, so these strings
// have to change together with the names of the controls. The box also decides which handler's tag
// a logged failure carries.
void frmHole::OpenCalendar(const QString& box, const forms::CommandButton& button)
{
    HandledErrLog(ErrLog::Form, Tag(box == QStringLiteral("txtSdate") ? "cmdSdate_Click" : "cmdEdate_Click"),
                  [&] {
                      Calendar& calendar = forms::Instance<Calendar>();
                      // The target is named before the calendar shows, so a date picked cannot go
                      // to the box of an earlier opening.
                      calendar.AKindDate(QStringLiteral("frmHole"), box);
                      calendar.ShowBeside(button, *this);
                  });
}

void frmHole::cmdSdate_Click() { OpenCalendar(QStringLiteral("txtSdate"), cmdSdate); }

void frmHole::cmdEdate_Click() { OpenCalendar(QStringLiteral("txtEdate"), cmdEdate); }

// The whole text has to be numeric after each change: "4" and "45" stand, while "4x" empties the
// box.
void frmHole::txtAngle_Change() { RefuseNonNumeric(txtAngle); }

void frmHole::txtLayerNum_Change()
{
    HandledErrLog(ErrLog::Form, Tag("txtLayerNum_Change"), [this] { CheckTextNumeric(txtLayerNum, 2); });
}

// Leaves the page forwards: check, save, mark the page in the tree, load the next page, and change
// pages last. Each step that fails or is refused returns with this page still on screen, and the
// save is not tried on input that failed the check.
void frmHole::cmdNext_Click()
{
    RunPageCommand(*this, Tag("cmdNext_Click"), kNextFailed, [this] {
        if (!CheckHoleData() || !SaveHoleData())
            return;
        ShowSavedPage(ProjectTreeView(), Name(), PageHole());
        if (!txtHoleNum.Text().isEmpty()) {
            forms::TreeView& tree = ProjectTreeView();
            // The key of a borehole's node is its type and number followed by "Hole", so CB001 is
            // found as CB001Hole.
            const forms::Node node = tree.Nodes(vb::Mid(PageHole(), 6) + QStringLiteral("Hole"));
            // The selection is set only when another node holds it; the colour below goes to the
            // node selected after this step.
            if (tree.SelectedItem() != node)
                tree.SetSelectedItem(node);
            tree.SelectedItem().SetBackColor(forms::vbRed);
        }
        forms::Form* next = DataPageForm(QStringLiteral("frmSelectClass"));
        if (!dynamic_cast<DataPage*>(next))
            return;  // no test selection page to go to: the saved page stays
        // The next page loads for the current borehole, so the one saved here is made current
        // again after the work on the tree.
        MakeHoleCurrent(PageHole());
        if (!LoadDataPage(*next))
            return;
        Hide();
        next->Show();
        if (forms::Control* first = next->FindControl(QStringLiteral("ChkStandard")))
            first->SetFocus();
    });
}

// Leaves the page backwards. Input that passes the check is saved first, and a failed save keeps
// the page. Input that fails the check does not hold the user here as it does in cmdNext_Click:
// LeaveUnsaved decides whether the page may go without a save.
void frmHole::cmdPrev_Click()
{
    RunPageCommand(*this, Tag("cmdPrev_Click"), kPreviousFailed, [this] {
        if (CheckHoleData()) {
            if (!SaveHoleData())
                return;  // told; the page stays
            ShowSavedPage(ProjectTreeView(), Name(), PageHole());
            BackToTopo();
            return;
        }
        if (LeaveUnsaved())
            BackToTopo();
    });
}

void frmHole::BackToTopo()
{
    Hide();
    ShowDataPage(QStringLiteral("frmTopo"), QStringLiteral("txtTopography"));
}

// Shows photo Index, 0 for site and 1 for core, from PhotoLine and not from the path in the box.
// Code that changes a photo therefore updates the line first and calls this afterwards.
void frmHole::Picture_Load(int Index)
{
    HandledErrLog(ErrLog::Form, Tag("Picture_Load"), [this, Index] {
        ShowLinePicture(Image1(Index), Label_Img(Index), txtPic(Index), PhotoLine().PictureOf(1, Index + 1),
                        kEmptiedWhenMissing);
    });
}

PageEdits::Lines& frmHole::PhotoLine()
{
    PageEdits::Lines& lines = Edits().GridLines(kPhotoGrid);
    if (lines.Shown() < 1)
        lines.Load({QString()});
    return lines;
}

// Gives the text for a photo, entry 1 the site photo and entry 2 the core photo. It looks the line
// up with FindLines and does not go through PhotoLine, so reading adds no line to the edits. No
// line, no picture or graph images not in use all give "0".
QString frmHole::PhotoView::operator[](std::size_t entry) const
{
    const PageEdits::Lines* lines = page_.Edits().FindLines(kPhotoGrid);
    const PageEdits::Picture* photo = lines && gUseGraphImages ? lines->PictureOf(1, static_cast<int>(entry)) : nullptr;
    if (!photo)
        return QStringLiteral("0");
    // Empty text marks a photo that was removed, apart from "0" for one that was not there.
    if (photo->Removed())
        return QString();
    // One view type serves both columns of a photo: local_ selects the path it was picked from,
    // otherwise the stored name is given.
    if (local_)
        return photo->local;
    return photo->name.isEmpty() ? QStringLiteral("0") : photo->name;
}
