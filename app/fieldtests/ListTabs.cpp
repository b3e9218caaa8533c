#include "app/fieldtests/ListTabs.h"

#include "platform/vb/VbRuntime.h"

const ListTab& SptTab()
{
    static const ListTab tab{
        0,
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

const ListTab* ListTabOf(int tab)
{
    switch (tab) {
    case 0: return &SptTab();
    default: return nullptr;
    }
}

double StoredNumber(const QString& cell)
{
    return vb::Trim(cell).isEmpty() ? 0.0 : vb::CDbl(cell);
}

QString StoredText(const QString& cell, const QString& empty)
{
    return cell.isEmpty() ? empty : cell;
}
