// Where the keyboard is after the program acts, on every grid of every data page (GridCases.h), the
// page opened from the tree, by the page order (다음 on the page before it) and from the tree a second
// time; each key sent to whatever has the focus, as a user's:
//  - an editor the page opens (the test lists open the cell Down arrives at; the soil and rock pages open
//    their first cell on load) takes Home and the arrows as moves while nothing is typed into it: a
//    value, Return, Down, Home, a value, Return stores each value in the cell shown active as it was
//    typed;
//  - the page just opened holds the keyboard where its load makes a cell active: Down and Up move that
//    cell and change no text (a list the page opened on a cell, as the sample page's 시료종류, is no
//    exception), and the value typed then lands there;
//  - after the box of a refusal at 다음 the grid holds the keyboard at the cell refused, so that the
//    next value typed replaces it;
//  - text typed into a list cell that begins none of its entries is refused with a box naming the list,
//    and the cell keeps its value; text that begins an entry picks it.
// After the page's save (파일 → 저장) every value typed is in the stored field of the cell that was
// active as it was typed, and nothing else of the page's table changed.

#include "tests/app/program/GridCases.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/GridProcedures.h"
#include "platform/db/Connection.h"
#include "platform/forms/Buttons.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace gridcases;

// How the page comes on screen.
enum class Way { FromTree, ByOrder, FromTreeAgain };

const char* WayName(Way way)
{
    switch (way) {
    case Way::FromTree: return "FromTree";
    case Way::ByOrder: return "ByOrder";
    case Way::FromTreeAgain: return "FromTreeAgain";
    }
    return "";
}

// The page before each page in the page order (its node and form), whose 다음 opens it on CB001: the
// test selection before the layers, the layers before the field tests (CB001 has field tests), then
// the samples, the material and the laboratory pages in their order (all selected on CB001).
struct Before {
    const char* node;
    const char* page;
};

Before PageBefore(const QString& page)
{
    static const std::map<QString, Before> before{
        {"frmLayerInfo", {"CB001Class", "frmSelectClass"}},
        {"frmLabInfo", {"CB001Layer", "frmLayerInfo"}},
        {"frmSampleInfo", {"CB001Lab", "frmLabInfo"}},
        {"frmMeterial", {"CB001Sample", "frmSampleInfo"}},
        {"frmClassification", {"CB001Meterial", "frmMeterial"}},
        {"frmCBR", {"CB001Sandgrain", "frmClassification"}},
        {"frmConsolidation", {"CB001Sandput", "frmCBR"}},
        {"frmUnConfinedComp", {"CB001Sandconsolidation", "frmConsolidation"}},
        {"frmTriaxialSand", {"CB001Sanduniaxial", "frmUnConfinedComp"}},
        {"frmRockUniaxial", {"CB001Sandtriaxial", "frmTriaxialSand"}},
        {"frmRockTriaxial", {"CB001Rockuniaxial", "frmRockUniaxial"}},
        {"frmLoadPoint", {"CB001Rocktriaxial", "frmRockTriaxial"}},
        {"frmJointShear", {"CB001RockPointLoad", "frmLoadPoint"}},
    };
    return before.at(page);
}

// A value typed, and the cell active as it was typed.
struct Typed {
    Cell at;
    QString value;
};

// A row of a table: each field's value as text (null as "<null>"), in the table's field order.
using TableRow = std::vector<std::pair<QString, QString>>;

QString RowText(const TableRow& row)
{
    QStringList cells;
    for (const auto& [field, value] : row)
        cells << field + "=" + value;
    return cells.join(u'|');
}

struct Param {
    std::size_t grid;
    Way way;
};

void PrintTo(const Param& p, std::ostream* os) { *os << Cases()[p.grid].id << " " << WayName(p.way); }

std::vector<Param> Params(std::initializer_list<Way> ways)
{
    std::vector<Param> params;
    for (std::size_t i = 0; i < Cases().size(); ++i)
        for (Way way : ways)
            params.push_back({i, way});
    return params;
}

std::string ParamName(const ::testing::TestParamInfo<Param>& info)
{
    return std::string(Cases()[info.param.grid].id) + "_" + WayName(info.param.way);
}

// The texts of the boxes shown, one line.
std::string Joined(const QStringList& texts) { return texts.join(" / ").replace("\r\n", " ").toStdString(); }

bool HasFocusIn(QWidget& grid)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &grid || grid.isAncestorOf(focus));
}

