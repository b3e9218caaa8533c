// The monkey fills a page in as its check wants it before saving it: the rows of its grid, its empty
// boxes and lists, its dates by the calendar, the cells only a window or a box of the page fills.
#include "monkey/Monkey.h"
#include "monkey/UserReach.h"
#include "monkey/ValueChecks.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace monkey {
namespace {

bool NamesFrom(const QString& header)
{
    return header.contains(QStringLiteral("FROM"), Qt::CaseInsensitive) || header.contains(QStringLiteral("시작"));
}

// The cell scrolled into view, and where it stands; an empty rectangle when it stays out of view.
QRect CellInView(grid::SpreadGrid* grid, const QModelIndex& index)
{
    static_cast<QAbstractItemView*>(grid)->scrollTo(index);
    const QRect rect = grid->visualRect(index);
    return InView(grid, index) ? rect : QRect();
}

// A text a check takes: not empty, without the quote some pages refuse, of a length a description has.
bool TextTaken(const QString& text)
{
    return !text.trimmed().isEmpty() && !text.contains('\'') && text.size() <= 60;
}

// A number a check takes: a number of at most six characters (the field test page's shortest columns).
bool IsNumber(const QString& text, double* value = nullptr)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (value)
        *value = v;
    return ok && text.trimmed().size() <= 6;
}

}  // namespace

// A user who fills in a page before saving it: each shown row of the grid in view gets what its check
// takes where it holds nothing or something the check refuses (numbers in number cells, depths that grow
// down the rows, an entry of each drop-down list), the page's empty boxes a number and its lists with
// nothing picked an entry; then 저장, 다음 or 마침. What the rows already hold stays.
bool Monkey::FillPage(QWidget* root, const QList<QWidget*>& controls, bool andSave)
{
    QPointer<grid::SpreadGrid> grid;
    // (a box typed into may take others with it: a page sets up its boxes anew)
    QList<QPointer<QWidget>> boxes, ticks, saves, dates, laterLists;
    for (QWidget* w : controls) {
        if (auto* list = qobject_cast<QComboBox*>(w); list && list->currentIndex() < 0 && list->count() == 0)
            laterLists << w;
        if (auto* g = qobject_cast<grid::SpreadGrid*>(w); g && g->MaxRows() > 0 && g->MaxCols() > 0 &&
                                                           (!grid || Chance(50)))
            grid = g;
        else if (auto* box = qobject_cast<QLineEdit*>(w); box && !box->isReadOnly() && box->text().trimmed().isEmpty())
            boxes << w;
        else if (auto* list = qobject_cast<QComboBox*>(w); list && list->currentIndex() < 0 && list->count() > 0)
            boxes << w;
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w);
                 plain && !plain->isReadOnly() && plain->toPlainText().trimmed().isEmpty())
            boxes << w;
        else if (auto* rich = qobject_cast<QTextEdit*>(w); rich && !rich->isReadOnly() && rich->toPlainText().trimmed().isEmpty())
            boxes << w;
        else if (auto* check = qobject_cast<QCheckBox*>(w); check && !check->isChecked())
            ticks << w;
        else if (SavesPage(w))
            saves << w;
        else if (auto* button = qobject_cast<QAbstractButton*>(w); button && DateBoxBeside(root, button))
            dates << w;
    }
    if (saves.isEmpty())
        return false;
    const QString name = Coverage::WindowName(root);
    Log("fill the rows and boxes of " + name + (andSave ? " and save" : ""));
    QPointer<QWidget> guard(root);
    const ActionEnd cutShort(guard, count_);
    // A box typed into or a list picked may save the page itself (a rock page's sample count lists its
    // codes anew and switches to the first, saving the tests shown): the fill ends there, that save being
    // the action's, compared with the page as it was at its first write. Filled on, the page would be
    // saved a second time with other values, and compared with the first.
    auto interrupted = [&] { return cutShort() || ActionWrote(); };
    // Each box typed into gets a number of its own (1 to 9 in a random order, then 10, 11 ...): two
    // boxes whose values the save swaps read otherwise loaded again.
    QList<int> numbers;
    for (int k = 1; k <= 9; ++k)
        numbers.insert(Pick(k), k);
    int more = 10;
    for (const QPointer<QWidget>& w : boxes) {
        if (!w || !w->isVisible())
            continue;
        coverage_.Acted(root, w, true);
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            Log("click " + Describe(box));
            Click(box, box->rect().center());
            if (interrupted())
                return true;
            Type(root, QString::number(numbers.isEmpty() ? more++ : numbers.takeFirst()));
        } else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
            // a text of several lines (a project's purpose, a site's geology) gets a word
            Log("click " + Describe(w));
            Click(w, QPoint(w->width() / 2, std::min(w->height() / 2, 10)));
            if (interrupted())
                return true;
            Type(root, QStringLiteral("지반 조사"));
        } else {
            w->setFocus(Qt::TabFocusReason);
            Log("key Down on " + Describe(w));
            Key(root, Qt::Key_Down);
        }
        if (interrupted())
            return true;
    }
    // a list the choice in another filled (the borehole's middle district, by its large district) is
    // picked from after it
    for (const QPointer<QWidget>& w : laterLists) {
        auto* list = qobject_cast<QComboBox*>(w.data());
        if (!list || !list->isVisible() || !list->isEnabled() || list->currentIndex() >= 0 || list->count() == 0)
            continue;
        coverage_.Acted(root, w, true);
        w->setFocus(Qt::TabFocusReason);
        Log("key Down on " + Describe(w));
        Key(root, Qt::Key_Down);
        if (interrupted())
            return true;
    }
    // a date box takes no typing: the button beside it opens the calendar, where a day is picked
    for (const QPointer<QWidget>& w : dates)
        if (w && w->isVisible() && (!FillDate(root, static_cast<QAbstractButton*>(w.data())) || interrupted()))
            return true;
    // about half the choices not made yet are made (the tests a borehole has: the tree then offers their
    // pages)
    for (const QPointer<QWidget>& w : ticks) {
        if (!w || !w->isVisible() || !Chance(50))
            continue;
        coverage_.Acted(root, w, false);
        Log("tick " + Describe(w));
        Click(w, TickPoint(w));
        if (interrupted())
            return true;
    }
    if (grid && !FillGrid(root, grid))
        return true;
    if (interrupted() || !andSave)
        return true;
    QWidget* save = saves[Pick(static_cast<int>(saves.size()))];
    if (!save || !save->isVisible())
        return true;
    coverage_.Acted(root, save, false);
    Log("click " + Describe(save) + " after filling the page");
    Click(save, save->rect().center());
    return true;
}

