/*
 * Describes the tabs whose rows have no code as tables of data and turns the text of a grid cell
 * into the value to store. The page asks ListTabOf for a tab's table and hands it to one shared
 * loader, check and saver, so the tabs differ by their data and not by code of their own. A
 * field's grid column is its index in `columns` plus 1, and the tests name that column number, so
 * the two lists must be changed together. The tables are built at the first call and stay valid
 * until the program ends.
 */
#include "app/fieldtests/ListTabs.h"

#include "app/fieldtests/LabInfoGrids.h"
#include "platform/vb/VbRuntime.h"

using namespace labinfo;

// Each column is tested for being empty, then too long, then not a number, so a text that is both
// too long and not a number meets the length test first. The limit counts characters, the decimal
// point included: in column 1 "123.45" has 6 and passes, "1234.56" has 7 and fails. The messages
// spell the limit out, so a changed limit needs a changed message.
const ListTab& SptTab()
{
    // The values follow the member order of ListTab. The two flags between the columns and the
    // tests are projectCode and selectsCell; both are bool, so swapping them would still compile.
    static const ListTab tab{
        kSptGrid,
        "GEO_SPT",
        "SettingSPT",
        "SaveSPT",
        {{"DEPTH_SPT", CellKind::Number}, {"SPT_N", CellKind::Number}, {"SPT_DEPTH", CellKind::Number}},
        false,
        true,
        {
            {1, Fault::Empty, 0, "번째 표준관입시험 심도를 입력하세요!"},
            {1, Fault::TooLong, 6, "최대 6자리까지만 입력이 가능합니다."},
            {1, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {2, Fault::Empty, 0, "번째 표준관입시험 타격횟수를 입력하세요!"},
            {2, Fault::TooLong, 15, "최대 15자리까지만 입력이 가능합니다."},
            {2, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {3, Fault::Empty, 0, "번째 표준관입시험 관입깊이를 입력하세요!"},
            {3, Fault::TooLong, 15, "최대 15자리까지만 입력이 가능합니다."},
            {3, Fault::NotNumeric, 0, "숫자를 입력하세요"},
        },
    };
    return tab;
}

namespace {

// Declared below SptTab, which therefore writes the kinds out in full.
constexpr CellKind N = CellKind::Number;
constexpr CellKind T = CellKind::Text;
constexpr CellKind R = CellKind::Remark;

}  // namespace

// Columns 1 and 2, the two depths, share the same messages. The text alone does not tell which one
// failed; the cell that selectsCell has the page select does.
const ListTab& TcrRqdTab()
{
    static const ListTab tab{
        kTcrRqdGrid,
        "GEO_RQD",
        "SettingTCRRQD",
        "SaveTCRRQD",
        {{"RT_DEPTH_FROM", N}, {"RT_DEPTH_TO", N}, {"TCR", N}, {"RQD", N}},
        false,
        true,
        {
            {1, Fault::Empty, 0, "번째 TCR 심도를 입력하세요!"},
            {1, Fault::TooLong, 15, "최대 15자리까지만 입력이 가능합니다."},
            {1, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {2, Fault::Empty, 0, "번째 TCR 심도를 입력하세요!"},
            {2, Fault::TooLong, 15, "최대 15자리까지만 입력이 가능합니다."},
            {2, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {3, Fault::Empty, 0, "번째 TCR 회수율를 입력하세요!"},
            {3, Fault::TooLong, 15, "최대 15자리까지만 입력이 가능합니다."},
            {3, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {4, Fault::Empty, 0, "번째 RQD 회수율를 입력하세요!"},
            {4, Fault::TooLong, 15, "최대 15자리까지만 입력이 가능합니다."},
            {4, Fault::NotNumeric, 0, "숫자를 입력하세요"},
        },
    };
    return tab;
}

// Columns 3 to 5 are text, so they are only tested for being empty, while the two depths also have
// a limit of 6 characters and must be numbers.
const ListTab& DsfTab()
{
    static const ListTab tab{
        kDsfGrid,
        "GEO_DSF",
        "SettingDSF",
        "SaveDSF",
        {{"DSF_DEPTH_FROM", N}, {"DSF_DEPTH_TO", N}, {"DSF_DECOMPOSITION", T}, {"DSF_STRENGTH", T}, {"DSF_FRACTURING", T}},
        false,
        true,
        {
            {1, Fault::Empty, 0, "번째 DSF 심도(FROM)를 입력하세요!"},
            {1, Fault::TooLong, 6, "최대 6자리까지만 입력이 가능합니다."},
            {1, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {2, Fault::Empty, 0, "번째 DSF 심도(TO)를 입력하세요!"},
            {2, Fault::TooLong, 6, "최대 6자리까지만 입력이 가능합니다."},
            {2, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {3, Fault::Empty, 0, "번째 DSF D를 입력하세요!"},
            {4, Fault::Empty, 0, "번째 DSF S를 입력하세요!"},
            {5, Fault::Empty, 0, "번째 DSF F를 입력하세요!"},
        },
    };
    return tab;
}

// No column has a length test, and with selectsCell false a failing test leaves the tab and the
// active cell as they are. Direction, angle and roughness are stored as text, so they may hold
// more than digits and have no number test.
const ListTab& SlickensideTab()
{
    static const ListTab tab{
        kSlickensideGrid,
        "GEO_SLICKENSIDE_INFO",
        "SettingSLICKENSIDE",
        "SaveSLICKENSIDE",
        {{"SLICKENSIDE_DEPTH_FROM", N}, {"SLICKENSIDE_DEPTH_TO", N}, {"SLICKENSIDE_MAX", N}, {"SLICKENSIDE_MIN", N},
         {"SLICKENSIDE_AVG", N}, {"SLICKENSIDE_DIRECTION", T}, {"SLICKENSIDE_ANGLE", T}, {"SLICKENSIDE_ROUGH", T}},
        false,
        false,
        {
            {1, Fault::Empty, 0, "번째 절리간격 심도(From)를 입력하세요!"},
            {1, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {2, Fault::Empty, 0, "번째 절리간격 심도(To)를 입력하세요!"},
            {2, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {3, Fault::Empty, 0, "번째 절리간격 최대값를 입력하세요!"},
            {3, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {4, Fault::Empty, 0, "번째 절리간격 최소값를 입력하세요!"},
            {4, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {5, Fault::Empty, 0, "번째 절리간격 평균값를 입력하세요!"},
            {5, Fault::NotNumeric, 0, "숫자를 입력하세요"},
            {6, Fault::Empty, 0, "번째 절리간격 절리주향을 입력하세요!"},
            {7, Fault::Empty, 0, "번째 절리간격 절리경사를 입력하세요!"},
            {8, Fault::Empty, 0, "번째 절리간격 거칠기를 입력하세요!"},
        },
    };
    return tab;
}

// After the rock type, numbers and their remarks alternate: the numbers are in columns 4, 6 and so
// on to 14, the remarks in 5 to 15. The remarks have no test, which is why the tested columns go
// up in twos. ROCK_TYPE must stay third, because frmLabInfo::SetCbSample turns column 3 of this
// grid into a combo box. With projectCode true the rows also carry the start of the hole code,
// P0142 for P0142CB001.
const ListTab& QTab()
{
    static const ListTab tab{
        kQGrid,
        "GEO_Q",
        "SettingQ",
        "SaveQ",
        {{"DEPTH_FROM", N}, {"DEPTH_TO", N}, {"ROCK_TYPE", T}, {"RQD", N}, {"RQD_DESC", R}, {"JN", N}, {"JN_DESC", R},
         {"JR", N}, {"JR_DESC", R}, {"JA", N}, {"JA_DESC", R}, {"JW", N}, {"JW_DESC", R}, {"SRF", N}, {"SRF_DESC", R}},
        true,
        false,
        {
            {1, Fault::Empty, 0, "번째 Q 시스템 정보 조사시작심도(From)를 입력하세요!"},
            {1, Fault::NotNumeric, 0, "Q 시스템 정보 조사시작심도(From)에는 숫자를 입력하세요"},
            {2, Fault::Empty, 0, "번째 Q 시스템 정보 조사종료심도(To)를 입력하세요!"},
            {2, Fault::NotNumeric, 0, "Q 시스템 정보 조사종료심도(To)에는 숫자를 입력하세요"},
            {3, Fault::Empty, 0, "번째 Q 시스템 정보 암종을 입력하세요!"},
            {4, Fault::Empty, 0, "번째 Q 시스템 정보 코어회수률을 입력하세요!"},
            {4, Fault::NotNumeric, 0, "Q 시스템 정보 코어회수률에는 숫자를 입력하세요"},
            {6, Fault::Empty, 0, "번째 Q 시스템 정보 절리군 수를 입력하세요!"},
            {6, Fault::NotNumeric, 0, "Q 시스템 정보 절리군 수에는 숫자를 입력하세요"},
            {8, Fault::Empty, 0, "번째 Q 시스템 정보 절리면 거칠기 지수를 입력하세요!"},
            {8, Fault::NotNumeric, 0, "Q 시스템 정보 절리면 거칠기 지수에는 숫자를 입력하세요"},
            {10, Fault::Empty, 0, "번째 Q 시스템 정보 절리변질 지수를 입력하세요!"},
            {10, Fault::NotNumeric, 0, "Q 시스템 정보 절리변질 지수에는 숫자를 입력하세요"},
            {12, Fault::Empty, 0, "번째 Q 시스템 정보 지하수 영향 지수를 입력하세요!"},
            {12, Fault::NotNumeric, 0, "Q 시스템 정보 지하수 영향 지수에는 숫자를 입력하세요"},
            {14, Fault::Empty, 0, "번째 Q 시스템 정보 응력저감 지수를 입력하세요!"},
            {14, Fault::NotNumeric, 0, "Q 시스템 정보 응력저감 지수에는 숫자를 입력하세요"},
        },
    };
    return tab;
}

// The remarks are in columns 6, 9, 12 and 19 and have no test, so those numbers are missing from
// the list below. Joint condition and groundwater have no remark column, so the groups are not all
// equally wide: a field put in or taken out shifts the number of each test after it. ROCK_TYPE
// must stay in column 3 here too, for the combo box.
const ListTab& RmrTab()
{
    static const ListTab tab{
        kRmrGrid,
        "GEO_RMR",
        "SettingRMR",
        "SaveRMR",
        {{"DEPTH_FROM", N}, {"DEPTH_TO", N}, {"ROCK_TYPE", T}, {"ROCK_STRENGTH", N}, {"ROCK_STRENGTH_POINT", N},
         {"ROCK_STRENGTH_DESC", R}, {"RQD", N}, {"RQD_POINT", N}, {"RQD_DESC", R}, {"JOINTS_SPACING", N},
         {"JOINTS_SPACING_POINT", N}, {"JOINTS_SPACING_DESC", R}, {"JOINT_CONDITION", T}, {"JOINT_CONDITION_POINT", N},
         {"GROUNDWATER_CONDITION", T}, {"GROUNDWATER_CONDITION_POINT", N}, {"JOINT_ORIENTATION", T},
         {"JOINT_ORIENTATION_POINT", N}, {"JOINT_ORIENTATION_DESC", R}},
        true,
        false,
        {
            {1, Fault::Empty, 0, "번째 RMR 분석정보 조사시작심도(From)를 입력하세요!"},
            {1, Fault::NotNumeric, 0, "RMR 분석정보 조사시작심도(From)에는 숫자를 입력하세요"},
            {2, Fault::Empty, 0, "번째 RMR 분석정보 조사종료심도(To)를 입력하세요!"},
            {2, Fault::NotNumeric, 0, "RMR 분석정보 조사종료심도(To)에는 숫자를 입력하세요"},
            {3, Fault::Empty, 0, "번째 RMR 분석정보 암종을 입력하세요!"},
            {4, Fault::Empty, 0, "번째 RMR 분석정보 강도를 입력하세요!"},
            {4, Fault::NotNumeric, 0, "RMR 분석정보 강도에는 숫자를 입력하세요"},
            {5, Fault::Empty, 0, "번째 RMR 분석정보 강도 지수를 입력하세요!"},
            {5, Fault::NotNumeric, 0, "RMR 분석정보 강도 지수에는 숫자를 입력하세요"},
            {7, Fault::Empty, 0, "번째 RMR 분석정보 코어 회수율을 입력하세요!"},
            {7, Fault::NotNumeric, 0, "RMR 분석정보 코어 회수율에는 숫자를 입력하세요"},
            {8, Fault::Empty, 0, "번째 RMR 분석정보 코어 회수율 지수를 입력하세요!"},
            {8, Fault::NotNumeric, 0, "RMR 분석정보 코어 회수율 지수에는 숫자를 입력하세요"},
            {10, Fault::Empty, 0, "번째 RMR 분석정보 절리간격을 입력하세요!"},
            {10, Fault::NotNumeric, 0, "RMR 분석정보 절리간격에는 숫자를 입력하세요"},
            {11, Fault::Empty, 0, "번째 RMR 분석정보 절리간격 지수를 입력하세요!"},
            {11, Fault::NotNumeric, 0, "RMR 분석정보 절리간격 지수에는 숫자를 입력하세요"},
            {13, Fault::Empty, 0, "번째 RMR 분석정보 절리상태를 입력하세요!"},
            {14, Fault::Empty, 0, "번째 RMR 분석정보 절리상태 지수를 입력하세요!"},
            {14, Fault::NotNumeric, 0, "RMR 분석정보 절리상태 지수에는 숫자를 입력하세요"},
            {15, Fault::Empty, 0, "번째 RMR 분석정보 지하수조건을 입력하세요!"},
            {16, Fault::Empty, 0, "번째 RMR 분석정보 지하수조건 지수를 입력하세요!"},
            {16, Fault::NotNumeric, 0, "RMR 분석정보 지하수조건 지수에는 숫자를 입력하세요"},
            {17, Fault::Empty, 0, "번째 RMR 분석정보 절리방향성을 입력하세요!"},
            {18, Fault::Empty, 0, "번째 RMR 분석정보 절리방향성 지수를 입력하세요!"},
            {18, Fault::NotNumeric, 0, "RMR 분석정보 절리방향성 지수에는 숫자를 입력하세요"},
        },
    };
    return tab;
}

// The nullptr is part of the page's control flow: RunLoader, RunCheck and RunSaver treat a tab
// without a list table as a coded one. Together with CodedTabOf this covers tabs 0 to 8, each
// number in just one of the two. A list tab left out here would be sent to the coded-test code.
const ListTab* ListTabOf(int tab)
{
    switch (tab) {
    case kSptGrid: return &SptTab();
    case kTcrRqdGrid: return &TcrRqdTab();
    case kDsfGrid: return &DsfTab();
    case kSlickensideGrid: return &SlickensideTab();
    case kQGrid: return &QTab();
    case kRmrGrid: return &RmrTab();
    default: return nullptr;
    }
}

// Keeps "not measured" apart from "measured as zero": "" and "  " give null, "0" gives 0.
db::Value StoredNumber(const QString& cell)
{
    // A blank cell holds no value (a zero is a measurement): it is stored as null.
    if (vb::Trim(cell).isEmpty())
        return db::Value();
    // Reached only with text in the cell. VB's CDbl raises an error on an empty string, so the
    // blank test has to come first.
    return vb::CDbl(cell);
}

// The same blank cell is stored differently by kind: "  " becomes null in a number or text column
// but stays "  " in a remark.
db::Value StoredCell(const ListColumn& column, const QString& cell)
{
    switch (column.kind) {
    case CellKind::Number: return StoredNumber(cell);
    case CellKind::Text:
        // A measured angle or a pressure step written as text: a blank cell gives none, as a blank
        // number cell does (a "0" would read as one measured).
        if (vb::Trim(cell).isEmpty())
            return db::Value();
        // Only the test above trims; the text goes back with the spaces it was typed with.
        return cell;
    case CellKind::Remark: break;
    }
    // Remarks arrive here through the break, so an empty remark is stored as the empty text and
    // not as null.
    return cell;
}
