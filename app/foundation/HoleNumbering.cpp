/*
 * Builds and recognises the project's key codes and turns the seven hole counts of the project row
 * into the hole list. HoleTypes fixes the order in which counts are read and codes are made.
 * CreateHoleNum passes each count through holeCount, builds the codes with MakeHoleCode, replaces
 * gHoleNums only then, and hands the first code to SetCurrentHoleFromHeader, which looks up its
 * name. The form checks look at the text alone, not at the database.
 */
#include "app/foundation/HoleNumbering.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/modGlobal.h"
#include "platform/vb/VbRuntime.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

bool matchesWhole(const QString& code, const QString& pattern)
{
    // Anchored at both ends, so a longer code that merely contains a valid one fails: P0142CB0011
    // is no hole code.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(code).hasMatch();
}

const QString kProjectPattern = QStringLiteral("[A-Za-z0-9]{5}");
// Must stay below kProjectPattern: constants of one file are initialised from the top down.
const QString kHolePattern = kProjectPattern + QStringLiteral("[A-Za-z]{2}[0-9]{3}");

const QString kCreateHoleNumTag = QStringLiteral(" [Err]modControlInfo -> CreateHoleNum ");

// One type's hole count as the list can use it; a count it cannot use fails with the column named.
int holeCount(const db::Value& value, const QString& column)
{
    int count = 0;
    try {
        if (value.IsNull())
            throw vb::VbError(94, QStringLiteral("Invalid use of Null"));
        // Text that is no number fails in CInt; a number goes through double, so 2.5 gives 2 and
        // 3.5 gives 4.
        count = value.IsText() ? vb::CInt(value.ToString()) : vb::CInt(value.ToDouble());
    } catch (const vb::VbError& e) {
        throw vb::VbError(e.Number(), QStringLiteral("%1 (%2)").arg(QString::fromUtf8(e.what()), column));
    }
    // 1000 would make a four-digit number and a code that IsHoleCodeForm refuses. Negative counts
    // pass and yield no codes.
    if (count > kMaxHolesOfType)
        throw vb::VbError(6, QStringLiteral("Overflow (%1 = %2: at most %3 holes of one type)")
                                 .arg(column)
                                 .arg(count)
                                 .arg(kMaxHolesOfType));
    return count;
}

}  // namespace

const std::array<HoleType, 7>& HoleTypes()
{
    // CreateHoleNum's select spells out the same count columns, so a type added here needs its
    // column there too.
    static const std::array<HoleType, 7> types{{
        {QStringLiteral("CB"), QStringLiteral("HOLE_CB_NUM"), QStringLiteral("절토부 (CB)")},
        {QStringLiteral("SB"), QStringLiteral("HOLE_SB_NUM"), QStringLiteral("성토부 (SB)")},
        {QStringLiteral("BB"), QStringLiteral("HOLE_BB_NUM"), QStringLiteral("교량 (BB)")},
        {QStringLiteral("TB"), QStringLiteral("HOLE_TB_NUM"), QStringLiteral("터널 (TB)")},
        {QStringLiteral("BH"), QStringLiteral("HOLE_BH_NUM"), QStringLiteral("기타 (BH)")},
        {QStringLiteral("TP"), QStringLiteral("HOLE_TESTPITT_NUM"), QStringLiteral("테스트 피트 시험")},
        {QStringLiteral("HA"), QStringLiteral("HOLE_ORGERBORING_NUM"), QStringLiteral("핸드오거보링 시험")},
    }};
    return types;
}

QString MakeHoleCode(const QString& holeType, int number)
{
    // The number is not checked here: callers keep it within 1 to kMaxHolesOfType.
    return kProjectCode + holeType + vb::Format(static_cast<double>(number), QStringLiteral("000"));
}

// Mid counts from 1, so 6 skips the five characters of the project code.
QString HoleNumberOf(const QString& holeCode) { return vb::Mid(holeCode, 6); }

QString MakeSampleCode(const QString& holeCode, const QString& shapeCode, int number)
{
    return holeCode + shapeCode + vb::Format(static_cast<double>(number), QStringLiteral("00"));
}

bool IsProjectCodeForm(const QString& code) { return matchesWhole(code, kProjectPattern); }
bool IsHoleCodeForm(const QString& code) { return matchesWhole(code, kHolePattern); }
bool IsSampleCodeForm(const QString& code) { return matchesWhole(code, kHolePattern + "[A-Za-z0-9]{2}[0-9]{2}"); }
bool IsFieldTestCodeForm(const QString& code) { return matchesWhole(code, kHolePattern + "[A-Za-z][0-9]{2}"); }

bool CreateHoleNum(QString* failure)
{
    return HandledErrLog(ErrLog::Module, kCreateHoleNumTag, [] {
        const db::Recordset rs = ProjectConnection().Execute(
            QStringLiteral("select HOLE_CB_NUM,HOLE_SB_NUM,HOLE_BB_NUM,HOLE_TB_NUM,HOLE_BH_NUM,HOLE_TESTPITT_NUM,"
                           "HOLE_ORGERBORING_NUM FROM GEO_PROJECT_INFO"));
        // Leaves only the lambda, so an empty table counts as success.
        if (rs.RecordCount() < 1)
            return;

        // Every count is checked before the list changes, so a bad one leaves the old list whole.
        std::array<int, 7> counts{};
        for (std::size_t t = 0; t < HoleTypes().size(); ++t)
            counts[t] = holeCount(rs.Fields(HoleTypes()[t].countColumn), HoleTypes()[t].countColumn);

        QStringList holes;
        // Counts of CB 2, SB 0 and BB 1 give P0142CB001, P0142CB002, P0142BB001.
        for (std::size_t t = 0; t < HoleTypes().size(); ++t)
            for (int i = 1; i <= counts[t]; ++i)
                holes.append(MakeHoleCode(HoleTypes()[t].type, i));

        gHoleNums = holes;
        // With no codes the current hole stays as it was.
        if (!gHoleNums.isEmpty())
            SetCurrentHoleFromHeader(gHoleNums.first());
    }, KeepDescription(failure));
}

void SetCurrentHoleFromHeader(const QString& holeCode)
{
    QString name;
    if (IsDBConnected()) {
        HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]modCommon -> SetCurrentHoleFromHeader "), [&] {
            const db::Recordset rs = ProjectConnection().Execute(
                QStringLiteral("select HOLE_NAME from GEO_HEADER where HOLE_CODE = ?"), holeCode);
            if (rs.RecordCount() >= 1)
                name = rs.Fields(0).ToString();  // a Null name reads as empty
        });
    }
    // Runs after a failed lookup too, so the new code never keeps the previous hole's name.
    SetCurrentHole(holeCode, name);
}
