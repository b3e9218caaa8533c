// The borehole page's check and the save of its GEO_HEADER row.
#include "app/entry/DistrictLookups.h"
#include "app/entry/EntryPages.h"
#include "app/entry/frmHole.h"

#include "app/foundation/CodeLookups.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageHost.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString kSaveTag = QStringLiteral(" [Err]Hole-> SaveHoleData ");

bool IsDatum(const QString& system) { return system == QStringLiteral("WGS84") || system == QStringLiteral("GRS80"); }

// A number slot of the row: an empty text is NULL; anything else must be a number as the page's checks
// read one (VB's reading: "- 12" is -12; a comma only between groups of three digits: "1,5" is refused,
// never 15).
db::Value Number(const QString& text, const char* column)
{
    const QString trimmed = vb::Trim(text);
    if (trimmed.isEmpty())
        return {};
    const std::optional<double> number = vb::NumberOf(trimmed);
    if (!number)
        throw vb::VbError(13, QStringLiteral("%1: '%2' is no number").arg(QString::fromLatin1(column), text));
    return *number;
}

// A level with its sign option: "-" stores the amount below the datum as a negative number. Read as
// Number reads, so that the check refuses what the save would.
db::Value SignedLevel(const QString& text, const char* column, const forms::ControlArray<forms::OptionButton>& sign)
{
    const db::Value amount = Number(text, column);
    if (amount.IsNull())
        return {};
    return sign(0).Value() ? amount.ToDouble() : -amount.ToDouble();
}

// A layer count is a whole number from 0 up: ".5" would be stored as 0 layers.
bool IsLayerCount(const QString& text)
{
    const std::optional<double> count = vb::NumberOf(text);
    return count && *count >= 0 && *count == std::floor(*count) && *count <= 2147483647.0;
}

// Seconds written as plain digits with at most one point ("08.164819082", ".5"): their digits are packed
// as they are.
bool PlainSeconds(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral(R"(^(\d+\.?\d*|\.\d+)$)"));
    return plain.match(text).hasMatch();
}

// Degrees, minutes and seconds packed into one number that keeps the digits shown in their places: the
// whole degrees, ".", the minutes in two digits, the seconds' whole part in two digits, then the seconds'
// fraction (37° 3' 5.5" gives 37.03055). Blank minutes or seconds are 0; a triple left blank holds no angle
// and packs as 0. A fraction of a degree or a minute is carried into the minutes and seconds, so that the
// number stands for the angle the boxes show, the one the capture took (127.5° gives 127.30). Boxes that
// cannot be packed so (one that is no number, minutes or seconds outside 0 to under 60, an angle below 0)
// are an error naming the column: never a 0 that would pass for a position, never other digits.
double PackDegrees(const QString& degrees, const QString& minutes, const QString& seconds, const char* column)
{
    const QString texts[] = {vb::Trim(degrees), vb::Trim(minutes), vb::Trim(seconds)};
    if (texts[0].isEmpty() && texts[1].isEmpty() && texts[2].isEmpty())
        return 0;
    auto unpackable = [&] {
        return vb::VbError(13, QStringLiteral("%1: %2° %3' %4\" cannot be packed")
                                   .arg(QString::fromLatin1(column), texts[0], texts[1], texts[2]));
    };
    double parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && texts[i].isEmpty())
            continue;
        const std::optional<double> number = vb::NumberOf(texts[i]);
        if (!number)
            throw unpackable();
        parts[i] = *number == 0 ? 0.0 : *number;  // no "-0"
    }
    if (parts[0] < 0 || parts[1] < 0 || parts[1] >= 60 || parts[2] < 0 || parts[2] >= 60)
        throw unpackable();

    const QString secondsPicture = QStringLiteral("0.##########");
    double whole = parts[0], minute = parts[1];
    QString secondsText;
    if (whole == std::floor(whole) && minute == std::floor(minute)) {
        secondsText = PlainSeconds(texts[2]) ? texts[2] : vb::Format(parts[2], secondsPicture);
    } else {
        // The angle the capture joins, split again into whole degrees, whole minutes and seconds.
        const double angle = parts[0] + parts[1] / 60 + parts[2] / 3600;
        whole = std::floor(angle);
        const double minutes60 = (angle - whole) * 60;
        minute = std::floor(minutes60);
        secondsText = vb::Format((minutes60 - minute) * 60, secondsPicture);
        if (vb::CDbl(secondsText) >= 60) {
            secondsText = QStringLiteral("0");
            if (++minute >= 60) {
                minute = 0;
                ++whole;
            }
        }
    }
    const qsizetype point = secondsText.indexOf(QLatin1Char('.'));
    const QString secondsWhole = point < 0 ? secondsText : secondsText.left(point);
    const QString fraction = point < 0 ? QString() : secondsText.mid(point + 1);
    const QString packed = vb::Format(whole, QStringLiteral("0")) + QStringLiteral(".") +
                           vb::Format(minute, QStringLiteral("00")) +
                           vb::Format(secondsWhole.isEmpty() ? 0.0 : vb::CDbl(secondsWhole), QStringLiteral("00")) +
                           fraction;
    const std::optional<double> number = vb::NumberOf(packed);
    if (!number)
        throw unpackable();
    return *number;
}

