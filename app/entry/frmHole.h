#pragma once

#include "app/entry/MeridexExCalls.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/PictureFiles.h"
#include "platform/forms/Forms.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <optional>

// The borehole page "시추공 정보": the GEO_HEADER row of the current borehole (gHoleCode): name,
// district and location, coordinate system and coordinates, investigation period, driller and
// inspector, elevation and water level with their signs, depths, layer count, diameter, machine,
// method, direction and the two photos. Third page of the page order: the topography page leads here,
// Next leads to the test selection page and Previous back to the topography page.
//
// The borehole's position is held as the reference position, Bessel TM127 metres as text in the main
// window's MidCurPosX (easting) and MidCurPosY (northing); the coordinate boxes show it in the chosen
// system.
//
// Loading a stored borehole empties every field first, so that nothing of the borehole shown before is
// shown or saved as this borehole's (a null column shows empty). A new borehole (no row yet) keeps the
// site and crew of the borehole shown before for the next entry: the districts, location, dates,
// driller, inspector, the diameter, method and direction lists and the level signs; never its
// position, levels, depths or photos. The save replaces the row in one transaction; a borehole without a
// position is refused before anything is written; an empty number slot is stored as NULL.
class frmHole : public forms::Form, public DataPage, public MapPositionPage {
public:
    frmHole();
    ~frmHole() override;

    // --- Header ---
    forms::Frame fraHeader{*this, QStringLiteral("fraHeader")};
    forms::Label lblPName{*this, QStringLiteral("lblPName"), fraHeader};
    forms::MultiLineTextBox txtPName{*this, QStringLiteral("txtPName"), fraHeader};
    forms::Label lblHoleNum{*this, QStringLiteral("lblHoleNum"), fraHeader};
    forms::TextBox txtHoleNum{*this, QStringLiteral("txtHoleNum"), fraHeader};
    forms::Label lblHoleCode{*this, QStringLiteral("lblHoleCode"), fraHeader};
    forms::TextBox txtHoleCode{*this, QStringLiteral("txtHoleCode"), fraHeader};

    // --- Location and coordinates ("위치 정보") ---
    forms::Frame fraLocation{*this, QStringLiteral("fraLocation")};
    forms::Label lblPosition{*this, QStringLiteral("lblPosition"), fraLocation};
    forms::ComboBox cbLdistrict{*this, QStringLiteral("cbLdistrict"), fraLocation, forms::vbComboDropdownList};
    forms::ComboBox cbMdistrict{*this, QStringLiteral("cbMdistrict"), fraLocation, forms::vbComboDropdownList};
    forms::TextBox txtSpos{*this, QStringLiteral("txtSpos"), fraLocation};
    forms::Label lblCoordinate{*this, QStringLiteral("lblCoordinate"), fraLocation};
    forms::ComboBox cbCoordinate{*this, QStringLiteral("cbCoordinate"), fraLocation, forms::vbComboDropdownList};
    forms::Frame fraCoord{*this, QStringLiteral("fraCoord"), fraLocation};
    forms::ControlArray<forms::OptionButton> optCoord{QStringLiteral("optCoord")};
    // The grid frame: X (easting) and Y (northing).
    forms::Frame frmTM{*this, QStringLiteral("frmTM"), fraLocation};
    forms::Label lblTM{*this, QStringLiteral("lblTM"), frmTM};
    forms::TextBox txtX{*this, QStringLiteral("txtX"), frmTM};
    forms::TextBox txtY{*this, QStringLiteral("txtY"), frmTM};
    forms::Label lblTMDirection{*this, QStringLiteral("lblTMDirection"), frmTM};
    forms::Label lblTMExample{*this, QStringLiteral("lblTMExample"), frmTM};
    // The degree frame: longitude and latitude in degrees, minutes and seconds.
    forms::Frame frmNTM{*this, QStringLiteral("frmNTM"), fraLocation};
    forms::Label lblLongitude{*this, QStringLiteral("lblLongitude"), frmNTM};
    forms::TextBox txtlongitue{*this, QStringLiteral("txtlongitue"), frmNTM};
    forms::TextBox txtlongitue1{*this, QStringLiteral("txtlongitue1"), frmNTM};
    forms::TextBox txtlongitue2{*this, QStringLiteral("txtlongitue2"), frmNTM};
    forms::Label lblLatitude{*this, QStringLiteral("lblLatitude"), frmNTM};
    forms::TextBox txtlatitude{*this, QStringLiteral("txtlatitude"), frmNTM};
    forms::TextBox txtlatitude1{*this, QStringLiteral("txtlatitude1"), frmNTM};
    forms::TextBox txtlatitude2{*this, QStringLiteral("txtlatitude2"), frmNTM};
    forms::Label lblDegreeEnd{*this, QStringLiteral("lblDegreeEnd"), frmNTM};
    forms::Label lblDegreeUnits{*this, QStringLiteral("lblDegreeUnits"), frmNTM};
    forms::Label lblDegreeExample{*this, QStringLiteral("lblDegreeExample"), frmNTM};
    forms::CommandButton cmdInput{*this, QStringLiteral("cmdInput"), fraLocation};
    forms::CommandButton cmdHole{*this, QStringLiteral("cmdHole"), fraLocation};

