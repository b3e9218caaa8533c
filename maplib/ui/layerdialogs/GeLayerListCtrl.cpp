/*
 * Fills a list with one row per layer record, paints a style preview in column 2 and turns double
 * clicks into edits of the record. ReBuildLayerInfo writes the rows from m_pLayerManager, so row i
 * stands for layer i, and painting and double clicks look the record up again by that row. The
 * class name kept as the text of column 2 picks both the preview and the style dialog.
 * m_pLayerManager must be set before ReBuildLayerInfo; while it is null the list gets columns but
 * no rows.
 */
#include "maplib/ui/layerdialogs/GeLayerListCtrl.h"

#include "maplib/core/CGeoXLayerManager.h"
#include "maplib/ui/UiDraw.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The switch columns and their flag bits.
struct SwitchColumn {
    int column;
    std::uint32_t bit;
};
// The column numbers must match the order in which ReBuildLayerInfo adds its columns; a mismatch
// would make OnDblclk flip the wrong flag.
constexpr SwitchColumn Switches[] = {{3, XLAYER_SHOW}, {4, XLAYER_SCROLL}, {5, XLAYER_TRANSPARENT}, {8, XLAYER_CUSTOMSTYLE}};

QString TrueFalse(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

GeLayerListCtrl::GeLayerListCtrl(QWidget* parent) : CAnnoListCtrl(parent)
{
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    onDblClk = [this](int row, int column) { OnDblclk(row, column); };
}

// The names also serve as keys: DrawSubItem and OnDblclk compare the text of column 2 with them,
// so a renamed class must change there too. Three text types share "Text" and hence one preview
// and one dialog.
QString GeLayerListCtrl::ClassName(int type)
{
    switch (type) {
    case XLAYER_LINE: return QStringLiteral("Line");
    case XLAYER_AREA: return QStringLiteral("Area");
    case XLAYER_TRISTRIP: return QStringLiteral("Tristrip");
    case XLAYER_BUILDING: return QStringLiteral("Building");
    case XLAYER_TEXT:
    case XLAYER_ATEXT:
    case XLAYER_ETEXT: return QStringLiteral("Text");
    case XLAYER_FETEXT: return QStringLiteral("FEText");
    case XLAYER_SYMBOL: return QStringLiteral("Symbol");
    case XLAYER_EXTSYMBOL: return QStringLiteral("ExtSymbol");
    default: return {};
    }
}

// Column 0 inserts a new row and returns its index; any other column sets text in an existing row
// and returns 1 or 0. Column 0 must therefore come first for each row.
int GeLayerListCtrl::AddItem(int item, int subItem, const QString& text, int image)
{
    if (subItem == 0) {
        const int row = InsertItem(item, text, image, 0);
        if (QTreeWidgetItem* added = topLevelItem(row))
            added->setFlags(added->flags() | Qt::ItemIsEditable);
        return row;
    }
    return SetItemText(item, subItem, text) ? 1 : 0;
}

int GeLayerListCtrl::GetSelectedItemNumber() const
{
    const std::vector<int> selected = SelectedItems();
    return selected.empty() ? -1 : selected.front();
}

int GeLayerListCtrl::GetSelectedItemCount() const { return static_cast<int>(SelectedItems().size()); }

void GeLayerListCtrl::ReBuildLayerInfo()
{
    // Removing column 0 moves the next one into its place, so the loop runs until DeleteColumn
    // reports that none was removed.
    while (DeleteColumn(0)) {
    }
    DeleteAllItems();
    SetHighlightType(2);
    const char* columns[] = {"Name", "Class", "Display", "Show", "Scroll", "Transparent", "Max Z value", "Min Z value",
                             "CustomStyle"};
    const int widths[] = {100, 100, 100, 80, 80, 100, 100, 100, 100};
    for (int k = 0; k < 9; ++k)
        AddColumn(QString::fromLatin1(columns[k]), k, widths[k], -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM,
                  LVCFMT_LEFT);
    if (!m_pLayerManager)
        return;
    for (int i = 0; i < m_pLayerManager->GetLayerCount(); ++i) {
        const XLAYER_CTRL* layer = m_pLayerManager->GetLayer(i);
        // Stopping at the first missing record, instead of skipping it, keeps row numbers equal to
        // layer indexes.
        if (!layer)
            break;
        AddItem(i, 0, QString::fromStdString(m_pLayerManager->GetLayerName(i)), -1);
        const QString name = ClassName(layer->Type);
        AddItem(i, 1, name, -1);
        // This text is a key for the preview and the double click; DrawSubItem paints the style in
        // this cell.
        AddItem(i, 2, name, -1);
        AddItem(i, 3, TrueFalse(layer->Flags & XLAYER_SHOW), -1);
        AddItem(i, 4, TrueFalse(layer->Flags & XLAYER_SCROLL), -1);
        AddItem(i, 5, TrueFalse(layer->Flags & XLAYER_TRANSPARENT), -1);
        AddItem(i, 6, QString::number(layer->MaxZ), -1);
        AddItem(i, 7, QString::number(layer->MinZ), -1);
        AddItem(i, 8, TrueFalse(layer->Flags & XLAYER_CUSTOMSTYLE), -1);
    }
}

void GeLayerListCtrl::RepaintSelectedItems() { viewport()->update(); }

void GeLayerListCtrl::OnDblclk(int row, int column)
{
    if (!m_pLayerManager || row < 0 || row >= GetItemCount())
        return;
    XLAYER_CTRL* layer = m_pLayerManager->GetLayer(row);
    if (!layer)
        return;
    if (column == 2) {
        using Kind = CGeoXLayerManager::StyleDialog;
        const QString name = GetItemText(row, 2);
        // A class without a branch, such as "ExtSymbol", keeps Kind::None, and EditStyle is still
        // called with it.
        Kind kind = Kind::None;
        if (name == QStringLiteral("Text"))
            kind = Kind::Text;
        else if (name == QStringLiteral("FEText"))
            kind = Kind::FEText;
        else if (name == QStringLiteral("Line"))
            kind = Kind::Line;
        else if (name == QStringLiteral("Area") || name == QStringLiteral("Tristrip"))
            kind = Kind::Area;
        else if (name == QStringLiteral("Building"))
            kind = Kind::Building;
        else if (name == QStringLiteral("Symbol"))
            kind = Kind::Symbol;
        m_pLayerManager->EditStyle(row, kind);
        viewport()->update();
        return;
    }
    for (const SwitchColumn& s : Switches) {
        if (s.column != column)
            continue;
        // The new state is the opposite of the cell's text: "True" becomes "False" and clears the
        // bit, while any other text becomes "True" and sets it.
        const bool on = GetItemText(row, column) != QStringLiteral("True");
        SetItemText(row, column, TrueFalse(on));
        layer->Flags = on ? (layer->Flags | s.bit) : (layer->Flags & ~s.bit);
    }
}

// Insets the cell by one space width on each side and demands more than 5 pixels of what is left.
// With a 4-pixel space, a cell 100 wide at x 0 gives left 4 and width 92; a cell 13 wide leaves 5,
// so the result is empty.
QRect GeLayerListCtrl::PreviewRect(const QRect& cell) const
{
    const int offset = 2 * fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const QRect preview = cell.adjusted(offset / 2, 0, -offset / 2, 0);
    const int right = preview.left() + preview.width();
    return preview.left() < right - 5 ? preview : QRect();
}

// Returns true for column 2 even if the cell is too narrow or has no record, and false for the
// other columns.
bool GeLayerListCtrl::DrawSubItem(QPainter& painter, int row, int column, const QRect& cell, bool highlighted) const
{
    if (column != 2)
        return false;
    const QRect preview = PreviewRect(cell);
    const XLAYER_CTRL* layer = m_pLayerManager ? m_pLayerManager->GetLayer(row) : nullptr;
    if (preview.isEmpty() || !layer)
        return true;
    QImage canvas(preview.size(), QImage::Format_RGB32);
    canvas.fill(ui::SysColour(highlighted ? ui::COLOR_HIGHLIGHT : ui::COLOR_WINDOW));
    {
        // dc lives in its own block so that it is destroyed, and has finished with canvas, before
        // canvas is drawn into the cell.
        gdi::Dc dc(&canvas);
        const RECT r{0, 0, preview.width(), preview.height()};
        const QString name = GetItemText(row, 2);
        if (name == QStringLiteral("Line")) {
            const LINE_ATTR line = GetStyle<LINE_ATTR>(*layer);
            gdi::HPEN old = dc.SelectObject(gdi::CreatePen(static_cast<std::uint32_t>(line.LineStyle), 1, line.LineColor));
            dc.Rectangle(r.left, r.top + 2, r.right, r.bottom - 2);
            dc.SelectObject(old);
        } else if (name == QStringLiteral("Area") || name == QStringLiteral("Building") || name == QStringLiteral("Tristrip")) {
            const AREA_ATTR area = GetStyle<AREA_ATTR>(*layer);
            gdi::HPEN oldPen = dc.SelectObject(gdi::CreatePen(static_cast<std::uint32_t>(area.LineStyle), 1, area.LineColor));
            gdi::HBRUSH oldBrush = dc.SelectObject(gdi::CreateBrushIndirect(
                LOGBRUSH{static_cast<std::uint32_t>(area.FillStyle), area.FillColor, area.HatchStyle}));
            dc.Rectangle(r.left, r.top + 2, r.right, r.bottom - 2);
            dc.SelectObject(oldPen);
            dc.SelectObject(oldBrush);
        } else if (name == QStringLiteral("Text") || name == QStringLiteral("FEText")) {
            const TEXT_ATTR text = GetStyle<TEXT_ATTR>(*layer);
            QPainter* p = dc.Painter();
            if (!(text.TextFlags & XTEXT_TRANSPARENT))
                p->fillRect(QRect(QPoint(0, 0), preview.size()), ui::QtColour(text.BackgroundColor));
            p->setFont(font());
            p->setPen(ui::QtColour(text.TextColor));
            ui::DrawText(*p, name, QRect(QPoint(0, 0), preview.size()),
                         ui::DT_LEFT | ui::DT_SINGLELINE | ui::DT_VCENTER | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
        } else if (name == QStringLiteral("Symbol")) {
            const SYMBOL_ATTR symbol = GetStyle<SYMBOL_ATTR>(*layer);
            const gdi::ImageList& images = m_pLayerManager->m_ImageList;
            // The bounds test leaves the preview blank for an index of -1 or one past the list.
            // The 10 by 10 image is centred across: a width of 92 puts it at x 41.
            if (symbol.SymbolIndex >= 0 && symbol.SymbolIndex < images.GetImageCount())
                dc.Painter()->drawImage(QRect(preview.width() / 2 - 5, 1, 10, 10), images.Image(symbol.SymbolIndex));
        }
    }
    painter.drawImage(preview.topLeft(), canvas);
    return true;
}