QString HoleTypeOf(const QString& holeCode)
{
    const QString type = vb::Mid(holeCode, 6, 2);
    if (type == QStringLiteral("HA"))
        return QStringLiteral("Boring_Hand");
    if (type == QStringLiteral("TP"))
        return QStringLiteral("Borig_EX");
    return QStringLiteral("Boring");
}

}  // namespace

bool frmHole::CheckHoleData()
{
    auto blank = [](const QString& text) { return vb::Trim(text).isEmpty(); };
    auto refuse = [](const char* message, forms::Control& focus) {
        Inform(QString::fromUtf8(message));
        focus.SetFocus();
        return false;
    };
    if (cbLdistrict.Text().isEmpty())
        return refuse("시추 위치를 입력하세요!", cbLdistrict);
    if (cbMdistrict.Text().isEmpty())
        return refuse("시추 위치를 입력하세요!", cbMdistrict);
    if (cbCoordinate.Text().isEmpty())
        return refuse("시추좌표 입력하세요!", cbCoordinate);
    if (IsDatum(cbCoordinate.Text())) {
        if (blank(txtlongitue.Text()))
            return refuse("경도를 입력 선택 하세요!", txtlongitue);
        if (blank(txtlatitude.Text()))
            return refuse("위도를 입력 하세요!", txtlatitude);
    } else {
        if (blank(txtX.Text()))
            return refuse("X좌표를 입력 하세요!", txtX);
        if (blank(txtY.Text()))
            return refuse("Y좌표를 입력 하세요!", txtY);
    }
    // The boxes of the position as the save reads them (each check tells and places the focus itself).
    if (!CheckShownPosition())
        return false;
    if (blank(txtBoringBy.Text()))
        return refuse("시추자를 입력 하세요!", txtBoringBy);
    if (blank(txtInspectedBy.Text()))
        return refuse("조사자를 입력 하세요!", txtInspectedBy);
    if (blank(txtSdate.Text()))
        return refuse("조사시작일을 입력 하세요!", txtSdate);
    if (blank(txtEdate.Text()))
        return refuse("조사종료일을 입력 하세요!", txtEdate);
    if (blank(txtDepth.Text()))
        return refuse("굴진심도를 입력 하세요!", txtDepth);
    // The number boxes are read as the save reads them: what passes here is stored as it is shown.
    for (forms::TextBox* box : {&txtDepth, &txtEL, &txtWL, &txtCashingDepth})
        if (!blank(box->Text()) && !vb::NumberOf(vb::Trim(box->Text())))
            return refuse("숫자를 입력하세요", *box);
    if (blank(txtLayerNum.Text()))
        return refuse("지층수를 입력 하세요!", txtLayerNum);
    if (!IsLayerCount(vb::Trim(txtLayerNum.Text())))
        return refuse("숫자를 입력하세요", txtLayerNum);
    if (txtDia.Visible() && txtDia.Text().isEmpty())
        return refuse("시추공경을 입력해주세요!", txtDia);
    if (cboDia.Visible() && cboDia.Text().isEmpty())
        return refuse("시추공경을 입력해주세요!", cboDia);
    if (txtMachine.Text().isEmpty())
        return refuse("시추장비를 입력하세요!", txtMachine);
    if (cboMethod.Text().isEmpty())
        return refuse("시추방법을 입력하세요!", cboMethod);
    return CheckDirection();
}