class GridKeysAfterActs : public StoredTestsSite {
protected:
    // The rows of the grid's table, read outside the program, each as its fields' values.
    std::vector<TableRow> TableRows(const StoredLines& stored, const QString& where) const
    {
        db::Connection conn;
        conn.Open(ProjectConnectionString(site));
        std::vector<TableRow> rows;
        for (db::Recordset rs = conn.Execute(QStringLiteral("SELECT * FROM %1 %2").arg(stored.table, where)); !rs.EOF_();
             rs.MoveNext()) {
            TableRow row;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QString field = rs.FieldName(i);
                // The picture fields are the lines' pictures, which the save writes by its own rules.
                const bool follows = field.startsWith(QLatin1String("GRAPH_"), Qt::CaseInsensitive) ||
                                     std::any_of(stored.following.begin(), stored.following.end(), [&](const char* f) {
                                         return field.compare(QLatin1String(f), Qt::CaseInsensitive) == 0;
                                     });
                row.emplace_back(field, follows ? QStringLiteral("<follows>")
                                                : rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Fields(i).ToString());
            }
            rows.push_back(std::move(row));
        }
        conn.Close();
        return rows;
    }

    // The whole table, each row as one text, sorted: the save may write the rows anew in another order.
    QStringList TableDump(const StoredLines& stored) const
    {
        QStringList dump;
        for (const TableRow& row : TableRows(stored, QString()))
            dump << RowText(row);
        dump.sort();
        return dump;
    }

    // The line (1 for the first) and the field a cell is stored in, or nothing for a cell the grid's
    // table has no field for.
    static std::optional<std::pair<long, QString>> StoredPlace(const GridCase& c, Cell at)
    {
        const long line = c.stored.acrossColumns ? at.col : at.row;
        const auto field = c.stored.fields.find(c.stored.acrossColumns ? at.row : at.col);
        if (line < 1 || field == c.stored.fields.end())
            return std::nullopt;
        return std::make_pair(line, QString::fromLatin1(field->second));
    }

    // The table as it must be after the save: the rows of `before` with each value typed in the field
    // of the cell it was typed into (the last value typed into a cell wins).
    static QStringList Expected(const GridCase& c, const std::vector<TableRow>& lines, const QStringList& before,
                                const std::vector<Typed>& typed)
    {
        std::map<long, TableRow> changed;
        for (const Typed& t : typed) {
            const auto place = StoredPlace(c, t.at);
            if (!place || place->first > static_cast<long>(lines.size()))
                continue;
            TableRow& row = changed.try_emplace(place->first, lines[static_cast<std::size_t>(place->first - 1)]).first->second;
            for (auto& [field, value] : row)
                if (field.compare(place->second, Qt::CaseInsensitive) == 0)
                    value = t.value;
        }
        QStringList expected = before;
        for (const auto& [line, row] : changed) {
            expected.removeOne(RowText(lines[static_cast<std::size_t>(line - 1)]));
            expected << RowText(row);
        }
        expected.sort();
        return expected;
    }

    // The page of the case brought on screen the way asked, active, its grid reached.
    forms::Form* Open(const GridCase& c, Way way)
    {
        switch (way) {
        case Way::FromTree: return OpenFromTree(c.node, c.pageName, c.arrive);
        case Way::FromTreeAgain: {
            // Opened, left by a double click on the project's node (nothing typed, so nothing asked) and
            // opened again: the second showing of a page the program keeps loaded.
            if (!OpenFromTree(c.node, c.pageName, {}))
                return nullptr;
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
            DoubleClickNode("Project");
            EXPECT_EQ(Joined(boxes.Texts()), "") << "leaving the page untouched asked something";
            return OpenFromTree(c.node, c.pageName, c.arrive);
        }
        case Way::ByOrder: {
            const Before before = PageBefore(c.pageName);
            forms::Form* page = OpenFromTree(before.node, before.page, {});
            if (!page)
                return nullptr;
            auto* next = dynamic_cast<forms::CommandButton*>(page->FindControl(QStringLiteral("cmdNext")));
            EXPECT_NE(next, nullptr) << before.page << " has no 다음";
            if (!next)
                return nullptr;
            {
                RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
                QTest::mouseClick(next, Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_EQ(Joined(boxes.Texts()), "") << before.page << "'s 다음 told something";
            }
            forms::Form* shown = LoadedDataPage(c.pageName);
            EXPECT_TRUE(shown && shown->Visible()) << before.page << "'s 다음 did not open " << c.pageName.toStdString();
            if (!shown || !shown->Visible())
                return nullptr;
            EXPECT_EQ(QApplication::activeWindow(), &shown->Outer()) << "the page opened by 다음 is not the active window";
            if (c.arrive)
                c.arrive(*shown);
            return shown;
        }
        }
        return nullptr;
    }

    // A value typed into the active cell as a user types it, then Return; the cell noted.
    static void TypeValue(grid::SpreadGrid& grid, const QString& value, std::vector<Typed>& typed)
    {
        typed.push_back({{grid.ActiveCol(), grid.ActiveRow()}, value});
        TypeKeys(grid, value);
        PressKey(grid, Qt::Key_Return);
    }

    // The page saved with 파일 → 저장 (no box), then every value typed is in its cell's stored field and
    // nothing else of the table changed.
    void SaveAndCheck(const GridCase& c, const std::vector<TableRow>& lines, const QStringList& before,
                      const std::vector<Typed>& typed)
    {
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
            Main().FileSave.Action().trigger();
            QApplication::processEvents();
            EXPECT_EQ(Joined(boxes.Texts()), "") << "the save told something";
        }
        for (const Typed& t : typed) {
            SCOPED_TRACE(t.value.toStdString());
            const auto place = StoredPlace(c, t.at);
            ASSERT_TRUE(place) << "typed into cell " << t.at.col << "," << t.at.row << ", which the table has no field for";
            const QStringList stored = SiteRows(QStringLiteral("SELECT %1 FROM %2 %3 LIMIT 1 OFFSET %4")
                                                    .arg(place->second, c.stored.table, c.stored.lines)
                                                    .arg(place->first - 1));
            EXPECT_EQ(stored.join(" / ").toStdString(), t.value.toStdString())
                << place->second.toStdString() << " of line " << place->first << " (cell " << t.at.col << "," << t.at.row << ")";
        }
        const QStringList after = TableDump(c.stored);
        const QStringList expected = Expected(c, lines, before, typed);
        QStringList lost, extra;
        for (const QString& row : expected)
            if (!after.contains(row))
                lost << "  - " + row;
        for (const QString& row : after)
            if (!expected.contains(row))
                extra << "  + " + row;
        EXPECT_TRUE(after == expected) << c.stored.table << " differs from what was typed:\n"
                                       << (lost + extra).join('\n').toStdString();
    }

    // The site opened, the grid's lines and its whole table read as stored, then the page of the case
    // brought on screen the way asked: its grid, or null (the failure told).
    grid::SpreadGrid* Begin(const GridCase& c, Way way)
    {
        OpenSiteOnFirstHole();
        if (HasFatalFailure())
            return nullptr;
        lines_ = TableRows(c.stored, QString::fromLatin1(c.stored.lines));
        table_ = TableDump(c.stored);
        page_ = Open(c, way);
        return page_ ? &c.grid(*page_) : nullptr;
    }

    void SaveAndCheck(const GridCase& c, const std::vector<Typed>& typed) { SaveAndCheck(c, lines_, table_, typed); }

    std::vector<TableRow> lines_;
    QStringList table_;
    forms::Form* page_ = nullptr;
};

