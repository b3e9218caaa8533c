/*
 * Holds the fixed descriptions of the coded test tabs and of the two sub-row grids as data:
 * database names, how each grid column is stored, and the tests of the check with their messages.
 * Callers pick a table by grid number through CodedTabOf, SubRowsOf or TestTabOf. Each table is a
 * function-local constant built at the first call, so the references and pointers handed out stay
 * valid until the program ends. A field is known by its place in `columns` but a test by its grid
 * column number, so inserting a field means renumbering the tests after it.
 */
#include "app/fieldtests/CodedTabs.h"

using namespace labinfo;

namespace {

// Short names for the column lists, local to this file; ListTabs.cpp has its own set.
constexpr CellKind N = CellKind::Number;
constexpr CellKind T = CellKind::Text;
constexpr CellKind R = CellKind::Remark;

}  // namespace

// A field's grid column is its index in `columns` plus 2, since column 1 shows the code:
// FIELDWP_DEPTH_FROM has index 1, so its tests name column 3. The remark, index 9 and column 11,
// has no test and may stay empty.
const CodedTab& WaterPressureTab()
{
    // The values fill CodedTab in the order of its members. Neighbours such as `table` and
    // `codeField` have the same type, so swapping them would still compile. The nested check
    // leaves its own table name and column list empty, as the outer table carries them; its two
    // false values are projectCode and selectsCell.
    static const CodedTab tab{
        kWaterPressureGrid,
        "GEO_FIELD_WATERPRESSURE",
        "WP_CODE",
        u'W',
        "\\FIELD_WATERPRESSURE",
        {{"FIELDWP_PACKER_TYPE", T}, {"FIELDWP_DEPTH_FROM", N}, {"FIELDWP_DEPTH_TO", N}, {"FIELDWP_TEST_SPACING", N},
         {"FIELDWB_WATER_PRESSURE", T}, {"FIELDWP_AVG_PERMEABILITY", N}, {"FIELDWP_LU", N},
         {"FIELDWP_INSPECTED_BY", T}, {"FIELDWP_CHECKED_BY", T}, {"FIELDWP_REMARK", R}},
        {kWaterPressureGrid, "", "SettingPRESSURE", "SavePRESSURE", {}, false, false,
         {
             {2, Fault::Empty, 0, "번째 현장수압시험 패킹종류를 입력하세요!"},
             {3, Fault::Empty, 0, "번째 현장수압시험 심도(From)를 입력하세요!"},
             {3, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {4, Fault::Empty, 0, "번째 현장수압시험 심도(To)를 입력하세요!"},
             {4, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {5, Fault::Empty, 0, "번째 현장수압시험 시간간격를 입력하세요!"},
             {5, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {6, Fault::Empty, 0, "번째 현장수압시험 수압단계를 입력하세요!"},
             {7, Fault::Empty, 0, "번째 현장수압시험 평균 투수계수를 입력하세요!"},
             {7, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {8, Fault::Empty, 0, "번째 현장수압시험 루전값을 입력하세요!"},
             {8, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {9, Fault::Empty, 0, "번째 현장수압시험 조사자를 입력하세요!"},
             {10, Fault::Empty, 0, "번째 현장수압시험 검수자를 입력하세요!"},
         }},
        kStepsGrid,
    };
    return tab;
}

// The letter becomes part of the stored codes: row 3 of hole P0142CB001 is P0142CB001E03. With
// another letter the rows would no longer match the tests already stored. FIELDPER_CODE is also
// the code field of PermeabilityReadings, which ties the readings to their test.
const CodedTab& PermeabilityTab()
{
    static const CodedTab tab{
        kPermeabilityGrid,
        "GEO_FIELD_PERMEABILITY",
        "FIELDPER_CODE",
        u'E',
        "\\FIELD_PERMEABILITY",
        {{"FIELDPER_DEPTH_FROM", N}, {"FIELDPER_DEPTH_TO", N}, {"FIELDPER_CASING_DIA", N}, {"FIELDPER_CASING_HEIGHT", N},
         {"FIELDPER_AVG_PERMEABILITY", N}, {"FIELDPER_INSPECTED_BY", T}, {"FIELDPER_CHECKED_BY", T},
         {"FIELDPER_REMARK", R}},
        {kPermeabilityGrid, "", "SettingLEAK", "SaveLEAK", {}, false, false,
         {
             {2, Fault::Empty, 0, "번째 현장투수시험 심도(From)를 입력하세요!"},
             {2, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {3, Fault::Empty, 0, "번째 현장투수시험 심도(To)를 입력하세요!"},
             {3, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {4, Fault::Empty, 0, "번째 현장투수시험 케이싱지름을 입력하세요!"},
             {4, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {5, Fault::Empty, 0, "번째 현장투수시험 케이싱길이를 입력하세요!"},
             {5, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {6, Fault::Empty, 0, "번째 현장투수시험 평균투수계수를 입력하세요!"},
             {6, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {7, Fault::Empty, 0, "번째 현장투수시험 조사자를 입력하세요!"},
             {8, Fault::Empty, 0, "번째 현장투수시험 검수자를 입력하세요!"},
         }},
        kReadingsGrid,
    };
    return tab;
}

// The six fields fill grid columns 2 to 7 and each has an Empty test; there is no remark column
// here. The -1 at the end agrees with SubRowsGridOf, which also gives -1 for this grid.
const CodedTab& PressuremeterTab()
{
    static const CodedTab tab{
        kPressuremeterGrid,
        "GEO_FIELD_PRESSUREMETER",
        "FIELDPRES_CODE",
        u'D',
        "\\FIELD_PRESSUREMETER",
        {{"FIELDPRES_DEPTH", N}, {"FIELDPRES_KP", N}, {"FIELDPRES_EP", N}, {"FIELDPRES_TUBE_TYPE", T},
         {"FIELDPRES_INSPECTED_BY", T}, {"FIELDPRES_CHECKED_BY", T}},
        {kPressuremeterGrid, "", "SettingJEAHA", "SaveJEAHA", {}, false, false,
         {
             {2, Fault::Empty, 0, "번째 공내재하시험 심도를 입력하세요!"},
             {2, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {3, Fault::Empty, 0, "번째 공내재하시험 변형계수를 입력하세요!"},
             {3, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {4, Fault::Empty, 0, "번째 공내재하시험 탄성계수를 입력하세요!"},
             {4, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {5, Fault::Empty, 0, "번째 공내재하시험 튜브종류를 입력하세요!"},
             {6, Fault::Empty, 0, "번째 공내재하시험 조사자를 입력하세요!"},
             {7, Fault::Empty, 0, "번째 공내재하시험 검수자를 입력하세요!"},
         }},
        -1,
    };
    return tab;
}

// The cases are the same numbers, 4 to 6, that IsCodedTestGrid accepts, so a new coded tab has to
// be added in both places. The steps and readings grids, 9 and 10, give nullptr too.
const CodedTab* CodedTabOf(int tab)
{
    switch (tab) {
    case kWaterPressureGrid: return &WaterPressureTab();
    case kPermeabilityGrid: return &PermeabilityTab();
    case kPressuremeterGrid: return &PressuremeterTab();
    default: return nullptr;
    }
}

// A field's grid column is its index plus 1 plus firstField: WPTEST_QUANTITY has index 2, and 2 +
// 1 + 1 = 4 is the column its tests name. It is also the one field here whose stored null shows as
// "0" instead of an empty cell. WPTEST_ORDER, which orders the stored rows, has no grid column.
const SubRows& PressureSteps()
{
    static const SubRows rows{
        kStepsGrid,
        "GEO_WP_TEST",
        "WP_CODE",
        {{"WPTEST_WATER_PRESSURE", N}, {"WPTEST_TOTAL_HEAD", N}, {"WPTEST_QUANTITY", N, "0"}, {"WPTEST_PERMEABILITY", N},
         {"WPLUGEON_PRESSURE", N}, {"WPLUGEON_INJECT_WATER", N}, {"WPLUGEON_LU", N}},
        {kStepsGrid, "", "SettingPRESSURE_SUB", "SavePRESSURE_SUB", {}, false, false,
         {
             {2, Fault::Empty, 0, "번째 현장수압_SUB 시험 수압(P, kgf/㎠)을 입력하세요!"},
             {2, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {3, Fault::Empty, 0, "번째 현장수압_SUB 시험 총수두(㎝)를 입력하세요!"},
             {3, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {4, Fault::Empty, 0, "번째 현장수압_SUB 시험 Quantity (㎤)를 입력하세요!"},
             {4, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {5, Fault::Empty, 0, "번째 현장수압_SUB 시험 투수계수(K, ㎝/sec)를 입력하세요!"},
             {5, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {6, Fault::Empty, 0, "번째 현장수압_SUB 시험 루전_수압(kgf/㎠)을 입력하세요!"},
             {6, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {7, Fault::Empty, 0, "번째 현장수압_SUB 시험 루전_주입량(ℓ/min)을 입력하세요!"},
             {7, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {8, Fault::Empty, 0, "번째 현장수압_SUB 시험 루전값(Lu, ℓ/min/m)을 입력하세요!"},
             {8, Fault::NotNumeric, 0, "숫자를 입력하세요"},
         }},
        "WPTEST_ORDER",
        1,
        0,
    };
    return rows;
}

// There is no code column here, so firstField is 0 and the time, index 0, is grid column 1. The
// time is also the order field: stored readings come back by time, whatever order they were typed
// in.
const SubRows& PermeabilityReadings()
{
    static const SubRows rows{
        kReadingsGrid,
        "GEO_FIELDPER_SUB",
        "FIELDPER_CODE",
        {{"FIELDPER_SUB_TIME", N}, {"FIELDPER_SUB_TOTAL_HEAD", N}, {"FIELDPER_SUB_FALLING_HEAD", N},
         {"FIELDPER_SUB_WATER_LOOSE", N}, {"FIELDPER_SUB_QUANTITY", N}, {"FIELDPER_SUB_PERMEABILITY", N}},
        {kReadingsGrid, "", "SettingLEAK_SUB", "SaveLEAK_SUB", {}, false, false,
         {
             {1, Fault::Empty, 0, "번째 현장투수_SUB 시험 시간간격을 입력하세요!"},
             {1, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {2, Fault::Empty, 0, "번째 현장투수_SUB 시험 수위를 입력하세요!"},
             {2, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {3, Fault::Empty, 0, "번째 현장투수_SUB 시험 수위 차를 입력하세요!"},
             {3, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {4, Fault::Empty, 0, "번째 현장투수_SUB 시험 누수 량을 입력하세요!"},
             {4, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {5, Fault::Empty, 0, "번째 현장투수_SUB 시험 수량을 입력하세요!"},
             {5, Fault::NotNumeric, 0, "숫자를 입력하세요"},
             {6, Fault::Empty, 0, "번째 현장투수_SUB 시험 투수계수를 입력하세요!"},
             {6, Fault::NotNumeric, 0, "숫자를 입력하세요"},
         }},
        "FIELDPER_SUB_TIME",
        0,
        1,
    };
    return rows;
}

// A number other than kStepsGrid gives the readings, even the -1 that SubRowsGridOf returns for a
// grid without sub-rows, so callers must rule that out first.
const SubRows& SubRowsOf(int sub) { return sub == kStepsGrid ? PressureSteps() : PermeabilityReadings(); }

// The reverse of CodedTab::subGrid: kStepsGrid leads to the tab whose subGrid is kStepsGrid. The
// precondition is that of SubRowsOf.
const CodedTab& TestTabOf(int sub) { return sub == kStepsGrid ? WaterPressureTab() : PermeabilityTab(); }
