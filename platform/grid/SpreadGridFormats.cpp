// The settings of cells, rows, columns and the sheet (kind, list, button text, colour, alignment, lock),
// the grid's font, auto header text and joined cells.
#include "platform/grid/SpreadGrid.h"

#include <QFont>
#include <QPalette>
#include <algorithm>

namespace grid {

namespace {

// The item data role that holds a cell's own settings; valid data under it marks a cell that has
// been given some.
constexpr int kFormatRole = Qt::UserRole + 1;
constexpr long kWhite = 0xFFFFFF;

}  // namespace

// Only which fields of touched are set matters, not their values: each such field is cleared here,
// so that the levels beneath show through again.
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

// A field counts as given when it is set at all, so a lock of false or an empty list still
// replaces what was there. Unset fields leave the present value alone.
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

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the lowest 24
// are ignored.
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

// A cell with no item, or with no settings of its own, yields an empty format; reading creates no
// item.
CellFormat SpreadGrid::CellOwnFormat(int pr, int pc) const
{
    const QTableWidgetItem* it = item(pr, pc);
    if (!it)
        return {};
    const QVariant v = it->data(kFormatRole);
    return v.isValid() ? v.value<CellFormat>() : CellFormat{};
}

// Replaces the stored format whole, so a caller that changes one setting first reads CellOwnFormat
// and writes the altered copy back.
void SpreadGrid::SetCellOwnFormat(int pr, int pc, const CellFormat& format)
{
    EnsureItem(pr, pc)->setData(kFormatRole, QVariant::fromValue(format));
}

// Later overlays win: edit type, then sheet, column, row and the cell itself. With a column colour
// of 0x0000FF and a row colour of 0x00FF00, the cell where they cross shows 0x00FF00 unless it has
// its own. Header cells take nothing from sheet, column or row.
CellFormat SpreadGrid::EffectiveFormat(int pr, int pc) const
{
    CellFormat f;
    if (IsHeaderCell(pr, pc)) {
        f.type = CellTypeStaticText;
        f.hAlign = TypeHAlignCenter;
        f.lock = true;
        CellFormat own = CellOwnFormat(pr, pc);
        // A header cell stays static text and locked whatever type or lock was stored on it; its
        // other settings do apply.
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
    // Running the change on an empty format shows which settings it sets. The change therefore
    // runs several times, and must set the same fields whatever format it is handed.
    CellFormat touched;
    change(touched);
    // Both ends of the ranges are included. Cells without settings of their own are passed over,
    // so no items are made for them.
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
        // Row and column settings overlay the sheet's, so they must be cleared too or they would
        // hide the new one. Header cells lie outside the range and keep theirs.
        for (CellFormat& f : rowFormats_)
            f.Forget(touched);
        for (CellFormat& f : colFormats_)
            f.Forget(touched);
        forgetInCells(firstRow, lastRow, firstCol, lastCol);
        change(sheetFormat_);
    } else if (rows.all) {
        // The row settings are left as they are, and where a row has the same setting it still
        // wins over the column's.
        for (long c = cols.first; c <= cols.last; ++c)
            if (const int pc = PhysicalCol(c); pc >= 0) {
                forgetInCells(firstRow, lastRow, pc, pc);
                change(colFormats_[pc]);
            }
    } else if (cols.all) {
        for (long r = rows.first; r <= rows.last; ++r)
            if (const int pr = PhysicalRow(r); pr >= 0) {
                forgetInCells(pr, pr, firstCol, lastCol);
                // The cells' own values went first, since they would otherwise cover the row's new
                // one.
                change(rowFormats_[pr]);
            }
    } else if (blockMode_ && rows.first <= 1 && rows.last >= MaxRows()) {
        // A block over every data row of its columns (a layout for the rows the grid has) is the setting
        // of those columns: a row inserted later looks as the rows laid out with it. The header cells in
        // the block keep it as their own.
        ForEachAddressedCell([&](int pr, int pc) {
            // With 10 data rows, a block of rows 1 to 10 or 0 to 10 comes here, while rows 2 to 10
            // is set cell by cell below.
            if (!IsHeaderCell(pr, pc))
                return;
            CellFormat f = CellOwnFormat(pr, pc);
            change(f);
            SetCellOwnFormat(pr, pc, f);
        });
        for (long c = cols.first; c <= cols.last; ++c)
            if (const int pc = PhysicalCol(c); pc >= firstCol) {
                forgetInCells(firstRow, lastRow, pc, pc);
                change(colFormats_[pc]);
            }
    } else {
        ForEachAddressedCell([&](int pr, int pc) {
            CellFormat f = CellOwnFormat(pr, pc);
            change(f);
            SetCellOwnFormat(pr, pc, f);
        });
    }
    // Sheet, column and row settings are kept outside the model, so changing them sends no signal
    // that would repaint the cells.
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
    // Row -1 with a column gives the sheet's settings overlaid by that column's; settings of
    // single rows or cells are not consulted.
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
        // Setting the combo type starts an empty list, so entries must be added afterwards. Being
        // set, the empty list also hides one from a lower level.
        if (type == CellTypeComboBox)
            f.items = QStringList();
    });
}