// --- a value, Return, Down, Home, a value, Return ---------------------------------------------------

class AfterDown : public GridKeysAfterActs, public ::testing::WithParamInterface<Param> {};

TEST_P(AfterDown, AValueReturnDownHomeAValueStoresEachWhereItWasTyped)
{
    const GridCase& c = Cases()[GetParam().grid];
    const AfterActs& a = c.after;
    SCOPED_TRACE(c.name);
    grid::SpreadGrid* shown = Begin(c, GetParam().way);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    std::vector<Typed> typed;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        ClickCell(grid, a.start.col, a.start.row);
        ASSERT_EQ(grid.ActiveCol(), a.start.col) << "the click did not reach the cell";
        ASSERT_EQ(grid.ActiveRow(), a.start.row) << "the click did not reach the cell";
        TypeValue(grid, QString::fromUtf8(a.startValue), typed);
        PressKey(grid, Qt::Key_Down);
        EXPECT_EQ(grid.ActiveCol(), a.start.col) << "Down did not move the active cell; focus on " << FocusName().toStdString();
        EXPECT_EQ(grid.ActiveRow(), a.start.row + 1) << "Down did not move the active cell; focus on " << FocusName().toStdString();
        const long row = grid.ActiveRow();
        PressKey(grid, Qt::Key_Home);
        EXPECT_EQ(grid.ActiveRow(), row) << "Home left the row";
        for (Qt::Key key : a.afterHome)
            PressKey(grid, key);
        TypeValue(grid, QString::fromUtf8(a.homeValue), typed);
        EXPECT_EQ(Joined(boxes.Texts()), "");
    }
    SaveAndCheck(c, typed);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, AfterDown, ::testing::ValuesIn(Params({Way::FromTree, Way::ByOrder})), ParamName);

// --- the first keys on the page just opened --------------------------------------------------------

class FirstKeys : public GridKeysAfterActs, public ::testing::WithParamInterface<Param> {};

// Down and Up move the active cell by one and change no cell's text; the value typed then lands in the
// cell shown active.
TEST_P(FirstKeys, DownAndUpMoveTheActiveCellAndTheValueTypedLandsThere)
{
    const GridCase& c = Cases()[GetParam().grid];
    const AfterActs& a = c.after;
    SCOPED_TRACE(c.name);
    if (a.noFirstKeys)
        GTEST_SKIP() << a.noFirstKeys;
    grid::SpreadGrid* shown = Begin(c, GetParam().way);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    ASSERT_TRUE(grid.isVisible()) << "the grid is not shown";
    ASSERT_LT(grid.ActiveRow(), grid.MaxRows()) << "the page made its last row active: Down has nowhere to go";
    std::vector<Typed> typed;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        for (const auto& [key, down] : {std::pair{Qt::Key_Down, 1L}, std::pair{Qt::Key_Up, -1L}}) {
            SCOPED_TRACE(key == Qt::Key_Down ? "Down" : "Up");
            const long col = grid.ActiveCol(), row = grid.ActiveRow();
            const QStringList texts = Texts(grid);
            PressKey(grid, key);
            EXPECT_EQ(grid.ActiveCol(), col);
            EXPECT_EQ(grid.ActiveRow(), row + down) << "the key did not move the active cell; focus on "
                                                    << FocusName().toStdString();
            EXPECT_EQ(Texts(grid).join('\n').toStdString(), texts.join('\n').toStdString()) << "the key changed a cell";
        }
        for (Qt::Key key : a.toValue)
            PressKey(grid, key);
        TypeValue(grid, QString::fromUtf8(a.firstValue), typed);
        EXPECT_EQ(Joined(boxes.Texts()), "");
    }
    SaveAndCheck(c, typed);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// The first key on the page just opened is a value: it replaces the text of the cell the load made
// active (an editor the page opened there holds no caret of its own).
TEST_P(FirstKeys, AValueTypedAtOnceReplacesTheActiveCell)
{
    const GridCase& c = Cases()[GetParam().grid];
    SCOPED_TRACE(c.name);
    if (c.after.noFirstKeys)
        GTEST_SKIP() << c.after.noFirstKeys;
    grid::SpreadGrid* shown = Begin(c, GetParam().way);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    std::vector<Typed> typed;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        for (Qt::Key key : c.after.toValue)
            PressKey(grid, key);
        TypeValue(grid, QString::fromUtf8(c.after.firstValue), typed);
        EXPECT_EQ(GetCellText(grid, typed.back().at.col, typed.back().at.row).toStdString(), c.after.firstValue)
            << "focus on " << FocusName().toStdString();
        EXPECT_EQ(Joined(boxes.Texts()), "");
    }
    SaveAndCheck(c, typed);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, FirstKeys, ::testing::ValuesIn(Params({Way::FromTree, Way::ByOrder, Way::FromTreeAgain})),
                         ParamName);

