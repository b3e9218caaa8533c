// The grid itself: construction, the header rows and columns kept in view, addressing, text, sizes,
// the active cell and actions.
#include "platform/grid/SpreadGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>
#include <functional>

namespace grid {

namespace {

constexpr int kTextMarginPx = 4;   // each side of a cell's text
// Room either side of a data cell's text when its column is fitted to it, a little more than the
// cell's own margin.
constexpr int kFitMarginPx = 6;

// The grid's scroll bars show their thumb as a face darker than the track, as a spreadsheet's do. A style
// that draws the thumb lighter than the track (Fusion: nearly white on grey) leaves it looking like the
// white cells beside it, and the grey track below a thumb at the top reads as the thumb at the bottom.
class ThumbLook : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider) || bar->maximum <= bar->minimum)
            return;
        const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        if (thumb.width() < 3 || thumb.height() < 3)
            return;
        const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
        painter->save();
        painter->setPen(bar->palette.color(QPalette::Dark));
        painter->setBrush(bar->palette.color(QPalette::Button).darker(pressed ? 140 : 125));
        painter->drawRect(thumb.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

}  // namespace

SpreadGrid::SpreadGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Widths and heights are the pages' to choose, however small.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setItemDelegate(NewCellDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // A click only selects a cell, also the selected one (see the header on typing over and editing in
    // place).
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setTabKeyNavigation(processTab_);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* look = new ThumbLook;
    look->setParent(this);
    verticalScrollBar()->setStyle(look);
    horizontalScrollBar()->setStyle(look);
    // The header rows and columns stay in view while the data scrolls: three views of the same cells
    // (header rows, header columns, their corner) lie over the table's edges.
    for (QTableView*& frozen : {std::ref(frozenTop_), std::ref(frozenLeft_), std::ref(frozenCorner_)}) {
        frozen = new QTableView(this);
        frozen->setModel(model());
        frozen->setItemDelegate(itemDelegate());
        // Editors open only in the grid itself: the shared delegate's commit and close signals are the
        // grid's business, not the frozen views' (each would warn about an editor it does not own).
        QObject::disconnect(itemDelegate(), &QAbstractItemDelegate::commitData, frozen, nullptr);
        QObject::disconnect(itemDelegate(), &QAbstractItemDelegate::closeEditor, frozen, nullptr);
        frozen->setFocusPolicy(Qt::NoFocus);
        frozen->setSelectionMode(QAbstractItemView::NoSelection);
        frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen->horizontalHeader()->hide();
        frozen->verticalHeader()->hide();
        frozen->horizontalHeader()->setMinimumSectionSize(0);
        frozen->verticalHeader()->setMinimumSectionSize(0);
        frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        frozen->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        frozen->setFrameShape(QFrame::NoFrame);
        frozen->setWordWrap(false);
        frozen->viewport()->installEventFilter(this);
    }
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, frozenTop_->horizontalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, frozenLeft_->verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int) { SyncFrozenSection(Qt::Horizontal, section); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int) { SyncFrozenSection(Qt::Vertical, section); });

    // The keyboard coming to the grid or its editor, or leaving them, changes how the active cell is
    // drawn (DrawsActiveCell); the grid itself hears of it only when it held the focus itself.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto mine = [this](const QWidget* w) { return w && (w == this || isAncestorOf(w)); };
        if (going_)
            return;
        if (mine(old) || mine(now)) {
            viewport()->update();
            MarkOpenEditor();
        }
        // (a cell editor of another grid stands for its grid, which outlives it)
        if (now && !mine(now) && now->window() == window()) {
            lastHolderElsewhere_ = now;
            for (QWidget* up = now; up && !up->isWindow(); up = up->parentWidget())
                if (qobject_cast<SpreadGrid*>(up))
                    lastHolderElsewhere_ = up;
        }
    });

    // A new grid: columns 9 characters wide, rows one line high, one header row and one header
    // column (the row numbers, 5 characters wide).
    SetDefaultSectionSize(Qt::Horizontal, static_cast<int>(std::lround(9 * WidthUnit())));
    SetDefaultSectionSize(Qt::Vertical, static_cast<int>(std::lround(HeightUnit() + 2 * 3)));
    SetColHeaderRows(1);
    SetRowHeaderCols(1);
    setColumnWidth(0, static_cast<int>(std::lround(5 * WidthUnit())));
}

