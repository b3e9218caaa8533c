// The coordinate area of the borehole page: the system list and the form options, the conversion
// between the shown boxes and the reference position (Bessel TM127 metres in the main window) through
// the MeridexEx flat functions, the checks of the boxes and the range check when a box is left.
//
// Every conversion goes through Bessel TM127. The MeridexEx functions take the northing (or latitude)
// as x and the easting (or longitude) as y, except the GRS80 TM127 and UTM-K functions, which take the
// easting as x. On this page X is always the easting and Y the northing.
#include "app/entry/frmHole.h"

#include "app/entry/EntryPages.h"
#include "app/entry/MeridexExCalls.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/UserMessages.h"
#include "app/pagekit/PageHost.h"

#include <QTimer>
#include <utility>

namespace {

const QString kCentral = QStringLiteral("중부원점");

bool IsBessel(const QString& system)
{
    return system == QStringLiteral("동해원점") || system == QStringLiteral("동부원점") || system == kCentral ||
           system == QStringLiteral("서부원점");
}

bool IsDatum(const QString& system) { return system == QStringLiteral("WGS84") || system == QStringLiteral("GRS80"); }

// The origin-to-origin functions of the three Bessel origins other than the central one.
struct BesselZone {
    const char* name;
    const char* toTM127;
    const char* fromTM127;
};

const BesselZone* ZoneOf(const QString& system)
{
    static const BesselZone zones[] = {
        {"동해원점", MeridexExNames::BesselTM131_To_BesselTM127, MeridexExNames::BesselTM127_To_BesselTM131},
        {"동부원점", MeridexExNames::BesselTM129_To_BesselTM127, MeridexExNames::BesselTM127_To_BesselTM129},
        {"서부원점", MeridexExNames::BesselTM125_To_BesselTM127, MeridexExNames::BesselTM127_To_BesselTM125},
    };
    for (const BesselZone& zone : zones)
        if (system == QString::fromUtf8(zone.name))
            return &zone;
    return nullptr;
}

// Sets a flag for the length of a scope and puts back what it held, however the scope is left.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = before_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool before_;
};

// A point the library could not convert is an error of the procedure, never a number to show or keep.
void RequireConverted(double xo, double yo)
{
    if (!Converted(xo, yo))
        throw vb::VbError(5, QStringLiteral("MeridexEx could not convert the point"));
}

QString GridText(double value) { return vb::Format(value, QStringLiteral("#########.###")); }

// Degrees, minutes and seconds joined into decimal degrees: the minutes are added first, then the
// seconds. Blank minutes or seconds count as 0, as the save packs them; a box that is no number is a
// type mismatch.
double JoinDegrees(const forms::TextBox& degrees, const forms::TextBox& minutes, const forms::TextBox& seconds)
{
    auto number = [](const forms::TextBox& box) {
        const QString text = vb::Trim(box.Text());
        return text.isEmpty() ? 0.0 : vb::CDbl(text);
    };
    double value = vb::CDbl(degrees.Text()) + number(minutes) / 60;
    value = value + number(seconds) / 3600;
    return value;
}

// The accepted extent of Korea, in Bessel TM127 metres and in decimal degrees; the bounds belong to it.
struct Extent {
    double low, high;
    bool Holds(double value) const { return low <= value && value <= high; }  // NaN is outside
};
constexpr Extent kGridX{-20000, 550000};
constexpr Extent kGridY{-44000, 560000};
constexpr Extent kLongitude{124, 131};
constexpr Extent kLatitude{33, 38};

}  // namespace

frmHole::~frmHole() = default;

MeridexExCalls& frmHole::MeridexEx()
{
    if (!meridexEx_)
        meridexEx_ = meridexExLibrary_.isEmpty() ? std::make_unique<MeridexExCalls>()
                                                 : std::make_unique<MeridexExCalls>(meridexExLibrary_);
    return *meridexEx_;
}

void frmHole::UseMeridexEx(const QString& libraryName)
{
    meridexExLibrary_ = libraryName;
    meridexEx_.reset();
}