// --- a value refused at 다음 -----------------------------------------------------------------------

class RefusedAtNext : public GridKeysAfterActs, public ::testing::WithParamInterface<Param> {};

// The refused value typed (or the cell emptied), 다음 clicked, its box answered: the grid holds the
// keyboard at the refused cell, and the value typed next replaces it.
TEST_P(RefusedAtNext, TheNextValueTypedReplacesTheRefusedCell)
{
    const GridCase& c = Cases()[GetParam().grid];
    const AfterActs& a = c.after;
    SCOPED_TRACE(c.name);
    if (a.noRefusal)
        GTEST_SKIP() << a.noRefusal;
    grid::SpreadGrid* shown = Begin(c, GetParam().way);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    auto* next = dynamic_cast<forms::CommandButton*>(page_->FindControl(QStringLiteral("cmdNext")));
    ASSERT_NE(next, nullptr);
    std::vector<Typed> typed;
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    ClickCell(grid, a.refusedAt.col, a.refusedAt.row);
    ASSERT_EQ(grid.ActiveCol(), a.refusedAt.col) << "the click did not reach the cell";
    ASSERT_EQ(grid.ActiveRow(), a.refusedAt.row) << "the click did not reach the cell";
    if (*a.refused) {
        TypeKeys(grid, QString::fromUtf8(a.refused));
        PressKey(grid, Qt::Key_Return);
    } else {
        PressKey(grid, Qt::Key_Delete);
    }
    ASSERT_EQ(Joined(boxes.Texts()), "") << "the value was refused as its typing ended, not at 다음";
    ASSERT_EQ(GetCellText(grid, a.refusedAt.col, a.refusedAt.row).toStdString(), a.refused);
    QTest::mouseClick(next, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(boxes.Texts().size(), 1) << Joined(boxes.Texts());
    ASSERT_TRUE(boxes.Texts().front().contains(QString::fromUtf8(a.toldAtNext))) << boxes.Texts().front().toStdString();
    ASSERT_TRUE(page_->Visible()) << "the page went although 다음 refused";
    boxes.Clear();
    EXPECT_EQ(grid.ActiveCol(), a.refusedAt.col) << "the refused cell is not the active one";
    EXPECT_EQ(grid.ActiveRow(), a.refusedAt.row) << "the refused cell is not the active one";
    EXPECT_TRUE(HasFocusIn(grid)) << "the keyboard is on " << FocusName().toStdString();
    TypeValue(grid, QString::fromUtf8(a.afterRefusal), typed);
    EXPECT_EQ(Joined(boxes.Texts()), "");
    boxes.Clear();
    SaveAndCheck(c, typed);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, RefusedAtNext, ::testing::ValuesIn(Params({Way::FromTree, Way::ByOrder})), ParamName);

// --- typing along a row as in a spreadsheet ---------------------------------------------------------

class AlongTheRow : public GridKeysAfterActs, public ::testing::WithParamInterface<Param> {};

// Whether a data cell takes a key: it can be typed into, it is a button, or the page takes its keys.
bool TakesInput(const grid::SpreadGrid& grid, long col, long row)
{
    const int pr = grid.PhysicalRow(row), pc = grid.PhysicalCol(col);
    return grid.IsEditableCell(pr, pc) || grid.EffectiveFormat(pr, pc).type == grid::CellTypeButton ||
           (grid.TypedElsewhere && grid.TypedElsewhere(col, row));
}

// The cell Tab moves to from `from`: the next shown data cell along the row that takes input, then on the
// next row (read-only cells passed over, as in a sheet with protected cells); none past the last.
std::optional<Cell> NextByTab(const grid::SpreadGrid& grid, Cell from)
{
    for (long col = from.col + 1, row = from.row; row <= grid.MaxRows(); ++col) {
        if (col > grid.MaxCols()) {
            col = 0;
            ++row;
            continue;
        }
        if (row >= 1 && col >= 1 && !grid.isColumnHidden(grid.PhysicalCol(col)) && !grid.isRowHidden(grid.PhysicalRow(row)) &&
            TakesInput(grid, col, row))
            return Cell{col, row};
    }
    return std::nullopt;
}

// A value, the entry's arrow (Right), a value, Tab, the cell Tab reached typed as it shows, Shift+Tab, the
// arrow back (Left), the first value again, Return, with no Return between: each key after a value ends its typing and
// moves on, Tab and Shift+Tab move from cell to cell, and after the save every value is in the field of
// the cell shown active when it was typed, nothing else of the table changed (a layer's description
// among them).
TEST_P(AlongTheRow, ArrowsAndTabAfterAValueMoveOnAndEachValueIsStoredWhereItWasTyped)
{
    const GridCase& c = Cases()[GetParam().grid];
    SCOPED_TRACE(c.name);
    grid::SpreadGrid* shown = Begin(c, GetParam().way);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    std::vector<Typed> typed;
    const auto at = [&grid](Cell cell) { return grid.ActiveCol() == cell.col && grid.ActiveRow() == cell.row; };
    const auto where = [&grid] {
        return QStringLiteral("active %1,%2, keyboard on %3").arg(grid.ActiveCol()).arg(grid.ActiveRow()).arg(FocusName()).toStdString();
    };
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    for (const Entry& e : c.entries) {
        SCOPED_TRACE(e.first.value);
        const Cell first{e.first.col, e.first.row}, second{e.second.col, e.second.row};
        const Qt::Key back = e.move == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Up;
        ClickCell(grid, first.col, first.row);
        ASSERT_TRUE(at(first)) << "the click did not reach the cell";
        const auto typeValue = [&](const char* value) {
            typed.push_back({{grid.ActiveCol(), grid.ActiveRow()}, QString::fromUtf8(value)});
            TypeKeys(grid, QString::fromUtf8(value));
        };
        typeValue(e.first.value);
        PressKey(grid, e.move);
        ASSERT_TRUE(at(second)) << "the arrow after a value did not move on: " << where();
        typeValue(e.second.value);
        const std::optional<Cell> next = NextByTab(grid, second);
        PressKey(grid, Qt::Key_Tab);
        if (next) {
            ASSERT_TRUE(at(*next) && HasFocusIn(grid)) << "Tab after a value did not move to the next cell: " << where();
            // The cell reached, typed as it shows: the keys land there and change nothing.
            const int pr = grid.PhysicalRow(next->row), pc = grid.PhysicalCol(next->col);
            const QString text = GetCellText(grid, next->col, next->row);
            const std::optional<QStringList> list = grid.EffectiveFormat(pr, pc).items;
            if (grid.IsEditableCell(pr, pc) && (!list || list->contains(text)))
                TypeKeys(grid, text);
        } else {
            ASSERT_FALSE(HasFocusIn(grid)) << "Tab on the last cell stayed in the grid: " << where();
        }
        PressKey(grid, Qt::Key_Backtab);
        ASSERT_TRUE(at(second) && HasFocusIn(grid)) << "Shift+Tab did not move back: " << where();
        PressKey(grid, back);
        ASSERT_TRUE(at(first)) << "the arrow back did not move: " << where();
        typeValue(e.first.value);
        PressKey(grid, Qt::Key_Return);
        EXPECT_FALSE(grid.EditMode()) << "Return left the cell open";
    }
    EXPECT_EQ(Joined(boxes.Texts()), "");
    boxes.Clear();
    // The last value typed into each cell is its value; a layer's bottom is the next layer's top too.
    std::vector<Typed> last;
    for (auto t = typed.rbegin(); t != typed.rend(); ++t) {
        if (std::none_of(last.begin(), last.end(), [&](const Typed& l) { return l.at.col == t->at.col && l.at.row == t->at.row; }))
            last.push_back(*t);
    }
    if (c.pageName == QLatin1String("frmLayerInfo"))
        for (std::size_t i = 0, n = last.size(); i < n; ++i)
            if (last[i].at.col == 2 && last[i].at.row < grid.MaxRows())
                last.push_back({{1, last[i].at.row + 1}, last[i].value});
    SaveAndCheck(c, last);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, AlongTheRow, ::testing::ValuesIn(Params({Way::FromTree})), ParamName);

// --- an arrow at the grid's edge ---------------------------------------------------------------------

// The lines a grid shows: as the site stores them, or cut to the first (a laboratory page with one
// sample column, the most common case: all its columns are edge columns).
enum class Lines { Several, One };

struct EdgeParam {
    std::size_t grid;
    Lines lines;
};

void PrintTo(const EdgeParam& p, std::ostream* os) { *os << Cases()[p.grid].id << (p.lines == Lines::One ? " One" : " Several"); }

std::vector<EdgeParam> EdgeParams()
{
    std::vector<EdgeParam> params;
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        params.push_back({i, Lines::Several});
        if (Cases()[i].stored.acrossColumns)
            params.push_back({i, Lines::One});
    }
    return params;
}