std::vector<QTableView*> SpreadGrid::FrozenViews() const { return {frozenTop_, frozenLeft_, frozenCorner_}; }

void SpreadGrid::SetDefaultSectionSize(Qt::Orientation o, int px)
{
    Sections(o)->setDefaultSectionSize(px);
    for (QTableView* frozen : FrozenViews())
        (o == Qt::Horizontal ? frozen->horizontalHeader() : frozen->verticalHeader())->setDefaultSectionSize(px);
}

void SpreadGrid::SyncFrozenSection(Qt::Orientation o, int section)
{
    const QHeaderView* own = Sections(o);
    for (QTableView* frozen : FrozenViews()) {
        QHeaderView* theirs = o == Qt::Horizontal ? frozen->horizontalHeader() : frozen->verticalHeader();
        if (section >= theirs->count())
            continue;
        theirs->setSectionHidden(section, own->isSectionHidden(section));
        if (!own->isSectionHidden(section))
            theirs->resizeSection(section, own->sectionSize(section));
    }
    PlaceFrozenViews();
}

// Pixels the visible header rows (Qt::Vertical) or header columns (Qt::Horizontal) take.
int SpreadGrid::FrozenExtent(Qt::Orientation o) const
{
    int px = 0;
    for (int p = 0; p < HeaderCount(o); ++p)
        if (!Sections(o)->isSectionHidden(p))
            px += Sections(o)->sectionSize(p);
    return px;
}

void SpreadGrid::PlaceFrozenViews()
{
    if (!frozenTop_)
        return;
    const QRect area = viewport()->geometry();
    const int height = std::min(FrozenExtent(Qt::Vertical), area.height());
    const int width = std::min(FrozenExtent(Qt::Horizontal), area.width());
    frozenLeft_->setGeometry(area.x(), area.y(), width, area.height());
    frozenTop_->setGeometry(area.x(), area.y(), area.width(), height);
    frozenCorner_->setGeometry(area.x(), area.y(), width, height);
    for (QTableView* frozen : FrozenViews()) {
        frozen->setVisible(frozen->width() > 0 && frozen->height() > 0);
        frozen->raise();
    }
    frozenTop_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    frozenLeft_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void SpreadGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    PlaceFrozenViews();
}

void SpreadGrid::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    PlaceFrozenViews();
}

// A data cell brought into view comes out from under the header rows and columns.
void SpreadGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableWidget::scrollTo(index, hint);
    if (!index.isValid() || IsHeaderCell(index.row(), index.column()))
        return;
    const QRect cell = visualRect(index);
    if (const int covered = FrozenExtent(Qt::Vertical) - cell.top(); covered > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - covered);
    if (const int covered = FrozenExtent(Qt::Horizontal) - cell.left(); covered > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
}

// The cell editors (the open one and those retired under their own keystroke) go while the grid is
// still whole: an editor that has the focus hands it on as it goes, and the delegate's filter of that
// focus change asks the grid about its editing. Left to Qt, they would go with the grid's child
// widgets, after this grid's own part is gone.
SpreadGrid::~SpreadGrid()
{
    // The page hears nothing of the grid's going: the grid is usually one of its members, and those
    // declared after it are gone already. (What was typed is in the cells since each keystroke.)
    going_ = true;
    // The focus leaves first (the editing ends as when the user leaves the grid, while each editor
    // still is one and hands over its text), so that no editor going hands it to the grid.
    if (QWidget* focus = QApplication::focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    for (int round = 0; round < 3; ++round) {
        std::vector<QPointer<QWidget>> editors;
        for (QWidget* w : findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w))
                editors.emplace_back(w);
        if (editors.empty())
            break;
        for (const QPointer<QWidget>& editor : editors)
            delete editor.data();
    }
}