    // --- Tabs: borehole data and photos ---
    forms::SSTab SSTab1{*this, QStringLiteral("SSTab1"), nullptr, 2};
    forms::Label lblPeriod{*this, QStringLiteral("lblPeriod"), SSTab1.Page(0)};
    forms::TextBox txtSdate{*this, QStringLiteral("txtSdate"), SSTab1.Page(0)};
    forms::CommandButton cmdSdate{*this, QStringLiteral("cmdSdate"), SSTab1.Page(0)};
    forms::Label lblPeriodTo{*this, QStringLiteral("lblPeriodTo"), SSTab1.Page(0)};
    forms::TextBox txtEdate{*this, QStringLiteral("txtEdate"), SSTab1.Page(0)};
    forms::CommandButton cmdEdate{*this, QStringLiteral("cmdEdate"), SSTab1.Page(0)};
    forms::Label lblBoringBy{*this, QStringLiteral("lblBoringBy"), SSTab1.Page(0)};
    forms::TextBox txtBoringBy{*this, QStringLiteral("txtBoringBy"), SSTab1.Page(0)};
    forms::Label lblInspectedBy{*this, QStringLiteral("lblInspectedBy"), SSTab1.Page(0)};
    forms::TextBox txtInspectedBy{*this, QStringLiteral("txtInspectedBy"), SSTab1.Page(0)};
    forms::Label lblEL{*this, QStringLiteral("lblEL"), SSTab1.Page(0)};
    forms::TextBox txtEL{*this, QStringLiteral("txtEL"), SSTab1.Page(0)};
    forms::Frame fraEL{*this, QStringLiteral("fraEL"), SSTab1.Page(0)};
    forms::ControlArray<forms::OptionButton> optEL{QStringLiteral("optEL")};
    forms::Label lblELUnit{*this, QStringLiteral("lblELUnit"), SSTab1.Page(0)};
    forms::Label lblWL{*this, QStringLiteral("lblWL"), SSTab1.Page(0)};
    forms::TextBox txtWL{*this, QStringLiteral("txtWL"), SSTab1.Page(0)};
    forms::Frame fraWL{*this, QStringLiteral("fraWL"), SSTab1.Page(0)};
    forms::ControlArray<forms::OptionButton> optWL{QStringLiteral("optWL")};
    forms::Label lblWLUnit{*this, QStringLiteral("lblWLUnit"), SSTab1.Page(0)};
    forms::Label lblDepth{*this, QStringLiteral("lblDepth"), SSTab1.Page(0)};
    forms::TextBox txtDepth{*this, QStringLiteral("txtDepth"), SSTab1.Page(0)};
    forms::Label lblDepthUnit{*this, QStringLiteral("lblDepthUnit"), SSTab1.Page(0)};
    forms::Label lblCashingDepth{*this, QStringLiteral("lblCashingDepth"), SSTab1.Page(0)};
    forms::TextBox txtCashingDepth{*this, QStringLiteral("txtCashingDepth"), SSTab1.Page(0)};
    forms::Label lblCashingUnit{*this, QStringLiteral("lblCashingUnit"), SSTab1.Page(0)};
    forms::Label lblLayerNum{*this, QStringLiteral("lblLayerNum"), SSTab1.Page(0)};
    forms::TextBox txtLayerNum{*this, QStringLiteral("txtLayerNum"), SSTab1.Page(0)};
    forms::Label lblLayerUnit{*this, QStringLiteral("lblLayerUnit"), SSTab1.Page(0)};
    forms::Label lblDia{*this, QStringLiteral("lblDia"), SSTab1.Page(0)};
    forms::ComboBox cboDia{*this, QStringLiteral("cboDia"), SSTab1.Page(0), forms::vbComboDropdownList};
    forms::TextBox txtDia{*this, QStringLiteral("txtDia"), SSTab1.Page(0)};
    forms::Label lblMachine{*this, QStringLiteral("lblMachine"), SSTab1.Page(0)};
    forms::TextBox txtMachine{*this, QStringLiteral("txtMachine"), SSTab1.Page(0)};
    forms::Label lblMethod{*this, QStringLiteral("lblMethod"), SSTab1.Page(0)};
    forms::ComboBox cboMethod{*this, QStringLiteral("cboMethod"), SSTab1.Page(0), forms::vbComboDropdownList};
    forms::Label lblDirection{*this, QStringLiteral("lblDirection"), SSTab1.Page(0)};
    forms::ComboBox cboDirection{*this, QStringLiteral("cboDirection"), SSTab1.Page(0), forms::vbComboDropdownList};
    forms::TextBox txtAngle{*this, QStringLiteral("txtAngle"), SSTab1.Page(0)};
    forms::Label lblAngleUnit{*this, QStringLiteral("lblAngleUnit"), SSTab1.Page(0)};
    forms::Label lblEX{*this, QStringLiteral("lblEX"), SSTab1.Page(0)};
    forms::TextBox txtEX{*this, QStringLiteral("txtEX"), SSTab1.Page(0)};
    // Photos: index 0 the site photo, 1 the core photo.
    forms::ControlArray<forms::Label> Label19{QStringLiteral("Label19")};
    forms::ControlArray<forms::TextBox> txtPic{QStringLiteral("txtPic")};
    forms::ControlArray<forms::CommandButton> cmdPic{QStringLiteral("cmdPic")};
    forms::ControlArray<forms::CommandButton> cmbPic_Delete{QStringLiteral("cmbPic_Delete")};
    forms::ControlArray<forms::Image> Image1{QStringLiteral("Image1")};
    forms::ControlArray<forms::Label> Label_Img{QStringLiteral("Label_Img")};
    forms::Label lblSiteDesc{*this, QStringLiteral("lblSiteDesc"), SSTab1.Page(1)};
    forms::TextBox txtSiteDesc{*this, QStringLiteral("txtSiteDesc"), SSTab1.Page(1)};
    forms::Label lblCoreDesc{*this, QStringLiteral("lblCoreDesc"), SSTab1.Page(1)};
    forms::TextBox txtCoreDesc{*this, QStringLiteral("txtCoreDesc"), SSTab1.Page(1)};