bool frmHole::CheckDirection()
{
    // The direction's two letters come first in the stored text and the load reads the angle after them:
    // an angle stored without its direction would be read back as a direction, and gone.
    if (!cboDirection.Text().isEmpty() || vb::Trim(txtAngle.Text()).isEmpty())
        return true;
    Inform(QStringLiteral("각도를 입력하려면 시추 방향을 선택하세요!"));
    cboDirection.SetFocus();
    return false;
}

bool frmHole::SaveHoleData()
{
    // Boxes the save could not store as they are shown are told and keep the page, rather than being
    // stored as 0 or as other digits.
    if (!CheckShownPosition() || !CheckDirection())
        return false;
    ConfirmDepthFromLayers();
    // The position first, as "좌표 직접 입력" takes it and puts it on the map: a borehole that has none
    // is refused before anything is written.
    if (!PutHoleOnMap())
        return false;
    QString failure;
    const bool withDesc = FieldExists(QStringLiteral("GEO_HEADER"), QStringLiteral("HOLE_DESC"));
    const bool saved = HandledErrLog(ErrLog::Form, kSaveTag, [this, withDesc] { WriteHole(withDesc); },
                                     KeepDescription(&failure));
    if (!saved) {
        // The map keeps the position the page shows; it goes back to the stored one if the page is left.
        TellFailure(QStringLiteral("시추공 정보를 저장할 수 없습니다."), failure);
        return false;
    }
    // The folder follows the committed row: deleted photos are removed, the photos picked copied.
    if (!Edits().StoreFiles(*this))
        return false;
    storedDepth_ = txtDepth.Text();
    Edits().ForgetTyped();  // what the page shows is stored, the map's position with it
    // The name saved is the borehole's everywhere it shows: the current borehole's, and every open page's.
    ShowSavedHoleName(PageHole(), txtHoleNum.Text());
    return true;
}

void frmHole::ConfirmDepthFromLayers()
{
    if (layersDepth_.isEmpty() || vb::Trim(storedDepth_).isEmpty() || txtDepth.Text() != layersDepth_)
        return;
    if (vb::IsNumeric(storedDepth_) && vb::IsNumeric(layersDepth_) && vb::CDbl(storedDepth_) == vb::CDbl(layersDepth_))
        return;  // they agree
    if (forms::MsgBox(QStringLiteral("시추공의 총심도와 지층의 최종심도가 일치하지 않습니다. 시추공 총심도를 "
                                     "변경하시겠습니까?"),
                      forms::vbYesNo, QStringLiteral("알림")) != forms::vbYes)
        txtDepth.SetText(storedDepth_);
}