class AtTheEdge : public GridKeysAfterActs, public ::testing::WithParamInterface<EdgeParam> {
protected:
    // Only the grid's first line left on the site: the other samples where the columns are samples
    // (with everything stored under them), else the table's other lines.
    void KeepTheFirstLineOnly(const GridCase& c)
    {
        const QString lines = QString::fromLatin1(c.stored.lines);
        if (lines.contains(QLatin1String("substr(SAMPLE_CODE, 13)"))) {
            for (const QString& table : SiteRows("SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) f "
                                                 "WHERE m.type = 'table' AND f.name = 'SAMPLE_CODE'"))
                ExecOnSite(QStringLiteral("DELETE FROM %1 WHERE SAMPLE_CODE LIKE ? AND SAMPLE_CODE NOT LIKE ?").arg(table),
                           {kSiteHole + "%", kSiteHole + "UD01%"});
        } else {
            ExecOnSite(QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 %2 LIMIT -1 OFFSET 1)")
                           .arg(QString::fromLatin1(c.stored.table), lines));
            // A triaxial test type gone takes its specimens with it.
            for (const char* specimens : {"GEO_TRIAXIAL_CU", "GEO_TRIAXIAL_UU"})
                ExecOnSite(QStringLiteral("DELETE FROM %1 WHERE TRI_CODE NOT IN (SELECT TRI_CODE FROM GEO_TRIAXIAL_USUAL)")
                               .arg(QLatin1String(specimens)));
        }
    }
};

