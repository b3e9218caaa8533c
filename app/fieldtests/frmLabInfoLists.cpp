// The list tabs of the field test page: one loader, check and saver, driven by each tab's table.
#include "app/fieldtests/frmLabInfo.h"

#include "app/fieldtests/LabInfoSupport.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/vb/VbRuntime.h"

using namespace labinfo;

void frmLabInfo::LoadListTab(const ListTab& tab)
{
    const long columns = static_cast<long>(tab.columns.size());
    // In the order they were saved.
    const db::Recordset rs = ProjectConnection().Execute(
        QStringLiteral("select * from ") + QString::fromLatin1(tab.table) + QStringLiteral(" where HOLE_CODE = ? order by rowid"),
        PageHole());
    grid::SpreadGrid& grid = fpSpread(tab.tab);
    SetSpreadSize(grid, columns, CountValue(tab.tab));
    const long found = std::min(rs.RecordCount(), kMaxTestCount);
    if (found == 0) {
        txtNum(tab.tab).SetText(QStringLiteral("0"));
        return;
    }
    if (CountValue(tab.tab) != found)
        txtNum(tab.tab).SetText(QString::number(found));
    CentreSheet(grid);
    db::Recordset rows = rs;
    for (long k = 1; k <= found && !rows.EOF_(); ++k, rows.MoveNext()) {
        for (long c = 1; c <= columns; ++c) {
            // A null is an empty cell; the rest of the row and the later rows load all the same.
            SetCellText(grid, c, k, TextOf(rows, tab.columns[static_cast<std::size_t>(c - 1)].field));
        }
    }
}

void frmLabInfo::CentreSheet(grid::SpreadGrid& grid)
{
    grid.SetCol(0);
    grid.SetRow(0);
    grid.SetCol2(grid.MaxCols());
    grid.SetRow2(grid.MaxRows());
    grid.SetBlockMode(true);
    grid.SetTypeHAlign(grid::TypeHAlignCenter);
    grid.SetBlockMode(false);
}

bool frmLabInfo::CheckListTab(const ListTab& tab, short rows, long skippedRow)
{
    grid::SpreadGrid& grid = fpSpread(tab.tab);
    // A tab that keeps its cell as it is on a failure still names the failing cell when its grid is on
    // show: the cell becomes the active one, so that the keyboard is there once the message is read.
    const auto nameCell = [&](long column, long row) {
        if (!tab.selectsCell && grid.isVisible())
            SetActiveCell(grid, column, row);
    };
    for (long i = 1; i <= rows; ++i) {
        if (i == skippedRow)
            continue;
        for (const CellTest& test : tab.tests) {
            const QString text = GetCellText(grid, test.column, i);
            const QString trimmed = vb::Trim(text);
            const QString message = QString::fromUtf8(test.message);
            switch (test.fault) {
            case Fault::Empty:
                if (!trimmed.isEmpty())
                    continue;
                nameCell(test.column, i);
                Inform(QString::number(i) + message);
                if (tab.selectsCell)
                    SelectFailedCell(tab.tab, test.column, i);
                return false;
            case Fault::TooLong:
                if (vb::Len(trimmed) <= test.limit)
                    continue;
                break;
            case Fault::NotNumeric:
                if (text.isEmpty() || vb::IsNumeric(text))
                    continue;
                break;
            }
            if (tab.selectsCell)
                SelectFailedCell(tab.tab, test.column, i);
            nameCell(test.column, i);
            Inform(message);
            return false;
        }
    }
    return true;
}

void frmLabInfo::SelectFailedCell(int tab, long column, long row)
{
    {
        QuietTabChange quiet(*this);
        SSTab.SetTab(tab);
    }
    // (the tab the user has just turned to, whose change runs this check, is on show already but not yet
    // prepared: it is, here, so that its own count box and grid take what is typed next)
    if (CurGrid_ != tab) {
        CurCol_ = 0;
        CurRow_ = 0;
        PrepareTab(tab);
    }
    ShowCell(fpSpread(tab), column, row);
}

void frmLabInfo::SaveListTab(const ListTab& tab, const QString& holeKey, short rows)
{
    db::Connection& conn = ProjectConnection();
    const QString table = QString::fromLatin1(tab.table);
    if (CountRows(conn, table + QStringLiteral(" where HOLE_CODE = ?"), {holeKey}) > 0)
        conn.Execute(QStringLiteral("delete from ") + table + QStringLiteral(" where HOLE_CODE = ?"), holeKey);
    QStringList fields;
    if (tab.projectCode)
        fields << QStringLiteral("PROJECT_CODE");
    fields << QStringLiteral("HOLE_CODE");
    for (const ListColumn& column : tab.columns)
        fields << QString::fromLatin1(column.field);
    const QString insert = QStringLiteral("insert into ") + table + u'(' + fields.join(u',') + QStringLiteral(") values(")
                           + QStringList(fields.size(), QStringLiteral("?")).join(u',') + u')';
    grid::SpreadGrid& grid = fpSpread(tab.tab);
    for (long i = 1; i <= rows; ++i) {
        std::vector<db::Value> values;
        if (tab.projectCode)
            values.emplace_back(vb::Left(holeKey, 5));
        values.emplace_back(holeKey);
        for (std::size_t c = 0; c < tab.columns.size(); ++c) {
            values.push_back(StoredCell(tab.columns[c], GetCellText(grid, static_cast<long>(c) + 1, i)));
        }
        conn.Execute(insert, values);
    }
}
