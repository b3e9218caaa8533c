/*
 * Checks the text of grid cells and, where a rule is broken, tells the user and then mostly puts
 * the cell back through RefuseCellText. Blank cells pass, so a record can be filled in one cell at
 * a time. The range, percentage and TCR/RQD checks run inside HandledErrLog: a text that vb::CDbl
 * cannot convert ends the check with a log line and no refusal. Reading or writing a cell moves
 * the grid's current column and row, so callers must not count on these staying put.
 */
#include "app/foundation/GridInputChecks.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/UserMessages.h"
#include "platform/forms/Interaction.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>
#include <cmath>

using grid::SpreadGrid;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// More than three characters before or after the first "." (without ".": more than three in all).
bool TooManyDepthDigits(const QString& text)
{
    // Characters are counted, not digits, so a sign uses up a place: "123.456" passes, "-123" has
    // four characters and fails, and "12.3456" fails on the part after the point.
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return vb::Trim(text).size() > 3;
    return vb::Trim(text.left(point)).size() > 3 || vb::Trim(text.mid(point + 1)).size() > 3;
}

}  // namespace

void RefuseCellText(SpreadGrid& grid, long column, long row)
{
    // No value and an empty text differ here: a cell that was blank before its edit yields an
    // empty text and still becomes the active cell again below.
    const std::optional<QString> before = grid.TextBeforeEdit(column, row);
    SetCellText(grid, column, row, before.value_or(QString()));
    // The cell holds what it held before the user's edit: that edit gave no input, and the user types
    // the value again there, wherever the key or click that ended the edit went.
    if (before) {
        TakeBackRefusedEdit(grid, column, row);
        grid.ReturnToRefusedCell(column, row);
    }
}

bool CheckCellNumeric(SpreadGrid& grid, long column, long row)
{
    const QString text = GetCellText(grid, column, row);
    if (text.isEmpty() || vb::IsNumeric(text))
        return true;
    // Written back into the typing, a text of before would run on with the keys typed after the box.
    Inform(QStringLiteral("숫자를 입력하세요"));
    return false;
}

bool CheckCellNumber(SpreadGrid& grid, long column, long row)
{
    const QString text = GetCellText(grid, column, row);
    // The optional is tested rather than the number in it, so a typed 0 passes.
    if (vb::Trim(text).isEmpty() || CellNumber(text).has_value())
        return true;
    Inform(QStringLiteral("숫자를 입력하세요"));
    RefuseCellText(grid, column, row);
    return false;
}

void CompareDepthPoint(SpreadGrid& grid, long fromIndex, long toIndex, long column, long row, bool fromOnly,
                       bool byColumn)
{
    // The returns in the body leave only the lambda, so a refusal counts as a normal end and is
    // not logged.
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err] CompareDepthPoint(심도 최대/최소/크기 비교) "), [&] {
        // With fromIndex 2 and toIndex 3, row 5 compares cells (2, 5) and (3, 5) as column and
        // row; byColumn with column 4 compares (4, 2) and (4, 3).
        const long fromCol = byColumn ? column : fromIndex;
        const long fromRow = byColumn ? fromIndex : row;
        const long toCol = byColumn ? column : toIndex;
        const long toRow = byColumn ? toIndex : row;
        const QString depthDigits = QStringLiteral("입력된 심도값이 최대값을 넘겼습니다.") + kCrLf +
                                    QStringLiteral("다시 입력하세요. 예) 123.456 ");

        const QString from = GetCellText(grid, fromCol, fromRow);
        // With fromOnly the To cell is never read; the "0" only fills the variable, as the body
        // returns before using it.
        const QString to = fromOnly ? QStringLiteral("0") : GetCellText(grid, toCol, toRow);

        if (!from.isEmpty() && TooManyDepthDigits(from)) {
            Inform(depthDigits);
            RefuseCellText(grid, fromCol, fromRow);
            return;
        }
        if (fromOnly)
            return;
        if (!to.isEmpty() && TooManyDepthDigits(to)) {
            Inform(depthDigits);
            RefuseCellText(grid, toCol, toRow);
            return;
        }
        // Equal depths pass. From 12.5 with To 12.4 is refused, and the digit checks above have
        // already run on both texts.
        if (!from.isEmpty() && !to.isEmpty() && vb::CDbl(to) < vb::CDbl(from)) {
            Inform(QStringLiteral("심도(From)의 값이 심도(To)의 값보다 큽니다.") + kCrLf +
                   QStringLiteral(" 다시 입력하세요."));
            RefuseCellText(grid, column, row);
        }
    });
}