    // The photo picker.
    forms::CommonDialog CommonDialog1{QStringLiteral("CommonDialog1")};

    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext")};
    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev")};

    // --- Public procedures ---
    // Loads the borehole gHoleCode (the first hole of the project when none is current), which becomes
    // the page's (PageHole): every field
    // is emptied first, then filled from the row; a borehole without a row stays empty.
    void SettingHole();
    // Shows the reference position in the chosen system (after a position was picked on the map) and
    // puts the borehole's one marker there, in place of the one at its stored position.
    void CoordinateChange() override;
    // Shows the reference position in the boxes of the chosen system, or, while the capture flag is
    // set, takes the boxes into the reference position. Conversions go through MeridexEx; one that
    // fails (a missing library or function, a point it cannot convert, a reference position that is no
    // number) is told and logged, and a show then empties the boxes rather than leave numbers of
    // another system in them.
    void ConvertCoordinate();
    // The MeridexEx library the conversions bind to (by default "MeridexEx" beside the program); the
    // functions are bound again at their next call.
    void UseMeridexEx(const QString& libraryName);
    // The required fields in their fixed order; the first that is missing is told and takes the focus.
    // An angle typed without a direction is refused last, the direction list taking the focus.
    bool CheckHoleData();
    // Replaces the borehole's GEO_HEADER row in one transaction. A borehole without a position is
    // refused with "좌표를 입력하세요."; a failure is told and logged and leaves the old row. False then.
    bool SaveHoleData();
    // Moves the map to the extent of the chosen district (nothing when it has none).
    void MapMove();

    // DataPage
    void Setting() override { SettingHole(); }
    bool Check() override { return CheckHoleData(); }
    bool Save() override { return SaveHoleData(); }