void frmHole::ConnectCoordinateBoxes()
{
    txtX.Change = [this] { txtX_Change(); };
    txtY.Change = [this] { txtY_Change(); };
    SelectAllOnFocus(txtX);
    SelectAllOnFocus(txtY);
    txtX.LostFocus = [this] { CheckCoordBoundaryLine(QStringLiteral("X"), QStringLiteral("TM")); };
    txtY.LostFocus = [this] { CheckCoordBoundaryLine(QStringLiteral("Y"), QStringLiteral("TM")); };
    for (forms::TextBox* box : {&txtlongitue, &txtlongitue1, &txtlongitue2}) {
        box->LostFocus = [this] { CheckCoordBoundaryLine(QStringLiteral("X"), QStringLiteral("NTM")); };
        box->Change = [this] { bCoordEdited = bCoordEdited || !bWritingCoords; };
    }
    for (forms::TextBox* box : {&txtlatitude, &txtlatitude1, &txtlatitude2}) {
        box->LostFocus = [this] { CheckCoordBoundaryLine(QStringLiteral("Y"), QStringLiteral("NTM")); };
        box->Change = [this] { bCoordEdited = bCoordEdited || !bWritingCoords; };
    }
}

void frmHole::txtX_Change()
{
    bCoordEdited = bCoordEdited || !bWritingCoords;
    RefuseNonNumeric(txtX);
}

void frmHole::txtY_Change()
{
    bCoordEdited = bCoordEdited || !bWritingCoords;
    // A leading "-" passes while it is typed: a northing south of the origin's false northing.
    if (vb::Left(txtY.Text(), 1) != QStringLiteral("-"))
        RefuseNonNumeric(txtY);
}

// --- System and form ---

void frmHole::optCoord_Click(int)
{
    if (bSettingOptions)
        return;  // cbCoordinate_Click sets the options and converts when it has set them
    FlagScope optionClick(bInOptionClick);
    cbCoordinate_Click();
}

void frmHole::optCoord_Check()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Hole -> optCoord_Check "), [this] {
        if (!IsDatum(cbCoordinate.Text()))
            return;
        const bool degrees = optCoord(0).Value();
        frmNTM.SetVisible(degrees);
        frmTM.SetVisible(!degrees);
    });
}

void frmHole::cbCoordinate_Click()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Hole -> cbCoordinate_Click "), [this] {
        const QString system = cbCoordinate.Text();
        auto setOptions = [this](std::array<bool, 4> enabled, int selected) {
            FlagScope setting(bSettingOptions);
            for (int i = 0; i < 4; ++i) {
                optCoord(i).SetEnabled(enabled[static_cast<std::size_t>(i)]);
                optCoord(i).SetValue(i == selected);
            }
        };
        if (IsBessel(system)) {
            frmNTM.SetVisible(false);
            frmTM.SetVisible(true);
            setOptions({false, true, false, false}, 1);
        } else if (IsDatum(system)) {
            if (bInOptionClick) {
                if (!bInDropDown)
                    optCoord_Check();
            } else if (!bInDropDown) {
                frmNTM.SetVisible(true);
                frmTM.SetVisible(false);
                if (system == QStringLiteral("WGS84"))
                    setOptions({true, false, true, false}, 0);
                else
                    setOptions({true, true, false, true}, 0);
            }
        } else {
            return;
        }
        ConvertCoordinate();
    });
}

void frmHole::cbCoordinate_DropDown()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Hole -> cbCoordinate_DropDown "), [this] {
        const PageHost& main = MainWindow();
        const bool held = vb::Trim(main.MidCurPosX).size() > 1 || vb::Trim(main.MidCurPosY).size() > 1;
        // A held position stays unless the user typed another one since it was shown.
        if (held && !bCoordEdited)
            return;
        FlagScope capture(bInDropDown);
        const QString system = cbCoordinate.Text();
        auto gridComplete = [this] {
            return !txtX.Text().isEmpty() && !txtY.Text().isEmpty() && vb::IsNumeric(txtX.Text()) &&
                   vb::IsNumeric(txtY.Text());
        };
        auto degreesComplete = [this] {
            for (const forms::TextBox* box : {&txtlongitue, &txtlongitue1, &txtlongitue2, &txtlatitude, &txtlatitude1,
                                              &txtlatitude2})
                if (vb::Trim(box->Text()).isEmpty())
                    return false;
            return true;
        };
        bool complete = false;
        if (IsBessel(system))
            complete = gridComplete();
        else if (system == QStringLiteral("WGS84"))
            complete = optCoord(0).Value() ? degreesComplete() : optCoord(2).Value() && gridComplete();
        else if (system == QStringLiteral("GRS80"))
            complete = optCoord(0).Value() ? degreesComplete()
                                           : (optCoord(1).Value() || optCoord(3).Value()) && gridComplete();
        if (complete)
            ConvertCoordinate();
    });
}