// Each shown row of the grid (the first 12) gets what its check takes where it holds nothing or
// something the check refuses; false when the fill was cut short (a box opened, the grid went).
bool Monkey::FillGrid(QWidget* root, grid::SpreadGrid* gridShown)
{
    QPointer<grid::SpreadGrid> grid(gridShown);
    QPointer<QWidget> guard(root);
    const ActionEnd interrupted(guard, count_);
    coverage_.Acted(root, grid, true);
    const long rows = std::min<long>(grid->MaxRows(), 12);
    static const QString words[] = {QStringLiteral("갈색 실트질 모래"), QStringLiteral("회색 점토"),
                                    QStringLiteral("자갈 섞인 모래"), QStringLiteral("풍화암")};
    // A number cell gets a number of its own: its whole part falls from a random start by one a column
    // (a TCR stays above the RQD beside it), its two decimals (.51 to .62) tell the rows apart, so two
    // cells whose values the save swaps read otherwise loaded again (a laboratory page's rows are its
    // columns). None reaches 100, and none equals a value of the site (one decimal) or a depth.
    const int start = 40 + Pick(20);
    // In about a third of the fills a number cell or two is left blank, or emptied of the value it held,
    // as a user leaves out a result not measured: a blank must be stored as none, not as a value.
    int blanks = Chance(35) ? 1 + Pick(2) : 0;
    for (long c = 1; grid && c <= grid->MaxCols(); ++c) {
        const int pc = grid->PhysicalCol(c);
        const QString header = ColumnHeader(grid, pc);
        const bool depthColumn = NamesDepth(header);
        const bool text = !depthColumn && NamesText(header);
        // the depths met down the column so far: the next one lies at or below them
        double above = -1;
        for (long r = 1; grid && r <= rows; ++r) {
            const int pr = grid->PhysicalRow(r);
            if (pr < 0 || pc < 0 || !grid->IsEditableCell(pr, pc))
                continue;
            // A depth by its column's header (a record a row: depths grow down the rows), or by its row's
            // (a record a column, as on the rock pages: From above To, the columns one below the other).
            const QString rowHeader = depthColumn ? QString() : RowHeader(grid, pr);
            const bool depth = depthColumn || NamesDepth(rowHeader);
            const bool from = depthColumn ? NamesFrom(header) : NamesFrom(rowHeader);
            const long place = depthColumn ? r : c;
            const grid::CellFormat format = grid->EffectiveFormat(pr, pc);
            const QString now = grid->GetText(c, r);
            const int type = format.type.value_or(grid::CellTypeEdit);
            // a button is pressed for the cell it fills (below)
            if (type == grid::CellTypeButton)
                continue;
            // a text the user cannot type into the cell: given as the page offers, where it is wanted
            if (type == grid::CellTypeStaticText) {
                if (!text || TextTaken(now))
                    continue;
                if (!FillStaticCell(root, grid, c, r, words[Pick(std::size(words))]) || interrupted())
                    return false;
                continue;
            }
            double value = 0;
            QString want;
            if (type == grid::CellTypeComboBox) {
                const QStringList items = format.items.value_or(QStringList());
                if (items.isEmpty() || items.contains(now))
                    continue;
                want = QString::number(Pick(static_cast<int>(std::min<qsizetype>(items.size(), 6))));
            } else if (depth) {
                const double step = 1.5;
                if (IsNumber(now, &value) && value > above) {
                    above = value;
                    continue;
                }
                // (a depth kept above, deeper than this one's place, is not passed over: the page
                // refuses a From below its To)
                const double mine = std::max((from ? place - 1 : place) * step, std::ceil(above * 10 + 1) / 10);
                above = mine;
                want = QString::number(mine, 'f', 1);
            } else if (text) {
                if (TextTaken(now))
                    continue;
                want = words[Pick(std::size(words))];
            } else {
                if (blanks > 0 && Chance(20)) {
                    --blanks;
                    if (now.isEmpty()) {
                        Log(QStringLiteral("leave (%1,%2) of %3 blank").arg(r).arg(c).arg(Describe(grid)));
                        continue;
                    }
                    want.clear();
                } else if (IsNumber(now))
                    continue;
                else
                    want = QString::number(1 + ((start - c) % 99 + 99) % 99) + "." + QString::number(50 + r);
            }
            if (!FillCell(root, grid, c, r, want) || interrupted())
                return false;
        }
    }
    return !interrupted();
}