    // The photos' names and the paths they were picked from, as the save stores them; entry 1 the site
    // photo, 2 the core photo; "0" = none, "" = deleted on the page (the save stores null, then removes the
    // file). Views onto the photo line of the page's edit state (PhotoLine): the stored name read by the
    // load, a pick, a photo deleted. Without graph images the boxes hold the names, and both read "0".
    class PhotoView {
    public:
        PhotoView(const frmHole& page, bool local) : page_(page), local_(local) {}
        QString operator[](std::size_t entry) const;

    private:
        const frmHole& page_;
        bool local_;
    };
    const PhotoView strPicName{*this, false};
    const PhotoView strPicLocal{*this, true};
    // The borehole photo folder: gImagePath & "/HOLE".
    QString strPicPath() const { return ProjectPictureFolder(QStringLiteral("/HOLE")); }

protected:
    void Form_Load() override;
    // A page left without saving (or let go) leaves the map showing the borehole where it is stored; a
    // page closed ends the map's placing of the borehole.
    void hideEvent(QHideEvent* event) override;

private:
    void Layout();
    void SetCbClass();
    // Empties every field of the page, the reference position and the photos.
    void ClearHole();
    // The reset of a borehole that has no row yet: no position, "중부원점" in grid metres.
    void InitHole();
    // Reads the row of the page's hole (PageHole) into the emptied page; false when the borehole has no
    // row yet.
    bool LoadHole();
    // What a new borehole takes over from the borehole shown before it.
    struct CarriedOver {
        QString large, middle, spos, sdate, edate, boringBy, inspectedBy;
        int dia = -1, method = -1, direction = -1;
        bool elPlus = true, wlPlus = true;
    };
    CarriedOver Carry() const;
    void TakeOver(const CarriedOver& before);
    void cbLdistrict_Click();
    void cbCoordinate_Click();
    void cbCoordinate_DropDown();
    void optCoord_Click(int Index);
    void optCoord_Check();
    // The coordinate area's handlers: typing checks, focus and the range check when a box is left.
    void ConnectCoordinateBoxes();
    void txtX_Change();
    void txtY_Change();
    // The position on one axis ("X" easting/longitude, "Y" northing/latitude) of the box kind left
    // ("TM" grid, "NTM" degrees), brought into Bessel TM127 and tested against the extent of Korea;
    // a refused value is told and its box emptied. Empty when there was no check to make or it failed.
    std::optional<bool> CheckCoordBoundaryLine(const QString& axis, const QString& boxKind);
    std::optional<bool> BoundaryOfAxis(bool isX, const QString& boxKind);
    void ConvertCoordinateBody();
    void CaptureCoordinate(const QString& system);
    void ShowCoordinate(const QString& system);
    // Writes shown coordinates without counting them as the user's typing.
    void ShowText(forms::TextBox& box, const QString& text);
    void ShowDegrees(double packed, forms::TextBox& degrees, forms::TextBox& minutes, forms::TextBox& seconds);
    void EmptyShownBoxes();
    void EmptyCoordinateBoxes(bool grid, bool degrees);
    MeridexExCalls& MeridexEx();
    void cmdSdate_Click();
    void cmdEdate_Click();
    void cmdNext_Click();
    void cmdPrev_Click();
    void BackToTopo();
    void txtAngle_Change();
    void txtLayerNum_Change();
    // A number box (depths, levels) takes only what can begin a number: a letter, a Korean syllable or a
    // control character typed or pasted is told ("숫자를 입력하세요") and leaves the box as it was.
    void RefuseNonNumberTyping(forms::TextBox& box);
    // Shows photo Index (0 site, 1 core) as its line holds it: the pick, the stored photo or none.
    void Picture_Load(int Index);
    // The page's one photo line (made when the page holds none): slot 1 the site photo, 2 the core photo.
    static constexpr int kPhotoGrid = 0;
    PageEdits::Lines& PhotoLine();
    // "지도 선택 입력": the map switched into placing this borehole (ControlHole 1 with the full hole
    // code), after the map moved to its district.
    void cmdHole_Click();
    // "좌표 직접 입력": the shown coordinates become the reference position, the borehole's marker goes
    // there and the map centres on it.
    void cmdInput_Click();
    // The steps of "좌표 직접 입력"; false, after "좌표를 입력하세요.", when no position is held. A
    // failed map call is told but leaves the position held.
    bool PutHoleOnMap();
    // The ids the map may show the page's borehole under: its code, its number, the shown number.
    QStringList HoleMarkerIds() const;
    // Every marker of the borehole off the map (one borehole, one marker), then its marker at (x, y)
    // under id.
    void MarkHoleOnMap(double x, double y, const QString& id);
    // When the page holds input not saved (a position picked on the map among it): the borehole's
    // marker goes back to the stored position (off the map when none is stored).
    void PutStoredHoleOnMap();
    // Ends the map's placing of this borehole ("지도 선택 입력") when the page is closed or loads a
    // borehole: a pick belongs to the borehole the page holds, and a closed page takes none.
    void EndMapPick();
    // Photo Index (0 site, 1 core): picked and copied into the photo folder, or deleted from the page,
    // the row and the folder. A failure is told and logged.
    void cmdPic_Click(int Index);
    void cmbPic_Delete_Click(int Index);
    // The stored name of photo Index: the full hole code, "_I1" (site) or "_I2" (core), ".jpg".
    QString PhotoName(int Index) const;
    void OpenCalendar(const QString& box, const forms::CommandButton& button);