// --- addressing ------------------------------------------------------------------------------------

long SpreadGrid::MaxCols() const { return columnCount() - headerCols_; }
long SpreadGrid::MaxRows() const { return rowCount() - headerRows_; }

int SpreadGrid::HeaderCount(Qt::Orientation o) const { return o == Qt::Horizontal ? headerCols_ : headerRows_; }
long SpreadGrid::DataCount(Qt::Orientation o) const { return o == Qt::Horizontal ? MaxCols() : MaxRows(); }
QHeaderView* SpreadGrid::Sections(Qt::Orientation o) const
{
    return o == Qt::Horizontal ? horizontalHeader() : verticalHeader();
}

int SpreadGrid::PhysicalIndex(long n, Qt::Orientation o) const
{
    const int headers = HeaderCount(o);
    if (n >= 1 && n <= DataCount(o))
        return headers + static_cast<int>(n) - 1;
    if (headers > 0 && (n == 0 || n == SpreadHeader))
        return 0;
    if (n > SpreadHeader && n < SpreadHeader + headers)
        return static_cast<int>(n - SpreadHeader);
    return -1;
}

long SpreadGrid::LogicalIndex(int p, Qt::Orientation o) const
{
    const int headers = HeaderCount(o);
    if (p < headers)
        return p == 0 ? 0 : SpreadHeader + p;
    return p - headers + 1;
}

int SpreadGrid::PhysicalRow(long row) const { return PhysicalIndex(row, Qt::Vertical); }
int SpreadGrid::PhysicalCol(long col) const { return PhysicalIndex(col, Qt::Horizontal); }
long SpreadGrid::LogicalRow(int pr) const { return LogicalIndex(pr, Qt::Vertical); }
long SpreadGrid::LogicalCol(int pc) const { return LogicalIndex(pc, Qt::Horizontal); }

std::vector<int> SpreadGrid::Positions(long n, Qt::Orientation o) const
{
    std::vector<int> out;
    if (n == -1) {
        const int total = o == Qt::Horizontal ? columnCount() : rowCount();
        for (int p = HeaderCount(o); p < total; ++p)
            out.push_back(p);
    } else if (const int p = PhysicalIndex(n, o); p >= 0) {
        out.push_back(p);
    }
    return out;
}

bool SpreadGrid::IsHeaderCell(int pr, int pc) const { return pr < headerRows_ || pc < headerCols_; }

QRect SpreadGrid::CellRect(long col, long row) const
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    if (pr < 0 || pc < 0)
        return {};
    return visualRect(model()->index(pr, pc));
}

void SpreadGrid::SetHeaderCount(Qt::Orientation o, long count)
{
    int& headers = o == Qt::Horizontal ? headerCols_ : headerRows_;
    const int n = static_cast<int>(std::clamp<long>(count, 0, kMaxHeaderCount));
    while (headers < n) {
        InsertAt(o, headers);
        ++headers;
    }
    while (headers > n) {
        --headers;
        RemoveAt(o, headers);
    }
}

void SpreadGrid::SetColHeaderRows(long count) { SetHeaderCount(Qt::Vertical, count); }
void SpreadGrid::SetRowHeaderCols(long count) { SetHeaderCount(Qt::Horizontal, count); }

void SpreadGrid::SetDataCount(Qt::Orientation o, long count)
{
    const int target = HeaderCount(o) + static_cast<int>(std::clamp<long>(count, 0, kMaxCount));
    if (o == Qt::Horizontal)
        setColumnCount(target);
    else
        setRowCount(target);
    Formats(o).resize(static_cast<std::size_t>(target));
    SettleActiveCellLater();
}