// In the first and last column and row of every grid: a value, the arrow that finds no cell beyond, a
// value, Return. The arrow ends the typing where the active cell cannot move (it stays, the keyboard
// with it), the second value replaces the first instead of running on after it, and the save stores it.
TEST_P(AtTheEdge, AnArrowThatCannotMoveEndsTheTypingAndTheNextValueReplacesIt)
{
    const GridCase& c = Cases()[GetParam().grid];
    SCOPED_TRACE(c.name);
    if (GetParam().lines == Lines::One)
        ASSERT_NO_FATAL_FAILURE(KeepTheFirstLineOnly(c));
    grid::SpreadGrid* shown = Begin(c, Way::FromTree);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    if (GetParam().lines == Lines::One)
        ASSERT_EQ(grid.MaxCols(), 1) << "the page shows more than one line";

    // The values known to be taken, by cell: those of the grid's entries.
    std::map<std::pair<long, long>, QString> known;
    for (const Entry& e : c.entries)
        for (const TypedCell& t : {e.first, e.second})
            known[{t.col, t.row}] = QString::fromUtf8(t.value);
    const auto shownLine = [&grid](long n, Qt::Orientation o) {
        return o == Qt::Horizontal ? !grid.isColumnHidden(grid.PhysicalCol(n)) : !grid.isRowHidden(grid.PhysicalRow(n));
    };
    const auto firstShown = [&](Qt::Orientation o) {
        const long count = o == Qt::Horizontal ? grid.MaxCols() : grid.MaxRows();
        for (long n = 1; n <= count; ++n)
            if (shownLine(n, o))
                return n;
        return 0L;
    };
    const auto lastShown = [&](Qt::Orientation o) {
        for (long n = o == Qt::Horizontal ? grid.MaxCols() : grid.MaxRows(); n >= 1; --n)
            if (shownLine(n, o))
                return n;
        return 0L;
    };
    // A cell of the edge that takes a typed value (no list, nothing the page makes), with the value to
    // type: a known one first, else the text it shows (typed again, it changes nothing stored).
    const auto cellOnEdge = [&](Qt::Key key) -> std::optional<std::pair<Cell, QString>> {
        const bool alongColumn = key == Qt::Key_Left || key == Qt::Key_Right;
        const long fixed = key == Qt::Key_Right   ? lastShown(Qt::Horizontal)
                           : key == Qt::Key_Left  ? firstShown(Qt::Horizontal)
                           : key == Qt::Key_Up    ? firstShown(Qt::Vertical)
                                                  : lastShown(Qt::Vertical);
        const long count = alongColumn ? grid.MaxRows() : grid.MaxCols();
        std::optional<std::pair<Cell, QString>> withText;
        for (long n = 1; n <= count; ++n) {
            const Cell cell = alongColumn ? Cell{fixed, n} : Cell{n, fixed};
            const int pr = grid.PhysicalRow(cell.row), pc = grid.PhysicalCol(cell.col);
            if (!shownLine(n, alongColumn ? Qt::Vertical : Qt::Horizontal) || !grid.IsEditableCell(pr, pc) ||
                grid.EffectiveFormat(pr, pc).items)
                continue;
            if (const auto k = known.find({cell.col, cell.row}); k != known.end())
                return std::make_pair(cell, k->second);
            if (const QString text = GetCellText(grid, cell.col, cell.row); !withText && !text.trimmed().isEmpty())
                withText = std::make_pair(cell, text);
        }
        return withText;
    };

    std::vector<Typed> typed;
    QStringList reached;
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down}) {
        const char* name = key == Qt::Key_Right ? "Right" : key == Qt::Key_Left ? "Left" : key == Qt::Key_Up ? "Up" : "Down";
        SCOPED_TRACE(name);
        const auto edge = cellOnEdge(key);
        if (!edge)
            continue;  // no cell of that edge takes a value typed
        const auto [cell, value] = *edge;
        reached << QStringLiteral("%1 at %2,%3").arg(QLatin1String(name)).arg(cell.col).arg(cell.row);
        ClickCell(grid, cell.col, cell.row);
        ASSERT_EQ(grid.ActiveCol(), cell.col) << "the click did not reach the cell";
        ASSERT_EQ(grid.ActiveRow(), cell.row) << "the click did not reach the cell";
        TypeKeys(grid, value);
        PressKey(grid, key);
        EXPECT_EQ(grid.ActiveCol(), cell.col) << "the arrow moved off the edge";
        EXPECT_EQ(grid.ActiveRow(), cell.row) << "the arrow moved off the edge";
        EXPECT_FALSE(grid.EditMode()) << "the arrow at the edge left the typing open";
        EXPECT_TRUE(HasFocusIn(grid)) << "the keyboard is on " << FocusName().toStdString();
        // The cell is drawn as the active one (no editor left over it).
        const QImage drawn = grid.viewport()->grab().toImage();
        const QPoint corner = grid.CellRect(cell.col, cell.row).topLeft() + QPoint(3, 3);
        const QColor shownColour = drawn.pixelColor(corner * drawn.devicePixelRatio());
        const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
        EXPECT_LT(std::abs(shownColour.red() - highlight.red()) + std::abs(shownColour.green() - highlight.green()) +
                      std::abs(shownColour.blue() - highlight.blue()),
                  24)
            << "the active cell shows no highlight: " << shownColour.name().toStdString() << " where "
            << highlight.name().toStdString() << " was drawn";
        TypeKeys(grid, value);
        PressKey(grid, Qt::Key_Return);
        EXPECT_EQ(GetCellText(grid, cell.col, cell.row).toStdString(), value.toStdString())
            << "the second value ran on after the first";
        if (known.count({cell.col, cell.row}))
            typed.push_back({cell, value});
    }
    EXPECT_EQ(Joined(boxes.Texts()), "");
    boxes.Clear();
    EXPECT_FALSE(reached.isEmpty()) << "no edge of the grid takes a typed value";
    RecordProperty("edges", reached.join("; ").toStdString());
    SaveAndCheck(c, typed);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, AtTheEdge, ::testing::ValuesIn(EdgeParams()),
                         [](const ::testing::TestParamInfo<EdgeParam>& info) {
                             return std::string(Cases()[info.param.grid].id) + (info.param.lines == Lines::One ? "_OneLine" : "_Lines");
                         });