bool frmHole::TakeShownPosition()
{
    bConversionFailed = false;
    // A held position the boxes show as it was shown (nothing typed since) stays as it is: taking the shown
    // numbers back would move it at every save, by their rounding and, for degrees of WGS84 or GRS80, by
    // the millimetres the datum shift loses on its way there and back.
    if (const PageHost& main = MainWindow();
        !bCoordEdited && !vb::Trim(main.MidCurPosX).isEmpty() && !vb::Trim(main.MidCurPosY).isEmpty())
        return true;
    {
        FlagScope capture(bInDropDown);
        cbCoordinate_Click();
    }
    // A typed position that could not be converted is no position, even while an older one is held.
    if (bConversionFailed)
        return false;
    const PageHost& main = MainWindow();
    return !vb::Trim(main.MidCurPosX).isEmpty() && !vb::Trim(main.MidCurPosY).isEmpty();
}

// --- Conversion ---

void frmHole::ConvertCoordinate()
{
    const bool capture = bInDropDown;
    QString failure;
    if (HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Hole-> ConvertCoordinate "),
                      [this] { ConvertCoordinateBody(); }, KeepDescription(&failure)))
        return;
    bConversionFailed = true;
    // No numbers of another system or borehole stay in the boxes as if they were this position.
    if (!capture)
        EmptyShownBoxes();
    TellFailure(QStringLiteral("좌표를 변환할 수 없습니다."), failure);
}

void frmHole::ConvertCoordinateBody()
{
    const PageHost& main = MainWindow();
    if (main.MidCurPosX == QStringLiteral("0") || main.MidCurPosY == QStringLiteral("0")) {
        forms::MsgBox(QStringLiteral("*** ConvertCoordinate ***    MIdCurPos X/Y == 0"));
        return;
    }
    const QString system = cbCoordinate.Text();
    if (!IsBessel(system) && !IsDatum(system))
        return;
    if (bInDropDown)
        CaptureCoordinate(system);
    else
        ShowCoordinate(system);
}

void frmHole::CaptureCoordinate(const QString& system)
{
    PageHost& main = MainWindow();
    // Both checks of a pair run, so both messages can show.
    auto gridChecked = [this] {
        const bool x = Check_txtX();
        const bool y = Check_txtY();
        return x && y;
    };
    auto degreesChecked = [this] {
        const bool longitude = Check_txtlongitue();
        const bool latitude = Check_txtlatitude();
        return longitude && latitude;
    };
    double xo = 0, yo = 0;
    if (system == kCentral) {
        if (!gridChecked())
            return;
        main.MidCurPosX = txtX.Text();
        main.MidCurPosY = txtY.Text();
    } else if (const BesselZone* zone = ZoneOf(system)) {
        if (!gridChecked())
            return;
        MeridexEx().ZoneToZone(zone->toTM127, vb::CDbl(txtY.Text()), vb::CDbl(txtX.Text()), xo, yo);
        RequireConverted(xo, yo);
        main.MidCurPosX = vb::CStr(yo);
        main.MidCurPosY = vb::CStr(xo);
    } else {
        const bool wgs = system == QStringLiteral("WGS84");
        if (optCoord(0).Value()) {
            if (!degreesChecked())
                return;
            const double longitude = JoinDegrees(txtlongitue, txtlongitue1, txtlongitue2);
            const double latitude = JoinDegrees(txtlatitude, txtlatitude1, txtlatitude2);
            MeridexEx().Datum(wgs ? MeridexExNames::WGS84Geodetic_to_BesselTM127
                                  : MeridexExNames::GRS80Geodetic_to_BesselTM127,
                              1, latitude, longitude, xo, yo);
            RequireConverted(xo, yo);
            main.MidCurPosX = vb::CStr(yo);
            main.MidCurPosY = vb::CStr(xo);
        } else if (wgs && optCoord(2).Value()) {
            if (!gridChecked())
                return;
            MeridexEx().Datum(MeridexExNames::WGS84UTM_to_BesselTM127, 1, vb::CDbl(txtY.Text()),
                              vb::CDbl(txtX.Text()), xo, yo);
            RequireConverted(xo, yo);
            main.MidCurPosX = vb::CStr(yo);
            main.MidCurPosY = vb::CStr(xo);
        } else if (!wgs && (optCoord(1).Value() || optCoord(3).Value())) {
            if (!gridChecked())
                return;
            MeridexEx().Datum(optCoord(1).Value() ? MeridexExNames::GRS80TM127_to_BesselTM127
                                                  : MeridexExNames::GRS80UTMK_to_BesselTM127,
                              1, vb::CDbl(txtX.Text()), vb::CDbl(txtY.Text()), xo, yo);
            RequireConverted(xo, yo);
            main.MidCurPosX = vb::CStr(xo);
            main.MidCurPosY = vb::CStr(yo);
        } else {
            return;
        }
    }
    bCoordEdited = false;
}