void SpreadGrid::SetMaxCols(long count) { SetDataCount(Qt::Horizontal, count); }
void SpreadGrid::SetMaxRows(long count) { SetDataCount(Qt::Vertical, count); }

std::vector<CellFormat>& SpreadGrid::Formats(Qt::Orientation o)
{
    return o == Qt::Horizontal ? colFormats_ : rowFormats_;
}

void SpreadGrid::InsertAt(Qt::Orientation o, int p)
{
    if (o == Qt::Horizontal)
        insertColumn(p);
    else
        insertRow(p);
    Formats(o).insert(Formats(o).begin() + p, CellFormat{});
}

void SpreadGrid::RemoveAt(Qt::Orientation o, int p)
{
    if (o == Qt::Horizontal)
        removeColumn(p);
    else
        removeRow(p);
    Formats(o).erase(Formats(o).begin() + p);
}

SpreadGrid::Range SpreadGrid::RangeOf(long first, long second, Qt::Orientation o) const
{
    if (first == -1 || (blockMode_ && second == -1))
        return {1, DataCount(o), true};
    if (!blockMode_)
        return {first, first, false};
    return {std::min(first, second), std::max(first, second), false};
}

SpreadGrid::Range SpreadGrid::ColRange() const { return RangeOf(col_, col2_, Qt::Horizontal); }
SpreadGrid::Range SpreadGrid::RowRange() const { return RangeOf(row_, row2_, Qt::Vertical); }

void SpreadGrid::ForEachAddressedCell(const std::function<void(int pr, int pc)>& visit) const
{
    const Range cols = ColRange(), rows = RowRange();
    for (long r = rows.first; r <= rows.last; ++r) {
        const int pr = PhysicalRow(r);
        if (pr < 0)
            continue;
        for (long c = cols.first; c <= cols.last; ++c)
            if (const int pc = PhysicalCol(c); pc >= 0)
                visit(pr, pc);
    }
}

// --- text ------------------------------------------------------------------------------------------

QString SpreadGrid::TextAt(int pr, int pc) const
{
    const QTableWidgetItem* it = item(pr, pc);
    return it ? it->text() : QString();
}

QTableWidgetItem* SpreadGrid::EnsureItem(int pr, int pc)
{
    QTableWidgetItem* it = item(pr, pc);
    if (!it) {
        it = new QTableWidgetItem();
        setItem(pr, pc, it);
    }
    return it;
}

void SpreadGrid::SetTextAt(int pr, int pc, const QString& text)
{
    QTableWidgetItem* it = item(pr, pc);
    if (!it && text.isEmpty())
        return;
    it = EnsureItem(pr, pc);
    if (it->text() == text)
        return;
    it->setText(text);
    WidenToText(pr, pc, text);
}

int SpreadGrid::CellTextWidth(const QString& text, int type) const
{
    const QFontMetrics fm = fontMetrics();
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    if (widest == 0)
        return 0;
    const int arrow = type == CellTypeComboBox ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0;
    return widest + arrow + 2 * kFitMarginPx;
}

void SpreadGrid::WidenToText(int pr, int pc, const QString& text)
{
    if (going_ || text.isEmpty() || IsHeaderCell(pr, pc) || isColumnHidden(pc) || isRowHidden(pr) ||
        columnSpan(pr, pc) != 1)
        return;
    const int type = EffectiveFormat(pr, pc).type.value_or(CellTypeEdit);
    if (type == CellTypeButton)
        return;   // shows its button's caption, not its text
    if (const int px = CellTextWidth(text, type); px > columnWidth(pc))
        horizontalHeader()->resizeSection(pc, px);
}