void frmHole::WriteHole(bool withDesc)
{
    const QString code = PageHole();
    if (!IsHoleCodeForm(code))
        throw vb::VbError(5, QStringLiteral("'%1' is no hole code").arg(code));
    const QString largeId = GetLDistrictId(cbLdistrict.Text());
    const QString middleId = MiddleDistrictId(cbLdistrict.Text(), cbMdistrict.Text());
    if (largeId.size() != 3 || middleId.size() != 3)
        throw vb::VbError(5, QStringLiteral("%1 is no district of %2").arg(cbMdistrict.Text(), cbLdistrict.Text()));
    const QString district = largeId + middleId + txtSpos.Text();

    const PageHost& main = MainWindow();
    const db::Value tmX = Number(main.MidCurPosX, "HOLE_LOCATION_TM_X");
    const db::Value tmY = Number(main.MidCurPosY, "HOLE_LOCATION_TM_Y");

    // Each coordinate packs by itself: one that cannot be packed fails the save, never the other's number.
    double longitude = 0, latitude = 0;
    if (IsDatum(cbCoordinate.Text())) {
        longitude = PackDegrees(txtlongitue.Text(), txtlongitue1.Text(), txtlongitue2.Text(), "HOLE_LOCATION_LONGITUDE");
        latitude = PackDegrees(txtlatitude.Text(), txtlatitude1.Text(), txtlatitude2.Text(), "HOLE_LOCATION_LATITUDE");
    }

    const QString layers = vb::Trim(txtLayerNum.Text());
    if (!layers.isEmpty() && !IsLayerCount(layers))
        throw vb::VbError(13, QStringLiteral("HOLE_LAYER_NUM: '%1' is no layer count").arg(layers));
    const db::Value layerCount = layers.isEmpty() ? db::Value() : db::Value(static_cast<long long>(vb::CLng(layers)));

    std::vector<db::Value> values{
        kProjectCode,
        code,
        txtHoleNum.Text(),
        district,
        GetCoordinateCode(cbCoordinate.Text()),
        tmX,
        tmY,
        latitude,
        longitude,
        txtBoringBy.Text(),
        txtInspectedBy.Text(),
        txtSdate.Text(),
        txtEdate.Text(),
        QDate::currentDate().toString(Qt::ISODate),
        Number(txtDepth.Text(), "HOLE_TOTAL_DEPTH"),
        SignedLevel(txtEL.Text(), "HOLE_EL", optEL),
        SignedLevel(txtWL.Text(), "HOLE_WL", optWL),
        Number(txtCashingDepth.Text(), "HOLE_CASING_DEPTH"),
        txtDia.Visible() ? txtDia.Text() : cboDia.Text(),
    };
    QString columns = QStringLiteral(
        "PROJECT_CODE, HOLE_CODE, HOLE_NAME, HOLE_ADMINISTRATIVE_DISTRICT, HOLE_COORDINATE, HOLE_LOCATION_TM_X, "
        "HOLE_LOCATION_TM_Y, HOLE_LOCATION_LATITUDE, HOLE_LOCATION_LONGITUDE, HOLE_BORING_BY, HOLE_INSPECTED_BY, "
        "HOLE_DATE_FROM, HOLE_DATE_TO, HOLE_DB_INPUTDAY, HOLE_TOTAL_DEPTH, HOLE_EL, HOLE_WL, HOLE_CASING_DEPTH, "
        "HOLE_DIA, ");
    if (withDesc) {
        columns += QStringLiteral("HOLE_DESC, ");
        values.emplace_back(txtEX.Text());
    }
    columns += QStringLiteral(
        "HOLE_BORING_METHOD, HOLE_BORING_MACHINE, HOLE_LAYER_NUM, BORING_DIRECTIOIN, SITE_PIC, SITE_LOCAL, SITE_DESC, "
        "CORE_PIC, CORE_LOCAL, CORE_DESC, HOLE_TYPE, HOLE_OR_TM_X, HOLE_OR_TM_Y");
    const bool kept = gUseGraphImages;
    // A photo deleted on the page holds an empty name and path: its pair is stored as null.
    const auto photo = [kept](const QString& held, const QString& shown) {
        return !kept ? db::Value(shown) : held.isEmpty() ? db::Value() : db::Value(held);
    };
    const std::vector<db::Value> rest{
             cboMethod.Text(), txtMachine.Text(), layerCount, cboDirection.Text() + txtAngle.Text(),
             photo(strPicName[1], txtPic(0).Text()), photo(strPicLocal[1], QString()), txtSiteDesc.Text(),
             photo(strPicName[2], txtPic(1).Text()), photo(strPicLocal[2], QString()), txtCoreDesc.Text(),
             HoleTypeOf(code), Number(txtX.Text(), "HOLE_OR_TM_X"), Number(txtY.Text(), "HOLE_OR_TM_Y")};
    values.insert(values.end(), rest.begin(), rest.end());

    QString marks;
    for (std::size_t i = 0; i < values.size(); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");

    db::Connection& conn = ProjectConnection();
    db::Transaction work(conn);
    conn.Execute(QStringLiteral("delete from geo_header where hole_code = ?"), code);
    conn.Execute(QStringLiteral("insert into geo_header(") + columns + QStringLiteral(") values(") + marks +
                     QStringLiteral(")"),
                 values);
    work.Commit();
}