void frmHole::ShowCoordinate(const QString& system)
{
    const PageHost& main = MainWindow();
    const QString refX = vb::Trim(main.MidCurPosX);
    const QString refY = vb::Trim(main.MidCurPosY);
    if (refX.isEmpty() || refY.isEmpty()) {
        EmptyCoordinateBoxes(true, true);  // no position held: nothing to show in any system
        bCoordEdited = false;
        return;
    }
    const double easting = vb::CDbl(refX);
    const double northing = vb::CDbl(refY);
    double xo = 0, yo = 0;
    if (system == kCentral) {
        ShowText(txtX, GridText(easting));
        ShowText(txtY, GridText(northing));
    } else if (const BesselZone* zone = ZoneOf(system)) {
        MeridexEx().ZoneToZone(zone->fromTM127, northing, easting, xo, yo);
        RequireConverted(xo, yo);
        ShowText(txtX, GridText(yo));
        ShowText(txtY, GridText(xo));
    } else {
        const bool wgs = system == QStringLiteral("WGS84");
        if (optCoord(0).Value()) {
            MeridexEx().Datum(wgs ? MeridexExNames::BesselTM127_to_WGS84Geodetic
                                  : MeridexExNames::BesselTM127_to_GRS80Geodetic,
                              2, northing, easting, xo, yo);
            RequireConverted(xo, yo);
            const double longitude = MeridexEx().DegreeToDms(yo);
            const double latitude = MeridexEx().DegreeToDms(xo);
            RequireConverted(longitude, latitude);
            ShowDegrees(longitude, txtlongitue, txtlongitue1, txtlongitue2);
            ShowDegrees(latitude, txtlatitude, txtlatitude1, txtlatitude2);
        } else if (wgs && optCoord(2).Value()) {
            MeridexEx().Datum(MeridexExNames::BesselTM127_to_WGS84UTM, 2, northing, easting, xo, yo);
            RequireConverted(xo, yo);
            ShowText(txtX, GridText(yo));
            ShowText(txtY, GridText(xo));
        } else if (!wgs && (optCoord(1).Value() || optCoord(3).Value())) {
            MeridexEx().Datum(optCoord(1).Value() ? MeridexExNames::BesselTM127_to_GRS80TM127
                                                  : MeridexExNames::BesselTM127_to_GRS80UTMK,
                              2, easting, northing, xo, yo);
            RequireConverted(xo, yo);
            ShowText(txtX, GridText(xo));
            ShowText(txtY, GridText(yo));
        } else {
            return;
        }
    }
    // The boxes of the other form would hold another system's numbers: they go.
    const bool degrees = IsDatum(system) && optCoord(0).Value();
    EmptyCoordinateBoxes(degrees, !degrees);
    bCoordEdited = false;
}

void frmHole::ShowText(forms::TextBox& box, const QString& text)
{
    FlagScope writing(bWritingCoords);
    box.SetText(text);
}

// Packed degrees (ddd.mmss and the seconds' fraction) split into the three boxes: the whole degrees,
// two digits of minutes, then two digits of seconds, a point and the rest (127.0312345678 gives 127, 03
// and 12.345678; 127.3 gives 127, 30 and "00.").
void frmHole::ShowDegrees(double packed, forms::TextBox& degrees, forms::TextBox& minutes, forms::TextBox& seconds)
{
    QString text = vb::Format(packed, QStringLiteral("##0.##############"));
    qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0) {
        point = text.size();
        text += QLatin1Char('.');
    }
    while (text.size() - point - 1 < 4)
        text += QLatin1Char('0');
    ShowText(degrees, text.left(point));
    ShowText(minutes, text.mid(point + 1, 2));
    ShowText(seconds, text.mid(point + 3, 2) + QStringLiteral(".") + text.mid(point + 5));
}

void frmHole::EmptyShownBoxes()
{
    const bool degrees = IsDatum(cbCoordinate.Text()) && optCoord(0).Value();
    EmptyCoordinateBoxes(!degrees, degrees);
}