// Code writing the cell being edited updates the editor. Its text becomes the text the editing began
// with unless the user has already changed the cell in this editing: leaving the cell then raises Change
// only for what the user typed (Escape goes back to what code wrote).
void SpreadGrid::WriteCellByCode(int pr, int pc, const QString& text)
{
    const bool edited = editIndex_.isValid() && editIndex_.row() == pr && editIndex_.column() == pc;
    const bool typedInto = edited && TextAt(pr, pc) != editOriginal_;
    if (!edited && TextAt(pr, pc) != text)
        NoteFollowingCell(pr, pc);
    SetTextAt(pr, pc, text);
    if (!edited)
        return;
    if (QWidget* editor = indexWidget(editIndex_))
        itemDelegate()->setEditorData(editor, editIndex_);
    if (!typedInto)
        editOriginal_ = TextAt(pr, pc);
}

QString SpreadGrid::GetText(long col, long row) const
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    return pr < 0 || pc < 0 ? QString() : TextAt(pr, pc);
}

void SpreadGrid::SetText(long col, long row, const QString& text)
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    if (pr >= 0 && pc >= 0)
        WriteCellByCode(pr, pc, text);
}

// --- sizes -----------------------------------------------------------------------------------------

double SpreadGrid::WidthUnit() const { return std::max(1, fontMetrics().averageCharWidth()); }
double SpreadGrid::HeightUnit() const { return std::max(1, fontMetrics().lineSpacing()); }

bool SpreadGrid::ColHidden() const
{
    const int pc = PhysicalCol(col_);
    return pc >= 0 && isColumnHidden(pc);
}

bool SpreadGrid::RowHidden() const
{
    const int pr = PhysicalRow(row_);
    return pr >= 0 && isRowHidden(pr);
}

void SpreadGrid::SetSectionsHidden(long n, Qt::Orientation o, bool hidden)
{
    for (const int p : Positions(n, o)) {
        Sections(o)->setSectionHidden(p, hidden);
        SyncFrozenSection(o, p);
    }
    SettleActiveCellLater();
}

void SpreadGrid::SetColHidden(bool hidden) { SetSectionsHidden(col_, Qt::Horizontal, hidden); }
void SpreadGrid::SetRowHidden(bool hidden) { SetSectionsHidden(row_, Qt::Vertical, hidden); }

double SpreadGrid::SectionUnits(long n, Qt::Orientation o) const
{
    const int p = PhysicalIndex(n, o);
    return p < 0 ? 0.0 : Sections(o)->sectionSize(p) / (o == Qt::Horizontal ? WidthUnit() : HeightUnit());
}

// -1 sizes every data column or row and the ones added later.
void SpreadGrid::SetSectionsUnits(long n, Qt::Orientation o, double units)
{
    const double unit = o == Qt::Horizontal ? WidthUnit() : HeightUnit();
    const int px = static_cast<int>(std::lround(std::max(0.0, units) * unit));
    for (const int p : Positions(n, o))
        Sections(o)->resizeSection(p, px);
    if (n == -1)
        SetDefaultSectionSize(o, px);
}

double SpreadGrid::ColWidth(long col) const { return SectionUnits(col, Qt::Horizontal); }
void SpreadGrid::SetColWidth(long col, double width) { SetSectionsUnits(col, Qt::Horizontal, width); }
double SpreadGrid::RowHeight(long row) const { return SectionUnits(row, Qt::Vertical); }
void SpreadGrid::SetRowHeight(long row, double height) { SetSectionsUnits(row, Qt::Vertical, height); }

double SpreadGrid::MaxTextColWidth(long col) const
{
    const int pc = PhysicalCol(col);
    if (pc < 0)
        return 0.0;
    const QFontMetrics fm = fontMetrics();
    int widest = 0;
    for (int pr = 0; pr < rowCount(); ++pr) {
        if (columnSpan(pr, pc) > 1)
            continue;   // a joined cell's text is shared by several columns
        QString text = TextAt(pr, pc);
        const CellFormat f = EffectiveFormat(pr, pc);
        int extra = 0;
        if (!IsHeaderCell(pr, pc) && f.type.value_or(CellTypeEdit) == CellTypeButton)
            text = f.buttonText.value_or(QString()), extra = 2 * kTextMarginPx;
        else if (!IsHeaderCell(pr, pc) && f.type.value_or(CellTypeEdit) == CellTypeComboBox)
            extra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, fm.horizontalAdvance(line) + extra);
    }
    return (widest + 2 * kTextMarginPx) / WidthUnit();
}

