#pragma once

// The triaxial page's fixed tables: the layout numbers, the rows of its three grids and the columns
// they are stored in. Shared by the files the page is built from.

#include "platform/grid/SpreadGrid.h"

#include <vector>

namespace frmTriaxialSandTables {

inline constexpr long kTypeBackColor = 0xFFE4B5;
inline constexpr long kLabelColumn = grid::SpreadHeader + 1;  // -999
inline constexpr long kOrderRow = grid::SpreadHeader + 1;     // -999
inline constexpr long kTestCodeRow = grid::SpreadHeader + 2;  // -998
inline constexpr long kUnusedRow = grid::SpreadHeader + 3;    // -997
inline constexpr int kArrangeMargin = 100;
// The graph frame of the design (twips), below the tabs.
inline constexpr int kFrameLeft = 90;
inline constexpr int kFrameTop = 5940;   // below the tabs, under a header with the project name on two lines
inline constexpr int kFrameWidth = 7845;
inline constexpr int kFrameHeight = 4380;
// A graph slot: its name row at the top, its picture below (twips, from the slot's top).
inline constexpr int kSlotNameTop = 255;
inline constexpr int kSlotPictureTop = 990;
inline constexpr int kSlotPictureHeight = 3300;
inline constexpr int kSlotWidth = 3795;
// A picture beside the tabs is never drawn smaller than this (twips).
inline constexpr int kLeastPictureHeight = 1500;
// The buttons stand this far below the tabs when the graph frame is beside them.
inline constexpr int kButtonGap = 150;

// Rows 0 to 6 of the summary grid and the table columns of rows 1 to 6.
inline const char* const kSummaryLabels[] = {"시험코드",          "Type of test",        "시료형태",
                                      "Type of controlled test", "측정회수(회)", "내부마찰각(Φ, ˚)",
                                      "점착력(c, kgf/㎠)"};
inline const char* const kSummaryColumns[] = {"TRI_TYPEOFTEST", "TRI_TYPEOFSAMPLE", "TRI_TYPEOFCONTROLLEDTEST",
                                       "TRI_NOSTRAIN",   "TRI_PHI_U",        "TRI_CU"};
// The messages of the numeric summary rows 4 to 6.
inline const char* const kSummaryMessages[] = {"측정횟수에 숫자를 입력하세요", "내부 마찰각에 숫자를 입력하세요",
                                        "점착력에 숫자를 입력하세요"};

struct Quantity {
    const char* column;
    const char* label;
};

inline const std::vector<Quantity> kCU = {
    {"TRICU_W0", "초기 함수율(Wn, %)"},          {"TRICU_RD0", "초기 건조중량(γdo, kgf/㎤)"},
    {"TRICU_S0", "초기 포화도(So, %)"},          {"TRICU_E0", "초기 공극비(eo)"},
    {"TRICU_WF", "최종 함수율(Wf, %)"},          {"TRICU_RDF", "최종 건조중량(γdf, kgf/㎤)"},
    {"TRICU_SF", "최종 포화도(Sf, %)"},          {"TRICU_EF", "최종 공극비(ef)"},
    {"TRICU_U0", "BACK PRESSURE(kgf/㎠)"},       {"TRICU_SIGMA3", "최소주응력(σmin, kgf/㎠)"},
    {"TRICU_MAXSIGMA", "최대주응력(σmax, kgf/㎠)"}, {"TRICU_ULTSIGMA", "단위주응력(σunit, kgf/㎠)"},
    {"TRICU_D0", "직경(D, ㎝)"},                 {"TRICU_H0", "길이(H, ㎝)"},
    {"TRICU_UF", "공극수압"},
};
inline const std::vector<Quantity> kUU = {
    {"TRIUU_W0", "초기 함수율(Wn, %)"},          {"TRIUU_RD0", "초기 건조중량(γdo, kgf/㎤)"},
    {"TRIUU_S0", "초기 포화도(So, %)"},          {"TRIUU_E0", "초기 공극비(eo)"},
    {"TRIUU_U0", "BACK PRESSURE(kgf/㎠)"},       {"TRIUU_SIGMA3", "최소주응력(σmin, kgf/㎠)"},
    {"TRIUU_MAXSIGMA", "최대주응력(σmax, kgf/㎠)"}, {"TRIUU_ULTSIGMA", "단위주응력(σunit, kgf/㎠)"},
    {"TRIUU_D0", "직경(D, ㎝)"},                 {"TRIUU_H0", "길이(H, ㎝)"},
};

// What sets the two specimen grids apart.
struct Specimens {
    const char* type;    // "CU"
    const char* table;   // "GEO_TRIAXIAL_CU"
    const char* order;   // "TRICU_TESTORDER"
    const char* code;    // "TRICU_TESTCODE"
    const std::vector<Quantity>* rows;
};
inline const Specimens kSpecimens[3] = {
    {"", "", "", "", nullptr},
    {"CU", "GEO_TRIAXIAL_CU", "TRICU_TESTORDER", "TRICU_TESTCODE", &kCU},
    {"UU", "GEO_TRIAXIAL_UU", "TRIUU_TESTORDER", "TRIUU_TESTCODE", &kUU},
};

inline long RowsOf(int Index) { return Index == 0 ? 6 : static_cast<long>(kSpecimens[Index].rows->size()); }

}  // namespace frmTriaxialSandTables