void frmHole::EmptyCoordinateBoxes(bool grid, bool degrees)
{
    if (grid) {
        ShowText(txtX, QString());
        ShowText(txtY, QString());
    }
    if (degrees)
        for (forms::TextBox* box : {&txtlongitue, &txtlongitue1, &txtlongitue2, &txtlatitude, &txtlatitude1,
                                    &txtlatitude2})
            ShowText(*box, QString());
}

// --- Checks of the boxes ---

void frmHole::FocusRefusedBox(forms::TextBox& box)
{
    {
        FlagScope refocusing(bFocusingRefusedBox);
        box.SetFocus();
    }
    // A box refused while it is left clears its selection once its leave is over: its text is chosen
    // again then, so that what is typed next replaces it.
    QTimer::singleShot(0, &box, [&box] {
        if (box.hasFocus())
            box.selectAll();
    });
}

bool frmHole::CheckGridBox(forms::TextBox& box, const QString& message, const QString& tag)
{
    bool passed = false;
    HandledErrLog(ErrLog::Form, tag, [&] {
        const QString text = box.Text();
        if (text == QStringLiteral("0") || text.isEmpty() || !vb::IsNumeric(text)) {
            Inform(message);
            box.SetText(QString());
            FocusRefusedBox(box);
            return;
        }
        passed = true;
    });
    return passed;
}

bool frmHole::Check_txtX()
{
    return CheckGridBox(txtX, QStringLiteral("TM(X)좌표를 숫자로 입력하세요"), QStringLiteral(" [Err]Hole-> Check_txtX "));
}

bool frmHole::Check_txtY()
{
    return CheckGridBox(txtY, QStringLiteral("TM(Y)좌표를 숫자로 입력하세요"), QStringLiteral(" [Err]Hole-> Check_txtY "));
}

bool frmHole::CheckDegreeBoxes(forms::TextBox& degrees, forms::TextBox& minutes, forms::TextBox& seconds,
                               const QString& axis, const QString& tag)
{
    bool passed = false;
    HandledErrLog(ErrLog::Form, tag, [&] {
        // Without its degrees the triple holds no angle yet: nothing to read (the page's check asks for
        // the degrees). Blank minutes and seconds are 0, as the capture and the save read them.
        if (vb::Trim(degrees.Text()).isEmpty()) {
            passed = true;
            return;
        }
        // The box that is no number takes the keyboard, its text chosen: were the degrees box given it, leaving
        // that box to mend the other would only be told the same again.
        for (forms::TextBox* box : {&degrees, &minutes, &seconds}) {
            if (!vb::Trim(box->Text()).isEmpty() && !vb::NumberOf(box->Text())) {
                Inform(axis + QStringLiteral("좌표를 숫자로 입력하세요"));
                FocusRefusedBox(*box);
                return;
            }
        }
        // A minute or a second of the angle lies from 0 to under 60: -59.7 minutes or 60 seconds would be
        // packed into other digits than those shown.
        const std::pair<forms::TextBox*, const char*> parts[] = {{&minutes, "분을"}, {&seconds, "초를"}};
        for (const auto& [box, part] : parts) {
            const std::optional<double> value = vb::NumberOf(box->Text());
            if (value && !(*value >= 0 && *value < 60)) {
                Inform(axis + QStringLiteral("의 ") + QString::fromUtf8(part) +
                       QStringLiteral(" 0 이상 60 미만의 숫자로 입력하세요"));
                FocusRefusedBox(*box);
                return;
            }
        }
        passed = true;
    });
    return passed;
}

bool frmHole::Check_txtlongitue()
{
    return CheckDegreeBoxes(txtlongitue, txtlongitue1, txtlongitue2, QStringLiteral("경도"),
                            QStringLiteral(" [Err]Hole-> Check_txtlongitue "));
}

bool frmHole::Check_txtlatitude()
{
    return CheckDegreeBoxes(txtlatitude, txtlatitude1, txtlatitude2, QStringLiteral("위도"),
                            QStringLiteral(" [Err]Hole-> Check_txtlatitude "));
}

// --- Range check ---

bool frmHole::CheckShownPosition()
{
    const QString system = cbCoordinate.Text();
    const bool degrees = IsDatum(system) && optCoord(0).Value();
    if (IsDatum(system) && (!Check_txtlongitue() || !Check_txtlatitude()))
        return false;
    if (!bCoordEdited)
        return true;  // a held position shown as it is held: the save keeps it
    if (!degrees && (!Check_txtX() || !Check_txtY()))
        return false;
    const QString kind = degrees ? QStringLiteral("NTM") : QStringLiteral("TM");
    for (const char* axis : {"X", "Y"})
        if (CheckCoordBoundaryLine(QString::fromLatin1(axis), kind) == false)
            return false;
    return true;
}