double SpreadGrid::MaxTextRowHeight(long row) const
{
    const int pr = PhysicalRow(row);
    if (pr < 0)
        return 0.0;
    int lines = 1;
    for (int pc = 0; pc < columnCount(); ++pc) {
        if (rowSpan(pr, pc) > 1)
            continue;
        lines = std::max<int>(lines, static_cast<int>(TextAt(pr, pc).count(u'\n')) + 1);
    }
    return (lines * HeightUnit() + 2 * 3) / HeightUnit();
}

// --- active cell, actions ----------------------------------------------------------------------------

// The current cell of the table when it is a data cell; otherwise the last one it was.
long SpreadGrid::ActiveCol() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && !IsHeaderCell(current.row(), current.column()) ? LogicalCol(current.column())
                                                                                : activeCol_;
}

long SpreadGrid::ActiveRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() && !IsHeaderCell(current.row(), current.column()) ? LogicalRow(current.row())
                                                                                : activeRow_;
}

void SpreadGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (current.isValid() && !IsHeaderCell(current.row(), current.column())) {
        activeCol_ = LogicalCol(current.column());
        activeRow_ = LogicalRow(current.row());
    }
    QTableWidget::currentChanged(current, previous);
}

void SpreadGrid::SetActiveCell(long col, long row)
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    if (pr < 0 || pc < 0 || IsHeaderCell(pr, pc))
        return;
    CloseCellEditor();
    setCurrentCell(pr, pc);
    activeCol_ = col;
    activeRow_ = row;
    AskForKeyboard();
}

void SpreadGrid::SetAction(int action)
{
    lastAction_ = action;
    switch (action) {
    case ActionActiveCell:
        SetActiveCell(col_, row_);
        break;
    case ActionDeleteCol:
        ShiftSections(Qt::Horizontal, col_, false);
        break;
    case ActionDeleteRow:
        ShiftSections(Qt::Vertical, row_, false);
        break;
    case ActionInsertCol:
        ShiftSections(Qt::Horizontal, col_, true);
        break;
    case ActionInsertRow:
        ShiftSections(Qt::Vertical, row_, true);
        break;
    case ActionClearText:
        ClearAddressed();
        break;
    default:
        break;
    }
}

// Inserts a blank data column or row at n (the last one drops off), or deletes the one at n (a blank one
// enters at the end): the count stays. Header positions and positions outside the grid do nothing.
void SpreadGrid::ShiftSections(Qt::Orientation o, long n, bool insert)
{
    if (n < 1 || n > DataCount(o))
        return;
    CloseCellEditor();
    const int p = PhysicalIndex(n, o);
    const int last = (o == Qt::Horizontal ? columnCount() : rowCount()) - 1;
    if (insert) {
        InsertAt(o, p);
        RemoveAt(o, last + 1);
    } else {
        RemoveAt(o, p);
        InsertAt(o, last);
    }
}

// Col = Row = -1 (no block) empties every cell, header cells and locked cells included, and brings the
// first column and row back into view (a page loads anew this way: what it shows next starts at its
// first column, not where the last one was scrolled to); any other address empties its data or header
// cells but leaves locked and display-only data cells alone.
void SpreadGrid::ClearAddressed()
{
    if (col_ == -1 && row_ == -1 && !blockMode_) {
        for (int pr = 0; pr < rowCount(); ++pr)
            for (int pc = 0; pc < columnCount(); ++pc)
                WriteCellByCode(pr, pc, QString());
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
        return;
    }
    ForEachAddressedCell([this](int pr, int pc) {
        if (!IsProtectedCell(pr, pc))
            WriteCellByCode(pr, pc, QString());
    });
}

}  // namespace grid