// A cell a user cannot type into, filled as its page offers: the button beside it opens a window that
// composes the value (a layer's colour: one of its choices, then 입력), or a click on the cell hands it
// to a box of the page (a layer's description: the text typed there goes back to the cell when the box
// loses the focus). False when the fill was cut short.
bool Monkey::FillStaticCell(QWidget* root, grid::SpreadGrid* grid, long col, long row, const QString& text)
{
    const int pr = grid->PhysicalRow(row);
    const int beside = col < grid->MaxCols() ? grid->PhysicalCol(col + 1) : -1;
    const bool byButton = beside >= 0 && grid->EffectiveFormat(pr, beside).type.value_or(grid::CellTypeEdit) ==
                                             grid::CellTypeButton;
    const QModelIndex index = grid->model()->index(pr, byButton ? beside : grid->PhysicalCol(col));
    const QRect rect = CellInView(grid, index);
    if (rect.isEmpty())
        return false;
    QPointer<QWidget> guard(grid);
    const ActionEnd interrupted(guard, count_);
    Log(QStringLiteral("fill (%1,%2) of %3 by %4")
            .arg(row)
            .arg(col)
            .arg(Describe(grid), byButton ? QStringLiteral("the button beside it") : QStringLiteral("its box")));
    Click(grid->viewport(), rect.center());
    if (interrupted())
        return false;
    if (!byButton) {
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!box || !root->isAncestorOf(box) || grid->isAncestorOf(box) || box->isReadOnly())
            return true;
        coverage_.Acted(root, box, true);
        Log("the cell's text into " + Describe(box) + ", then Tab");
        Key(root, Qt::Key_A, Qt::ControlModifier);
        if (!interrupted())
            Type(root, text);
        if (!interrupted())
            Key(root, Qt::Key_Tab);
        return !interrupted();
    }
    // the window the button opened: its 입력 and the choices beside it
    for (QWidget* w : QApplication::allWidgets()) {
        auto* enter = qobject_cast<QAbstractButton*>(w);
        if (!enter || enter->text().remove('&') != QStringLiteral("입력") || !enter->isVisible() ||
            !enter->isEnabled() || root->isAncestorOf(enter))
            continue;
        QList<QRadioButton*> choices;
        for (QWidget* form = enter->parentWidget(); form && choices.isEmpty(); form = form->parentWidget())
            for (auto* choice : form->findChildren<QRadioButton*>())
                if (choice->isVisible() && choice->isEnabled())
                    choices << choice;
        if (choices.isEmpty())
            continue;
        QRadioButton* choice = choices[Pick(static_cast<int>(choices.size()))];
        QPointer<QAbstractButton> enterGuard(enter);
        coverage_.Acted(choice->window(), choice, false);
        Log("choose " + Describe(choice) + ", then " + Describe(enter));
        Click(choice, TickPoint(choice));
        if (interrupted() || !enterGuard)
            return false;
        Click(enter, enter->rect().center());
        return !interrupted();
    }
    return true;
}