std::optional<bool> frmHole::CheckCoordBoundaryLine(const QString& axis, const QString& boxKind)
{
    std::optional<bool> result;
    // The box a check gives the keyboard back to takes it from the box the user went on to (after a
    // message box, the window gives it to that box first): that box's leave tells nothing again.
    if (bFocusingRefusedBox)
        return true;
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Hole-> CheckCoordBoundaryLine "), [&] {
        if (axis == QStringLiteral("X") || axis == QStringLiteral("Y"))
            result = BoundaryOfAxis(axis == QStringLiteral("X"), boxKind);
    });
    return result;
}

std::optional<bool> frmHole::BoundaryOfAxis(bool isX, const QString& boxKind)
{
    forms::TextBox& grid = isX ? txtX : txtY;
    forms::TextBox* const degreeBoxes[] = {isX ? &txtlongitue : &txtlatitude, isX ? &txtlongitue1 : &txtlatitude1,
                                           isX ? &txtlongitue2 : &txtlatitude2};
    auto checkGrid = [this, isX] { return isX ? Check_txtX() : Check_txtY(); };
    // The degree boxes are checked once per leave: a refusal is told once, not again by the degree branch.
    std::optional<bool> degreesChecked;
    auto checkDegrees = [this, isX, &degreesChecked] {
        if (!degreesChecked)
            degreesChecked = isX ? Check_txtlongitue() : Check_txtlatitude();
        return *degreesChecked;
    };
    const Extent gridExtent = isX ? kGridX : kGridY;
    const Extent degreeExtent = isX ? kLongitude : kLatitude;

    if (boxKind == QStringLiteral("TM") && !checkGrid() && grid.Text().isEmpty())
        return true;
    if (boxKind == QStringLiteral("NTM") && checkDegrees() && vb::Trim(degreeBoxes[0]->Text()).isEmpty())
        return true;

    // The refusal empties the box (or the three boxes) holding the refused value; the focus stays.
    auto refuse = [](std::initializer_list<forms::TextBox*> boxes) {
        forms::MsgBox(QStringLiteral("입력 좌표가 대한민국 좌표영역을 벚어납니다.\r\n다시 입력하세요!"),
                      forms::vbOKOnly | forms::vbInformation, QStringLiteral("알림"));
        for (forms::TextBox* box : boxes)
            box->SetText(QString());
        return false;
    };
    // A northing-first function takes a typed easting as input y; an easting-first one as input x.
    auto toTM127 = [this, isX, &grid](const char* function, bool eastingFirst, bool withMode) {
        const double typed = vb::CDbl(grid.Text());
        const bool inX = isX == eastingFirst;
        double xo = 0, yo = 0;
        if (withMode)
            MeridexEx().Datum(function, 1, inX ? typed : 0, inX ? 0 : typed, xo, yo);
        else
            MeridexEx().ZoneToZone(function, inX ? typed : 0, inX ? 0 : typed, xo, yo);
        return inX ? xo : yo;
    };

    const QString system = cbCoordinate.Text();
    if (system == kCentral)
        return gridExtent.Holds(vb::CDbl(grid.Text())) ? true : refuse({&grid});
    if (const BesselZone* zone = ZoneOf(system))
        return gridExtent.Holds(toTM127(zone->toTM127, false, false)) ? true : refuse({&grid});
    if (!IsDatum(system))
        return std::nullopt;

    const bool wgs = system == QStringLiteral("WGS84");
    if (optCoord(0).Value()) {
        if (!checkDegrees())
            return true;
        const double degrees = JoinDegrees(*degreeBoxes[0], *degreeBoxes[1], *degreeBoxes[2]);
        return degreeExtent.Holds(degrees) ? true : refuse({degreeBoxes[0], degreeBoxes[1], degreeBoxes[2]});
    }
    double converted = 0;  // no conversion for an option the system does not offer: 0, inside
    if (wgs && optCoord(2).Value())
        converted = toTM127(MeridexExNames::WGS84UTM_to_BesselTM127, false, true);
    else if (!wgs && optCoord(1).Value())
        converted = toTM127(MeridexExNames::GRS80TM127_to_BesselTM127, true, true);
    else if (!wgs && optCoord(3).Value())
        converted = toTM127(MeridexExNames::GRS80UTMK_to_BesselTM127, true, true);
    return gridExtent.Holds(converted) ? true : refuse({&grid});
}