// --- paste -------------------------------------------------------------------------------------------

class Pasted : public GridKeysAfterActs, public ::testing::WithParamInterface<Param> {
protected:
    static void Paste(grid::SpreadGrid& grid, const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        PressKey(grid, Qt::Key_V, Qt::ControlModifier);
    }
};

// Ctrl+V on the active cell, no editor open, goes through the checks a typing goes through: text of two
// lines where a number is asked is told (the real box, shown in the middle of the key); a number copied
// from a spreadsheet cell (its line end with it) goes in as typed, the page notes it as typed input (the
// note the question before input is dropped asks by), and the save stores it.
TEST_P(Pasted, APasteGoesThroughTheChecksOfATypingAndANumberIsStored)
{
    const GridCase& c = Cases()[GetParam().grid];
    SCOPED_TRACE(c.name);
    grid::SpreadGrid* shown = Begin(c, GetParam().way);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    const TypedCell& cell = c.entries.front().first;
    const QString value = QString::fromUtf8(cell.value);
    bool ok = false;
    value.toDouble(&ok);
    if (!ok)
        GTEST_SKIP() << "the grid's first entry is no number";
    std::vector<Typed> typed;
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    ClickCell(grid, cell.col, cell.row);
    ASSERT_EQ(grid.ActiveCol(), cell.col);
    ASSERT_EQ(grid.ActiveRow(), cell.row);
    const QString lines = QStringLiteral("1\n2");
    Paste(grid, lines);
    // The page refuses it as a typing of it: at once (its box shown in the middle of the key, the
    // value given back or the text left to be mended), or at 다음, which then stays on the page.
    if (boxes.Texts().isEmpty()) {
        EXPECT_FALSE(grid.EditMode()) << "the paste left a typing open";
        EXPECT_EQ(GetCellText(grid, cell.col, cell.row), lines) << "the paste did not reach the cell";
        auto* next = dynamic_cast<forms::CommandButton*>(page_->FindControl(QStringLiteral("cmdNext")));
        ASSERT_NE(next, nullptr);
        QTest::mouseClick(next, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(boxes.Texts().isEmpty()) << "two lines pasted where a number is asked were taken without a word";
        ASSERT_TRUE(page_->Visible()) << "다음 left the page with two lines in a number cell";
        ClickCell(grid, cell.col, cell.row);
    }
    if (grid.EditMode())
        PressKey(grid, Qt::Key_Escape);
    boxes.Clear();
    // (the note as the page's load leaves it: what the paste notes is its own)
    auto* page = dynamic_cast<DataPage*>(page_);
    ASSERT_NE(page, nullptr);
    page->Edits().ForgetTyped();
    Paste(grid, value + "\r\n");
    EXPECT_EQ(Joined(boxes.Texts()), "");
    EXPECT_FALSE(grid.EditMode());
    EXPECT_EQ(GetCellText(grid, cell.col, cell.row).toStdString(), value.toStdString());
    EXPECT_TRUE(page->Edits().Typed()) << "the value pasted stands without the page's note of typed input";
    EXPECT_TRUE(HasFocusIn(grid)) << "the keyboard is on " << FocusName().toStdString();
    typed.push_back({{cell.col, cell.row}, value});
    if (c.pageName == QLatin1String("frmLayerInfo") && cell.col == 2)
        typed.push_back({{1, cell.row + 1}, value});
    boxes.Clear();
    SaveAndCheck(c, typed);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, Pasted, ::testing::ValuesIn(Params({Way::FromTree})), ParamName);

// --- a number warned about while it is typed ----------------------------------------------------------

// The grids whose pages check a number at each key of its typing (the first cell of their first entry).
bool WarnsWhileTyped(const GridCase& c)
{
    static const std::vector<std::string> ids{"Layers", "Samples",       "Spt",           "TcrRqd", "Dsf",
                                              "JointSpacing", "WaterPressure", "Permeability", "Pressuremeter",
                                              "QSystem", "Rmr"};
    return std::find(ids.begin(), ids.end(), c.id) != ids.end();
}

class WarnedWhileTyped : public GridKeysAfterActs, public ::testing::WithParamInterface<Param> {};

// A value with a letter after it, in the real box shown in the middle of the key: the box tells it, and the
// cell keeps the text as typed (not the value it held, on which the next keys would run on); each next
// key is checked again; Backspace mends it, Return keeps it, the save stores the number
// the user typed.
TEST_P(WarnedWhileTyped, TheTextStaysAsTypedAndTheNumberMendedIsStored)
{
    const GridCase& c = Cases()[GetParam().grid];
    SCOPED_TRACE(c.name);
    if (!WarnsWhileTyped(c))
        GTEST_SKIP() << "the page checks no number while this grid's cell is typed";
    grid::SpreadGrid* shown = Begin(c, GetParam().way);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    const TypedCell& cell = c.entries.front().first;
    const QString value = QString::fromUtf8(cell.value);
    std::vector<Typed> typed;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        ClickCell(grid, cell.col, cell.row);
        TypeKeys(grid, value + "e");
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(kNoNumber)});
        EXPECT_TRUE(grid.EditMode()) << "the typing did not go on after the box";
        EXPECT_EQ(GetCellText(grid, cell.col, cell.row), value + "e");
        TypeKeys(grid, "x");
        EXPECT_EQ(boxes.Texts().size(), 2) << "the next key was not checked again";
        EXPECT_EQ(GetCellText(grid, cell.col, cell.row), value + "ex");
        PressKey(grid, Qt::Key_Backspace);
        EXPECT_EQ(boxes.Texts().size(), 3) << "the text left by Backspace was not checked";
        PressKey(grid, Qt::Key_Backspace);
        EXPECT_EQ(GetCellText(grid, cell.col, cell.row), value);
        PressKey(grid, Qt::Key_Return);
        EXPECT_EQ(GetCellText(grid, cell.col, cell.row), value);
        EXPECT_EQ(boxes.Texts().size(), 3) << Joined(boxes.Texts());
        typed.push_back({{cell.col, cell.row}, value});
    }
    if (c.pageName == QLatin1String("frmLayerInfo") && cell.col == 2)
        typed.push_back({{1, cell.row + 1}, value});
    SaveAndCheck(c, typed);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// The warning keeps the text, so a text left unmended reaches the save: 파일 → 저장 tells why it refuses and