// The empty box that takes its text from the "..." button beside it (a date box of the project and
// borehole pages: no typing, the calendar the button opens writes it), or nullptr.
QLineEdit* Monkey::DateBoxBeside(QWidget* root, QAbstractButton* button)
{
    if (button->text() != QStringLiteral("..."))
        return nullptr;
    const QRect b(button->mapTo(root, QPoint(0, 0)), button->size());
    for (auto* box : root->findChildren<QLineEdit*>()) {
        if (!box->isVisible() || (box->isEnabled() && !box->isReadOnly()) || !box->text().trimmed().isEmpty() ||
            box->window() != root)
            continue;
        const QRect r(box->mapTo(root, QPoint(0, 0)), box->size());
        if (std::abs(r.center().y() - b.center().y()) <= 4 && r.right() < b.left() && b.left() - r.right() <= 40)
            return box;
    }
    return nullptr;
}

// A date given as the page offers it: the button beside the box opens the calendar, where a day is
// double-clicked — early in the month shown for a start date, late in it for an end date (the calendar
// refuses an end before the start). False when the fill was cut short.
bool Monkey::FillDate(QWidget* root, QAbstractButton* button)
{
    QLineEdit* box = DateBoxBeside(root, button);
    if (!box)
        return true;
    const bool end = box->objectName().contains(QStringLiteral("Edate")) || box->objectName().contains(QStringLiteral("Epos"));
    QPointer<QWidget> guard(root);
    const ActionEnd interrupted(guard, count_);
    coverage_.Acted(root, button, false);
    Log("a date for " + Describe(box) + " through " + Describe(button));
    Click(button, button->rect().center());
    if (interrupted())
        return false;
    for (QWidget* w : QApplication::allWidgets()) {
        auto* calendar = qobject_cast<QCalendarWidget*>(w);
        auto* view = calendar ? calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")) : nullptr;
        if (!view || !calendar->isVisible() || !view->model() || view->model()->rowCount() < 6)
            continue;
        // (rows 2 to 4 of the weeks always lie in the month shown, below the row of the day names)
        const int columns = view->model()->columnCount();
        const QModelIndex day = view->model()->index(end ? 4 : 2, end ? columns - 1 : columns - 7);
        const QRect rect = view->visualRect(day);
        if (rect.isEmpty())
            return true;
        coverage_.Acted(calendar->window(), calendar, false);
        Log(QStringLiteral("double click the day '%1' of ").arg(day.data().toString()) + Describe(calendar));
        Click(view->viewport(), rect.center(), Qt::LeftButton, true);
        return !interrupted();
    }
    return true;
}

// One cell as a user fills it: a click, then for a drop-down list the entry's text typed (`text` holds
// its place in the list), else F2, select all, the text (Delete for an empty text) and Enter.
bool Monkey::FillCell(QWidget* root, grid::SpreadGrid* grid, long col, long row, const QString& text)
{
    const QModelIndex index = grid->model()->index(grid->PhysicalRow(row), grid->PhysicalCol(col));
    const QRect rect = CellInView(grid, index);
    if (rect.isEmpty())
        return false;
    QPointer<QWidget> guard(grid);
    const ActionEnd interrupted(guard, count_);
    const bool list = grid->EffectiveFormat(index.row(), index.column()).type.value_or(grid::CellTypeEdit) ==
                      grid::CellTypeComboBox;
    Log(QStringLiteral("fill (%1,%2) of %3 with %4").arg(row).arg(col).arg(Describe(grid),
                                                                            list ? "entry " + text
                                                                            : text.isEmpty() ? QStringLiteral("nothing (its value deleted)")
                                                                                             : "'" + text + "'"));
    Click(grid->viewport(), rect.center(), Qt::LeftButton, list);
    if (interrupted())
        return false;
    if (list) {
        if (!qobject_cast<QComboBox*>(QApplication::focusWidget()))
            return true;
        // The entry chosen as a user chooses it by the keys: its text typed (Up and Down move the active
        // cell, they choose nothing).
        const QStringList items =
            grid->EffectiveFormat(index.row(), index.column()).items.value_or(QStringList());
        const int at = text.toInt();
        if (at >= 0 && at < items.size() && !items.at(at).isEmpty())
            Type(root, items.at(at));
    } else {
        Key(root, Qt::Key_F2);
        if (interrupted())
            return false;
        Key(root, Qt::Key_A, Qt::ControlModifier);
        if (interrupted())
            return false;
        if (text.isEmpty())
            Key(root, Qt::Key_Delete);
        else
            Type(root, text);
    }
    if (interrupted())
        return false;
    Key(root, Qt::Key_Return);
    return !interrupted();
}

}  // namespace monkey