QStringList SpreadGrid::TypeComboBoxItems() const { return AddressedFormat().items.value_or(QStringList()); }

void SpreadGrid::SetTypeComboBoxString(const QString& text)
{
    ApplyFormat([&text](CellFormat& f) {
        // The text is appended to the list held at the addressed level itself, not to one
        // inherited from a level beneath.
        QStringList items = f.items.value_or(QStringList());
        items.append(text);
        f.items = items;
    });
}

void SpreadGrid::SetTypeComboBoxList(const QString& tabSeparated)
{
    // Splitting an empty string would give one blank entry, hence the test. Blank entries between
    // tabs are kept: "A", tab, tab, "B" makes three.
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
    // A header cell without a colour of its own reports the palette's button colour; anything else
    // falls back to white.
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
    // Starting from the current font keeps its size and weight.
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
    // A span is cut at the grid's edge: 5 rows asked for from physical row 8 of 10 become 2.
    const int rows = std::min<int>(static_cast<int>(numRows), rowCount() - pr);
    const int cols = std::min<int>(static_cast<int>(numCols), columnCount() - pc);
    SetSpanEverywhere(pr, pc, rows, cols);
}

void SpreadGrid::SetSpanEverywhere(int pr, int pc, int rows, int cols)
{
    // Each view keeps its own spans, so the frozen views must be given the same ones or they would
    // draw the joined cells apart.
    setSpan(pr, pc, rows, cols);
    for (QTableView* frozen : FrozenViews())
        frozen->setSpan(pr, pc, rows, cols);
}

void SpreadGrid::RemoveCellSpan(long col, long row)
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    // A span of one row and one column is how Qt undoes a joined cell.
    if (pr >= 0 && pc >= 0)
        SetSpanEverywhere(pr, pc, 1, 1);
}

bool SpreadGrid::IsProtectedCell(int pr, int pc) const
{
    // False here does not mean a header can be edited; IsEditableCell rules headers out itself.
    if (IsHeaderCell(pr, pc))
        return false;
    const CellFormat f = EffectiveFormat(pr, pc);
    const int type = f.type.value_or(CellTypeEdit);
    // A lock counts only while protect_ is on, but static text and button cells are protected
    // either way.
    return (protect_ && f.lock.value_or(false)) || type == CellTypeStaticText || type == CellTypeButton;
}

bool SpreadGrid::IsEditableCell(int pr, int pc) const
{
    if (pr < 0 || pc < 0 || pr >= rowCount() || pc >= columnCount() || IsHeaderCell(pr, pc))
        return false;
    return !IsProtectedCell(pr, pc);
}

}  // namespace grid