// stores nothing of it (no zero, no blank, nothing of the old value lost).
TEST_P(WarnedWhileTyped, ATextLeftUnmendedIsRefusedAtTheSaveAndNothingIsStored)
{
    const GridCase& c = Cases()[GetParam().grid];
    SCOPED_TRACE(c.name);
    if (!WarnsWhileTyped(c))
        GTEST_SKIP() << "the page checks no number while this grid's cell is typed";
    grid::SpreadGrid* shown = Begin(c, GetParam().way);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    const TypedCell& cell = c.entries.front().first;
    const QString typed = QString::fromUtf8(cell.value) + "e";
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        ClickCell(grid, cell.col, cell.row);
        TypeKeys(grid, typed);
        PressKey(grid, Qt::Key_Return);
    }
    EXPECT_EQ(GetCellText(grid, cell.col, cell.row), typed) << "the text left does not stand in its cell";
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        Main().FileSave.Action().trigger();
        QApplication::processEvents();
        EXPECT_FALSE(boxes.Texts().isEmpty()) << "the save told nothing of the text that is no number";
    }
    EXPECT_EQ(TableDump(c.stored), table_) << c.stored.table << " changed though a cell held no number";
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, WarnedWhileTyped, ::testing::ValuesIn(Params({Way::FromTree})), ParamName);

// --- text typed into a list cell -------------------------------------------------------------------

// Text typed into a list cell of a grid of the table above: `picks` the entry that text begins, or
// nothing where it begins none (then a box names the list, by its header `list`, and the text).
struct ListText {
    const char* id;
    const char* grid;   // the case of Cases()
    Cell at;
    const char* typed;
    const char* list;
    const char* picks;       // the entry shown; nullptr: refused
    const char* stored;      // the value stored for the entry picked
};

const std::vector<ListText>& ListTexts()
{
    static const std::vector<ListText> texts{
        {"LayerNameNoEntry", "Layers", {3, 2}, "매립층", "지층명", nullptr, nullptr},
        {"LayerNamePrefix", "Layers", {3, 2}, "매립", "지층명", "매립토층", "10"},
        {"RockTypeLatin", "QSystem", {3, 1}, "granite", "암종", nullptr, nullptr},
        {"RockTypeHangul", "QSystem", {3, 1}, "화강암", "암종", nullptr, nullptr},
        {"RockTypePrefix", "QSystem", {3, 1}, "M", "암종", "MR", "MR"},
    };
    return texts;
}

class ListCellText : public GridKeysAfterActs, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ListCellText, TextThatBeginsNoEntryIsRefusedAndAPrefixPicksItsEntry)
{
    const ListText& t = ListTexts()[GetParam()];
    const auto found = std::find_if(Cases().begin(), Cases().end(),
                                    [&](const GridCase& c) { return QLatin1String(c.id) == QLatin1String(t.grid); });
    ASSERT_NE(found, Cases().end());
    const GridCase& c = *found;
    grid::SpreadGrid* shown = Begin(c, Way::FromTree);
    ASSERT_NE(shown, nullptr);
    grid::SpreadGrid& grid = *shown;
    ASSERT_EQ(GetCellText(grid, t.at.col, 0).toStdString(), t.list) << "not the list's column";
    const QString before = GetCellText(grid, t.at.col, t.at.row);
    std::vector<Typed> typed;
    QStringList told;
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        ClickCell(grid, t.at.col, t.at.row);
        ASSERT_EQ(grid.ActiveCol(), t.at.col);
        ASSERT_EQ(grid.ActiveRow(), t.at.row);
        TypeKeys(grid, QString::fromUtf8(t.typed));
        PressKey(grid, Qt::Key_Return);
        told = boxes.Texts();
    }
    if (!t.picks) {
        ASSERT_EQ(told.size(), 1) << "boxes: " << Joined(told);
        EXPECT_TRUE(told.front().contains(QString::fromUtf8(t.list))) << told.front().toStdString();
        EXPECT_TRUE(told.front().contains(QString::fromUtf8(t.typed))) << told.front().toStdString();
        EXPECT_EQ(GetCellText(grid, t.at.col, t.at.row).toStdString(), before.toStdString());
    } else {
        EXPECT_EQ(Joined(told), "");
        EXPECT_EQ(GetCellText(grid, t.at.col, t.at.row).toStdString(), t.picks);
        typed.push_back({t.at, QString::fromUtf8(t.stored)});
    }
    SaveAndCheck(c, typed);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(ListCells, ListCellText, ::testing::Range<std::size_t>(0, ListTexts().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(ListTexts()[info.param].id); });

}  // namespace