void CheckPercentValue(SpreadGrid& grid, long column, long row)
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err] CheckPercentValue "), [&] {
        const QString value = vb::Trim(GetCellText(grid, column, row));
        if (value.isEmpty())
            return;
        const QString above100 =
            QStringLiteral("입력된 값이 100%를 넘습니다.") + kCrLf + QStringLiteral("다시 입력하세요.");
        const qsizetype point = value.indexOf(u'.');
        if (point < 0) {
            // Exactly 100 passes.
            if (vb::CDbl(value) > 100) {
                Inform(above100);
                RefuseCellText(grid, column, row);
            }
            return;
        }
        // A value written without digits before its point (".5", "-.5") has the integer part 0.
        const QString integerPart = vb::Trim(value.left(point));
        // The IsNumeric test keeps CDbl from failing on an integer part that is empty or just a
        // sign, as in ".5" or "-.5".
        const bool integerAbove100 = vb::IsNumeric(integerPart) && vb::CDbl(integerPart) > 100;
        if (vb::CDbl(value) > 100 || integerAbove100) {
            Inform(above100);
            RefuseCellText(grid, column, row);
            return;
        }
        // Trailing zeros count: "99.99" passes, "99.990" does not. As the limit is tested first,
        // "100.123" gets the message about 100%.
        if (vb::Trim(value.mid(point + 1)).size() > 2) {
            Inform(QStringLiteral("소수점 이하는 2자리까지만 입력하세요.") + kCrLf + QStringLiteral(" 예) 99.99 "));
            RefuseCellText(grid, column, row);
        }
    });
}

void CompareTwoData(SpreadGrid& grid, long tcrColumn, long rqdColumn, long column, long row)
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err] CompareTwoData"), [&] {
        const QString tcr = vb::Trim(GetCellText(grid, tcrColumn, row));
        const QString rqd = vb::Trim(GetCellText(grid, rqdColumn, row));
        if (tcr.isEmpty() || rqd.isEmpty())
            return;
        // Equal values pass: 80 and 80 are accepted, TCR 70 with RQD 80 is refused.
        if (!(vb::CDbl(tcr) >= vb::CDbl(rqd))) {
            forms::MsgBox(QStringLiteral(" 입력데이터의 크기가 잘못 입력되었습니다.") + kCrLf +
                              QStringLiteral(" TCR >= RQD 의 조건을 만족 하는 값을 입력 하세요."),
                          forms::vbOKOnly + forms::vbInformation, QStringLiteral("알림"));
            RefuseCellText(grid, column, row);
        }
    });
}

std::optional<double> CellNumber(const QString& text)
{
    QString number = text.trimmed();
    if (number.contains(u',')) {
        // Commas only group the digits before the point in threes: "1,500" and "12,345.5" are numbers,
        // "1,5" is not (fifteen or one and a half, nobody can tell).
        qsizetype end = 0;
        while (end < number.size() && number[end] != u'.' && number[end] != u'e' && number[end] != u'E')
            ++end;
        const QStringList groups = number.left(end).split(u',');
        for (qsizetype g = 0; g < groups.size(); ++g) {
            QString digits = groups[g];
            // The sign is removed from the copy alone; groups keeps it, so "-1,500" joins to
            // "-1500".
            if (g == 0 && (digits.startsWith(u'-') || digits.startsWith(u'+')))
                digits.remove(0, 1);
            // "1,500" has groups of one and three digits and passes; "1234,5" fails on its first
            // group, ",500" on its empty one.
            const bool size = g == 0 ? digits.size() >= 1 && digits.size() <= 3 : digits.size() == 3;
            // Compared with '0' to '9' because QChar::isDigit would also accept the digits of
            // other scripts.
            if (!size || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
                return std::nullopt;
        }
        number = groups.join(QString()) + number.mid(end);
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