    // A grid box must hold a number other than 0; otherwise the message, the box emptied and given the
    // focus, and false.
    bool Check_txtX();
    bool Check_txtY();
    bool CheckGridBox(forms::TextBox& box, const QString& message, const QString& tag);
    // The degree boxes of the longitude or latitude ("경도", "위도"), read as the capture and the save read
    // them: once the degrees box holds text, each box that holds text must be a number ("경도좌표를 숫자로
    // 입력하세요", the focus into that box) and the minutes and seconds lie from 0 to under 60
    // ("경도의 분을 0 이상 60 미만의 숫자로 입력하세요", the focus into that box); false after the message.
    // Blank minutes and seconds are 0.
    bool Check_txtlongitue();
    bool Check_txtlatitude();
    bool CheckDegreeBoxes(forms::TextBox& degrees, forms::TextBox& minutes, forms::TextBox& seconds,
                          const QString& axis, const QString& tag);
    // The shown position as the save will take and store it: under "WGS84" and "GRS80" the degree boxes
    // (Check_txtlongitue, Check_txtlatitude); a position typed since it was shown also its grid boxes and
    // the extent of Korea on both axes (CheckCoordBoundaryLine). The first refusal is told; false then.
    bool CheckShownPosition();
    // An angle shown without a direction, which the stored text cannot hold, is told
    // ("각도를 입력하려면 시추 방향을 선택하세요!") and the direction list takes the focus; false then.
    bool CheckDirection();
    // A refused box takes the keyboard back; the leave of the box it is taken from checks nothing then.
    void FocusRefusedBox(forms::TextBox& box);
    // The shown coordinates taken into the reference position (when typed since they were shown); false
    // when none is held afterwards.
    bool TakeShownPosition();
    // The row's values, in the order of the insert, and the insert itself.
    void WriteHole(bool withDesc);
    // Where the load showed the deepest layer's bottom in place of a stored depth that differs from it
    // and the box still shows it, the save asks before it replaces the stored depth (the layer page's
    // question); 아니오 shows the stored depth again, and the save keeps it.
    void ConfirmDepthFromLayers();

    bool bInDropDown = false;
    bool bInOptionClick = false;
    // Set while cbCoordinate_Click sets the option buttons: their clicks leave the conversion to it.
    bool bSettingOptions = false;
    // Set while the page itself writes the coordinate boxes (a show, a clearing).
    bool bWritingCoords = false;
    // The user changed a coordinate box since the reference position was last shown or taken: a
    // switch of the system then takes the typed position rather than show the held one.
    bool bCoordEdited = false;
    // Set while a check gives the keyboard back to the box it refused.
    bool bFocusingRefusedBox = false;
    // Set by a conversion that failed (and was told), for the save that asked for it.
    bool bConversionFailed = false;
    // HOLE_TOTAL_DEPTH as the load read it (or the last save wrote it), and the deepest layer's bottom
    // the load showed in its place (empty when the borehole has no layers).
    QString storedDepth_;
    QString layersDepth_;
    // The last text of each number box that could begin a number, given back when typing is refused.
    std::map<const forms::TextBox*, QString> numberTexts_;
    // The map was put into placing the page's borehole (ControlHole 1) and has not handed a pick back.
    bool bMapPicking = false;
    std::unique_ptr<MeridexExCalls> meridexEx_;
    QString meridexExLibrary_;
};
