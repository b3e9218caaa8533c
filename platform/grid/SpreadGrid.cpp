#include "platform/grid/SpreadGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <exception>

namespace grid {

namespace {

constexpr int kFormatRole = Qt::UserRole + 1;
constexpr long kWhite = 0xFFFFFF;
constexpr int kTextMarginPx = 4;   // each side of a cell's text

SpreadGrid::HandlerErrorReporter& reporter()
{
    static SpreadGrid::HandlerErrorReporter r = [](const SpreadGrid& grid, const QString& event,
                                                   const QString& description) {
        qWarning("grid %s: %s handler failed: %s", qPrintable(grid.objectName()), qPrintable(event),
                 qPrintable(description));
    };
    return r;
}

// Column letters as the header row shows them: A..Z, AA..
QString columnLetters(long n)
{
    QString s;
    while (n > 0) {
        --n;
        s.prepend(QChar(u'A' + static_cast<int>(n % 26)));
        n /= 26;
    }
    return s;
}

Qt::Alignment qtAlignment(int hAlign)
{
    switch (hAlign) {
    case TypeHAlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    case TypeHAlignCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Draws and edits the cells by their kind: text, drop-down list, button; header look; auto header text.
class SpreadDelegate : public QStyledItemDelegate {
public:
    explicit SpreadDelegate(SpreadGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int pr = index.row(), pc = index.column();
        const CellFormat f = grid_->EffectiveFormat(pr, pc);
        option->displayAlignment = qtAlignment(f.hAlign.value_or(TypeHAlignLeft));
        if (f.backColor)
            option->backgroundBrush = ColorOfBgr(*f.backColor);
        else if (grid_->IsHeaderCell(pr, pc))
            option->backgroundBrush = grid_->palette().button();
        if (grid_->IsHeaderCell(pr, pc) && option->text.isEmpty()) {
            if (pr == 0 && pc >= grid_->RowHeaderCols()) {
                const long c = grid_->LogicalCol(pc);
                if (grid_->ColHeadersAutoText() == DispLetters)
                    option->text = columnLetters(c);
                else if (grid_->ColHeadersAutoText() == DispNumbers)
                    option->text = QString::number(c);
            } else if (pc == 0 && pr >= grid_->ColHeaderRows() &&
                       grid_->RowHeadersAutoText() != DispBlank) {
                const long r = grid_->LogicalRow(pr);
                option->text = grid_->RowHeadersAutoText() == DispLetters ? columnLetters(r)
                                                                          : QString::number(r);
            }
            if (!option->text.isEmpty())
                option->features |= QStyleOptionViewItem::HasDisplay;
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int pr = index.row(), pc = index.column();
        const CellFormat f = grid_->EffectiveFormat(pr, pc);
        if (!grid_->IsHeaderCell(pr, pc) && f.type.value_or(CellTypeEdit) == CellTypeButton) {
            QStyleOptionViewItem opt = option;
            initStyleOption(&opt, index);
            painter->fillRect(opt.rect, opt.backgroundBrush.style() == Qt::NoBrush ? grid_->palette().base()
                                                                                   : opt.backgroundBrush);
            QStyleOptionButton button;
            button.rect = opt.rect.adjusted(1, 1, -1, -1);
            button.text = f.buttonText.value_or(QString());
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            button.palette = opt.palette;
            button.fontMetrics = opt.fontMetrics;
            grid_->style()->drawControl(QStyle::CE_PushButton, &button, painter, grid_);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const CellFormat f = grid_->EffectiveFormat(index.row(), index.column());
        if (f.type.value_or(CellTypeEdit) == CellTypeComboBox) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(false);
            combo->addItems(f.items.value_or(QStringList()));
            combo->setMaxVisibleItems(std::max(1, f.maxDrop.value_or(7)));
            if (f.listWidth)
                combo->view()->setMinimumWidth(*f.listWidth);
            QObject::connect(combo, &QComboBox::activated, grid_,
                             [grid = grid_, combo](int) { grid->EditorComboActivated(combo->currentText()); });
            return combo;
        }
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(qtAlignment(f.hAlign.value_or(TypeHAlignLeft)));
        QObject::connect(edit, &QLineEdit::textChanged, grid_, [grid = grid_](const QString& text) {
            if (!grid->LoadingEditor())
                grid->EditorTextChanged(text);
        });
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        grid_->SetLoadingEditor(true);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(combo->findText(text));
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // The text typed so far is written into the cell at every keystroke; leave the editor (and
            // its cursor) alone when the cell holds what the editor shows.
            if (edit->text() != text)
                edit->setText(text);
        }
        grid_->SetLoadingEditor(false);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentIndex() >= 0 ? combo->currentText() : index.data(Qt::DisplayRole).toString();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        if (index.data(Qt::DisplayRole).toString() != text)
            model->setData(index, text, Qt::EditRole);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // A click into another cell moves the focus to the grid first; the editing then ends when the
        // active cell moves, so that Change runs with the new active cell in place (as when the user
        // leaves a cell with the keyboard).
        if (event->type() == QEvent::FocusOut) {
            const QWidget* to = QApplication::focusWidget();
            if (to && (to == grid_ || to == grid_->viewport()))
                return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    SpreadGrid* grid_;
};

}  // namespace

void CellFormat::Forget(const CellFormat& touched)
{
    if (touched.type) type.reset();
    if (touched.items) items.reset();
    if (touched.maxDrop) maxDrop.reset();
    if (touched.listWidth) listWidth.reset();
    if (touched.buttonText) buttonText.reset();
    if (touched.backColor) backColor.reset();
    if (touched.hAlign) hAlign.reset();
    if (touched.lock) lock.reset();
}

void CellFormat::Overlay(const CellFormat& over)
{
    if (over.type) type = over.type;
    if (over.items) items = over.items;
    if (over.maxDrop) maxDrop = over.maxDrop;
    if (over.listWidth) listWidth = over.listWidth;
    if (over.buttonText) buttonText = over.buttonText;
    if (over.backColor) backColor = over.backColor;
    if (over.hAlign) hAlign = over.hAlign;
    if (over.lock) lock = over.lock;
}

QColor ColorOfBgr(long bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

long BgrOfColor(const QColor& color)
{
    return static_cast<long>(color.red()) | (static_cast<long>(color.green()) << 8) |
           (static_cast<long>(color.blue()) << 16);
}

SpreadGrid::SpreadGrid(QWidget* parent) : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Widths and heights are the pages' to choose, however small.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    setItemDelegate(new SpreadDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    setTabKeyNavigation(processTab_);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The header rows and columns stay in view while the data scrolls: three views of the same cells
    // (header rows, header columns, their corner) lie over the table's edges.
    for (QTableView*& frozen : {std::ref(frozenTop_), std::ref(frozenLeft_), std::ref(frozenCorner_)}) {
        frozen = new QTableView(this);
        frozen->setModel(model());
        frozen->setItemDelegate(itemDelegate());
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

// Mouse work on the header rows and columns reaches the grid as on its own cells.
bool SpreadGrid::eventFilter(QObject* watched, QEvent* event)
{
    QTableView* frozen = nullptr;
    for (QTableView* view : FrozenViews())
        if (view && watched == view->viewport())
            frozen = view;
    if (!frozen)
        return QTableWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        pressIndex_ = frozen->indexAt(e->position().toPoint());
        CloseCellEditor();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QModelIndex index = frozen->indexAt(e->position().toPoint());
        if (index.isValid() && index == pressIndex_ && e->button() == Qt::LeftButton)
            RaiseAt("Click", Click, index.row(), index.column());
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        const QModelIndex index = frozen->indexAt(e->position().toPoint());
        if (index.isValid())
            RaiseAt("DblClick", DblClick, index.row(), index.column());
        return true;
    }
    case QEvent::Wheel:
        QCoreApplication::sendEvent(viewport(), event);
        return true;
    default:
        return QTableWidget::eventFilter(watched, event);
    }
}

SpreadGrid::~SpreadGrid() = default;

void SpreadGrid::SetHandlerErrorReporter(HandlerErrorReporter r)
{
    if (r)
        reporter() = std::move(r);
}

void SpreadGrid::Raise(const char* event, const std::function<void()>& call) const
{
    try {
        call();
    } catch (const std::exception& e) {
        try {
            reporter()(*this, QString::fromLatin1(event), QString::fromUtf8(e.what()));
        } catch (...) {
        }
    } catch (...) {
        try {
            reporter()(*this, QString::fromLatin1(event), QStringLiteral("Unknown error"));
        } catch (...) {
        }
    }
}

// Runs a cell event's handler, when the page has one, with the cell's grid column and row.
void SpreadGrid::RaiseAt(const char* event, const std::function<void(long, long)>& handler, int pr, int pc) const
{
    if (!handler)
        return;
    const long c = LogicalCol(pc), r = LogicalRow(pr);
    Raise(event, [&] { handler(c, r); });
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
    if (it->text() != text)
        it->setText(text);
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
        SetTextAt(pr, pc, text);
}

// --- formats ---------------------------------------------------------------------------------------

CellFormat SpreadGrid::CellOwnFormat(int pr, int pc) const
{
    const QTableWidgetItem* it = item(pr, pc);
    if (!it)
        return {};
    const QVariant v = it->data(kFormatRole);
    return v.isValid() ? v.value<CellFormat>() : CellFormat{};
}

void SpreadGrid::SetCellOwnFormat(int pr, int pc, const CellFormat& format)
{
    EnsureItem(pr, pc)->setData(kFormatRole, QVariant::fromValue(format));
}

CellFormat SpreadGrid::EffectiveFormat(int pr, int pc) const
{
    CellFormat f;
    if (IsHeaderCell(pr, pc)) {
        f.type = CellTypeStaticText;
        f.hAlign = TypeHAlignCenter;
        f.lock = true;
        CellFormat own = CellOwnFormat(pr, pc);
        own.type.reset();
        own.lock.reset();
        f.Overlay(own);
        return f;
    }
    f.type = CellTypeEdit;
    f.Overlay(sheetFormat_);
    if (pc >= 0 && pc < static_cast<int>(colFormats_.size()))
        f.Overlay(colFormats_[pc]);
    if (pr >= 0 && pr < static_cast<int>(rowFormats_.size()))
        f.Overlay(rowFormats_[pr]);
    f.Overlay(CellOwnFormat(pr, pc));
    return f;
}

// A setting of the sheet, a column or a row replaces that setting of the cells (and, for the sheet, of
// the rows and columns) below it, as if each cell had been given it.
void SpreadGrid::ApplyFormat(const std::function<void(CellFormat&)>& change)
{
    CellFormat touched;
    change(touched);
    auto forgetInCells = [&](int pr0, int pr1, int pc0, int pc1) {
        for (int pr = pr0; pr <= pr1; ++pr)
            for (int pc = pc0; pc <= pc1; ++pc)
                if (const QTableWidgetItem* it = item(pr, pc); it && it->data(kFormatRole).isValid()) {
                    CellFormat f = CellOwnFormat(pr, pc);
                    f.Forget(touched);
                    SetCellOwnFormat(pr, pc, f);
                }
    };
    const int firstRow = headerRows_, lastRow = rowCount() - 1;
    const int firstCol = headerCols_, lastCol = columnCount() - 1;
    const Range cols = ColRange(), rows = RowRange();
    if (cols.all && rows.all) {
        for (CellFormat& f : rowFormats_)
            f.Forget(touched);
        for (CellFormat& f : colFormats_)
            f.Forget(touched);
        forgetInCells(firstRow, lastRow, firstCol, lastCol);
        change(sheetFormat_);
    } else if (rows.all) {
        for (long c = cols.first; c <= cols.last; ++c)
            if (const int pc = PhysicalCol(c); pc >= 0) {
                forgetInCells(firstRow, lastRow, pc, pc);
                change(colFormats_[pc]);
            }
    } else if (cols.all) {
        for (long r = rows.first; r <= rows.last; ++r)
            if (const int pr = PhysicalRow(r); pr >= 0) {
                forgetInCells(pr, pr, firstCol, lastCol);
                change(rowFormats_[pr]);
            }
    } else {
        for (long r = rows.first; r <= rows.last; ++r) {
            const int pr = PhysicalRow(r);
            if (pr < 0)
                continue;
            for (long c = cols.first; c <= cols.last; ++c) {
                const int pc = PhysicalCol(c);
                if (pc < 0)
                    continue;
                CellFormat f = CellOwnFormat(pr, pc);
                change(f);
                SetCellOwnFormat(pr, pc, f);
            }
        }
    }
    viewport()->update();
}

CellFormat SpreadGrid::AddressedFormat() const
{
    const int pr = PhysicalRow(row_), pc = PhysicalCol(col_);
    if (pr >= 0 && pc >= 0)
        return EffectiveFormat(pr, pc);
    // A whole row, column or the sheet: what a data cell there would get from those levels.
    CellFormat f;
    f.type = CellTypeEdit;
    f.Overlay(sheetFormat_);
    if (row_ == -1 && pc >= 0)
        f.Overlay(colFormats_[pc]);
    if (col_ == -1 && pr >= 0)
        f.Overlay(rowFormats_[pr]);
    return f;
}

int SpreadGrid::CellType() const { return AddressedFormat().type.value_or(CellTypeEdit); }

void SpreadGrid::SetCellType(int type)
{
    ApplyFormat([type](CellFormat& f) {
        f.type = type;
        if (type == CellTypeComboBox)
            f.items = QStringList();
    });
}

QStringList SpreadGrid::TypeComboBoxItems() const { return AddressedFormat().items.value_or(QStringList()); }

void SpreadGrid::SetTypeComboBoxString(const QString& text)
{
    ApplyFormat([&text](CellFormat& f) {
        QStringList items = f.items.value_or(QStringList());
        items.append(text);
        f.items = items;
    });
}

void SpreadGrid::SetTypeComboBoxList(const QString& tabSeparated)
{
    const QStringList items = tabSeparated.isEmpty() ? QStringList() : tabSeparated.split(u'\t');
    ApplyFormat([&items](CellFormat& f) { f.items = items; });
}

int SpreadGrid::TypeComboBoxMaxDrop() const { return AddressedFormat().maxDrop.value_or(7); }
void SpreadGrid::SetTypeComboBoxMaxDrop(int count)
{
    ApplyFormat([count](CellFormat& f) { f.maxDrop = count; });
}

int SpreadGrid::TypeComboBoxWidth() const { return AddressedFormat().listWidth.value_or(0); }
void SpreadGrid::SetTypeComboBoxWidth(int pixels)
{
    ApplyFormat([pixels](CellFormat& f) { f.listWidth = pixels; });
}

QString SpreadGrid::TypeButtonText() const { return AddressedFormat().buttonText.value_or(QString()); }
void SpreadGrid::SetTypeButtonText(const QString& text)
{
    ApplyFormat([&text](CellFormat& f) { f.buttonText = text; });
}

long SpreadGrid::BackColor() const
{
    const int pr = PhysicalRow(row_), pc = PhysicalCol(col_);
    const CellFormat f = AddressedFormat();
    if (f.backColor)
        return *f.backColor;
    return pr >= 0 && pc >= 0 && IsHeaderCell(pr, pc) ? BgrOfColor(palette().button().color()) : kWhite;
}

void SpreadGrid::SetBackColor(long bgr)
{
    ApplyFormat([bgr](CellFormat& f) { f.backColor = bgr & 0xFFFFFF; });
}

int SpreadGrid::TypeHAlign() const { return AddressedFormat().hAlign.value_or(TypeHAlignLeft); }
void SpreadGrid::SetTypeHAlign(int align)
{
    ApplyFormat([align](CellFormat& f) { f.hAlign = align; });
}

bool SpreadGrid::Lock() const { return AddressedFormat().lock.value_or(false); }
void SpreadGrid::SetLock(bool locked)
{
    ApplyFormat([locked](CellFormat& f) { f.lock = locked; });
}

QString SpreadGrid::FontName() const { return font().family(); }

void SpreadGrid::SetFontName(const QString& family)
{
    QFont f = font();
    f.setFamily(family);
    setFont(f);
}

void SpreadGrid::SetColHeadersAutoText(int display)
{
    colHeadersAutoText_ = display;
    viewport()->update();
}

void SpreadGrid::SetRowHeadersAutoText(int display)
{
    rowHeadersAutoText_ = display;
    viewport()->update();
}

void SpreadGrid::AddCellSpan(long col, long row, long numCols, long numRows)
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    if (pr < 0 || pc < 0 || numCols < 1 || numRows < 1)
        return;
    const int rows = std::min<int>(static_cast<int>(numRows), rowCount() - pr);
    const int cols = std::min<int>(static_cast<int>(numCols), columnCount() - pc);
    SetSpanEverywhere(pr, pc, rows, cols);
}

void SpreadGrid::SetSpanEverywhere(int pr, int pc, int rows, int cols)
{
    setSpan(pr, pc, rows, cols);
    for (QTableView* frozen : FrozenViews())
        frozen->setSpan(pr, pc, rows, cols);
}

void SpreadGrid::RemoveCellSpan(long col, long row)
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    if (pr >= 0 && pc >= 0)
        SetSpanEverywhere(pr, pc, 1, 1);
}

bool SpreadGrid::IsProtectedCell(int pr, int pc) const
{
    if (IsHeaderCell(pr, pc))
        return false;
    const CellFormat f = EffectiveFormat(pr, pc);
    const int type = f.type.value_or(CellTypeEdit);
    return (protect_ && f.lock.value_or(false)) || type == CellTypeStaticText || type == CellTypeButton;
}

bool SpreadGrid::IsEditableCell(int pr, int pc) const
{
    if (pr < 0 || pc < 0 || pr >= rowCount() || pc >= columnCount() || IsHeaderCell(pr, pc))
        return false;
    return !IsProtectedCell(pr, pc);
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

// Col = Row = -1 (no block) empties every cell, header cells and locked cells included; any other
// address empties its data or header cells but leaves locked and display-only data cells alone.
void SpreadGrid::ClearAddressed()
{
    if (col_ == -1 && row_ == -1 && !blockMode_) {
        for (int pr = 0; pr < rowCount(); ++pr)
            for (int pc = 0; pc < columnCount(); ++pc)
                SetTextAt(pr, pc, QString());
        return;
    }
    const Range cols = ColRange(), rows = RowRange();
    for (long r = rows.first; r <= rows.last; ++r) {
        const int pr = PhysicalRow(r);
        if (pr < 0)
            continue;
        for (long c = cols.first; c <= cols.last; ++c) {
            const int pc = PhysicalCol(c);
            if (pc >= 0 && !IsProtectedCell(pr, pc))
                SetTextAt(pr, pc, QString());
        }
    }
}

bool SpreadGrid::EditMode() const { return state() == QAbstractItemView::EditingState; }

void SpreadGrid::SetEditMode(bool on)
{
    if (!on) {
        CloseCellEditor();
        return;
    }
    const int pr = PhysicalRow(ActiveRow()), pc = PhysicalCol(ActiveCol());
    if (pr < 0 || pc < 0)
        return;
    if (currentIndex() != model()->index(pr, pc))
        setCurrentCell(pr, pc);
    if (state() != QAbstractItemView::EditingState)
        edit(model()->index(pr, pc));
}

void SpreadGrid::CloseCellEditor()
{
    if (!editIndex_.isValid())
        return;
    if (QWidget* editor = indexWidget(editIndex_)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

// --- editing and events ------------------------------------------------------------------------------

bool SpreadGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!index.isValid() || !IsEditableCell(index.row(), index.column()))
        return false;
    const QPersistentModelIndex previousIndex = editIndex_;
    const QString previousOriginal = editOriginal_;
    if (editIndex_ != index) {
        editIndex_ = index;
        editOriginal_ = TextAt(index.row(), index.column());
    }
    // The cell is marked before the editor opens: the key that opens it is typed into it at once.
    const bool opened = QTableWidget::edit(index, trigger, event);
    if (!indexWidget(index)) {
        editIndex_ = previousIndex;
        editOriginal_ = previousOriginal;
    }
    return opened;
}

// What the user typed or picked goes into the cell at once; then the event runs.
void SpreadGrid::EditorWrote(const QString& text, const std::function<void(long, long)>& handler, const char* event)
{
    if (!editIndex_.isValid())
        return;
    const int pr = editIndex_.row(), pc = editIndex_.column();
    SetTextAt(pr, pc, text);
    RaiseAt(event, handler, pr, pc);
}

void SpreadGrid::EditorTextChanged(const QString& text) { EditorWrote(text, EditChange, "EditChange"); }
void SpreadGrid::EditorComboActivated(const QString& text) { EditorWrote(text, ComboSelChange, "ComboSelChange"); }

void SpreadGrid::SetProcessTab(bool on)
{
    processTab_ = on;
    setTabKeyNavigation(on);
}

void SpreadGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in a cell editor asks for the next (Shift+Tab: the previous) cell; unless the grid takes the
    // Tab key the cell is left as by Enter and the focus goes on to the next control instead.
    std::optional<bool> tabOut;
    if (!processTab_ && (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)) {
        tabOut = hint == QAbstractItemDelegate::EditNextItem;
        hint = QAbstractItemDelegate::SubmitModelCache;
    }
    const QPersistentModelIndex index = editIndex_;
    const QString original = editOriginal_;
    editIndex_ = QPersistentModelIndex();
    editOriginal_.clear();
    if (hint == QAbstractItemDelegate::RevertModelCache && index.isValid())
        SetTextAt(index.row(), index.column(), original);
    QTableWidget::closeEditor(editor, hint);
    if (hint != QAbstractItemDelegate::RevertModelCache && index.isValid() &&
        TextAt(index.row(), index.column()) != original)
        RaiseAt("Change", Change, index.row(), index.column());
    // A Change handler that opened a cell again keeps the focus in the grid.
    if (tabOut && !editIndex_.isValid() && hasFocus())
        QWidget::focusNextPrevChild(*tabOut);
}

QModelIndex SpreadGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex next = QTableWidget::moveCursor(cursorAction, modifiers);
    if (next.isValid() && IsHeaderCell(next.row(), next.column())) {
        const int pr = std::max(next.row(), headerRows_), pc = std::max(next.column(), headerCols_);
        if (pr >= rowCount() || pc >= columnCount())
            return currentIndex();
        next = model()->index(pr, pc);
    }
    return next;
}

void SpreadGrid::keyPressEvent(QKeyEvent* event)
{
    int code = VbKeyCode(event->key());
    const long col = ActiveCol(), row = ActiveRow();
    const QString before = GetText(col, row);
    if (code != 0 && KeyDown) {
        const int shift = VbShift(event->modifiers());
        Raise("KeyDown", [&] { KeyDown(code, shift); });
        if (code == 0) {
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        // Delete empties the active cell unless it is locked or display-only; Change follows when the
        // cell's text is other than before the key (also when the KeyDown handler emptied it).
        event->accept();
        const int pr = PhysicalRow(row), pc = PhysicalCol(col);
        if (pr < 0 || pc < 0 || IsHeaderCell(pr, pc) || col != ActiveCol() || row != ActiveRow())
            return;
        if (!IsProtectedCell(pr, pc))
            SetTextAt(pr, pc, QString());
        if (TextAt(pr, pc) != before)
            RaiseAt("Change", Change, pr, pc);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void SpreadGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    pressIndex_ = index;
    if (!index.isValid() || IsHeaderCell(index.row(), index.column())) {
        // A header cell never becomes the active cell; a click there, or beside the cells, ends the
        // editing.
        CloseCellEditor();
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void SpreadGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool header = index.isValid() && IsHeaderCell(index.row(), index.column());
    if (!header)
        QTableWidget::mouseReleaseEvent(event);
    else
        event->accept();
    if (!index.isValid() || index != pressIndex_ || event->button() != Qt::LeftButton)
        return;
    const long c = LogicalCol(index.column()), r = LogicalRow(index.row());
    RaiseAt("Click", Click, index.row(), index.column());
    if (header)
        return;
    const int type = EffectiveFormat(index.row(), index.column()).type.value_or(CellTypeEdit);
    if (type == CellTypeButton) {
        if (ButtonClicked)
            Raise("ButtonClicked", [&] { ButtonClicked(c, r, 0); });   // 0: the button is up again
    } else if (type == CellTypeComboBox && state() != QAbstractItemView::EditingState &&
               currentIndex() == index) {
        edit(index);
    }
}

void SpreadGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool header = index.isValid() && IsHeaderCell(index.row(), index.column());
    if (!header)
        QTableWidget::mouseDoubleClickEvent(event);
    else
        event->accept();
    if (index.isValid())
        RaiseAt("DblClick", DblClick, index.row(), index.column());
}

}  // namespace grid
