#include "LayoutAudit.h"
#include "WindowAtRest.h"

#include "platform/forms/Control.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScrollBar>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTableView>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

namespace layout_audit {
namespace {

QString NameOf(const QWidget& w)
{
    if (const auto* control = dynamic_cast<const forms::Control*>(&w))
        return control->SourceName();
    return w.objectName().isEmpty() ? QStringLiteral("(unnamed)") : w.objectName();
}

// Qt's own children of a widget (a scroll area's viewport, a tab widget's stack, a tool bar's extension
// button) carry names that start with "qt_".
bool IsQtInternal(const QWidget& w) { return w.objectName().startsWith(QLatin1String("qt_")); }

// Widgets whose children are their own working parts, not controls of the program.
bool IsComposite(const QWidget& w)
{
    if (qobject_cast<const QScrollArea*>(&w) || qobject_cast<const QMdiArea*>(&w))
        return false;   // looked into through their content
    return qobject_cast<const QAbstractScrollArea*>(&w) || qobject_cast<const QAbstractSpinBox*>(&w) ||
           qobject_cast<const QComboBox*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
           qobject_cast<const QCalendarWidget*>(&w) || qobject_cast<const QTabBar*>(&w) ||
           qobject_cast<const QAbstractSlider*>(&w) || qobject_cast<const QMenuBar*>(&w) ||
           qobject_cast<const QMenu*>(&w) || qobject_cast<const QAbstractButton*>(&w);
}

// A widget that may hold a smaller sibling drawn on top of it: the VB way of placing a control over a
// frame or a picture without making it its container.
bool IsBackdrop(const QWidget& w)
{
    if (qobject_cast<const QGroupBox*>(&w) || qobject_cast<const QTabWidget*>(&w) ||
        qobject_cast<const QStackedWidget*>(&w))
        return true;
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return label->text().isEmpty();
    return w.metaObject() == &QWidget::staticMetaObject || w.metaObject() == &QFrame::staticMetaObject;
}

QString StripMnemonics(QString text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&') {
                out += text[i];
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Width and height the text needs on one or more lines (no wrapping) in the widget's font.
QSize TextSize(const QWidget& w, const QString& text)
{
    const QFontMetrics fm(w.font());
    int width = 0;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return {width, fm.height() + (static_cast<int>(lines.size()) - 1) * fm.lineSpacing()};
}

bool IconDraws(const QIcon& icon, const QSize& size)
{
    if (icon.isNull())
        return false;
    const QPixmap pixmap = icon.pixmap(size.isValid() && !size.isEmpty() ? size : QSize(16, 16));
    if (pixmap.isNull())
        return false;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0)
                return true;
    }
    return false;
}

bool IsPlainText(const QLabel& label)
{
    return label.textFormat() == Qt::PlainText ||
           (label.textFormat() == Qt::AutoText && !Qt::mightBeRichText(label.text()));
}

// Where a widget draws, in its parent's coordinates: for a one-line plain-text label only the runs of
// its text that are not blank (a label may pass under the boxes it describes, as in " ( X  :      ,  Y :
// )"); for any other widget its whole rectangle.
std::vector<QRect> DrawnRects(const QWidget& w)
{
    const auto* label = qobject_cast<const QLabel*>(&w);
    if (!label || label->wordWrap() || !IsPlainText(*label) || label->text().isEmpty() ||
        label->text().contains(u'\n') || !label->pixmap().isNull())
        return {w.geometry()};
    const QString text = label->text();
    const QFontMetrics fm(label->font());
    const QRect inside = label->contentsRect().adjusted(label->margin(), 0, -label->margin(), 0);
    const int total = fm.horizontalAdvance(text);
    int x0 = inside.left();
    if (label->alignment() & Qt::AlignRight)
        x0 = inside.right() + 1 - total;
    else if (label->alignment() & Qt::AlignHCenter)
        x0 = inside.left() + (inside.width() - total) / 2;
    std::vector<QRect> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !text[i].isSpace())
            ++i;
        if (i > start) {
            const int left = x0 + fm.horizontalAdvance(text.left(start));
            const int right = x0 + fm.horizontalAdvance(text.left(i));
            runs.push_back(QRect(left, 0, right - left, w.height()).translated(w.pos()).intersected(w.geometry()));
        }
    }
    return runs;
}

QString SizeText(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

class Auditor {
public:
    explicit Auditor(QString window) : window_(std::move(window)) {}
    std::vector<Violation> result;

    // Checks the controls below `container`, which stands for itself (its own geometry is checked by
    // its parent's walk).
    void Walk(const QWidget& container)
    {
        if (const auto* tabs = qobject_cast<const QTabWidget*>(&container)) {
            if (QWidget* page = tabs->currentWidget(); page && page->isVisible())
                Walk(*page);   // the tab page fills the control's inside: Qt's placing, not the program's
            return;
        }
        if (const auto* stack = qobject_cast<const QStackedWidget*>(&container)) {
            if (QWidget* page = stack->currentWidget(); page && page->isVisible())
                Walk(*page);
            return;
        }
        if (const auto* scroll = qobject_cast<const QScrollArea*>(&container)) {
            if (QWidget* content = scroll->widget(); content && content->isVisible())
                Walk(*content);   // content larger than the view scrolls
            return;
        }
        if (const auto* mdi = qobject_cast<const QMdiArea*>(&container)) {
            for (QMdiSubWindow* sub : mdi->subWindowList())
                if (sub->isVisible() && sub->widget() && sub->widget()->isVisible())
                    Walk(*sub->widget());   // each window of the frame on its own
            return;
        }
        std::vector<const QWidget*> children;
        for (QObject* object : container.children()) {
            const auto* w = qobject_cast<const QWidget*>(object);
            if (!w || w->isWindow() || !w->isVisible() || IsQtInternal(*w) || qobject_cast<const QSizeGrip*>(w) ||
                qobject_cast<const QMenuBar*>(w))
                continue;
            children.push_back(w);
        }
        for (const QWidget* w : children) {
            CheckInside(container, *w);
            CheckControl(*w);
            if (!IsComposite(*w))
                Walk(*w);
        }
        for (size_t i = 0; i < children.size(); ++i)
            for (size_t j = i + 1; j < children.size(); ++j)
                CheckOverlap(*children[i], *children[j]);
    }

private:
    void Add(Kind kind, const QWidget& w, QString other, QRect otherRect, QString detail)
    {
        result.push_back({kind, window_, NameOf(w), QString::fromLatin1(w.metaObject()->className()),
                          w.geometry(), std::move(other), otherRect, std::move(detail)});
    }

    void CheckInside(const QWidget& parent, const QWidget& w)
    {
        if (qobject_cast<const QToolBar*>(&parent))
            return;   // a tool bar moves what does not fit into its extension menu
        if (!parent.rect().contains(w.geometry()))
            Add(Kind::OutsideParent, w, NameOf(parent), parent.rect(), QString());
    }

    void CheckOverlap(const QWidget& a, const QWidget& b)
    {
        const QRect common = a.geometry().intersected(b.geometry());
        if (common.isEmpty())
            return;
        bool drawnOverlap = false;
        for (const QRect& ra : DrawnRects(a))
            for (const QRect& rb : DrawnRects(b))
                drawnOverlap = drawnOverlap || ra.intersects(rb);
        if (!drawnOverlap)
            return;   // a label's blanks lying under another control hide nothing
        if ((IsBackdrop(a) && a.geometry().contains(b.geometry())) ||
            (IsBackdrop(b) && b.geometry().contains(a.geometry())))
            return;
        Add(Kind::Overlap, a, NameOf(b), b.geometry(), QStringLiteral("common %1").arg(SizeText(common.size())));
    }

    void CheckControl(const QWidget& w)
    {
        if (const auto* button = qobject_cast<const QAbstractButton*>(&w))
            CheckButton(*button);
        else if (const auto* label = qobject_cast<const QLabel*>(&w))
            CheckLabel(*label);
        else if (const auto* grid = qobject_cast<const grid::SpreadGrid*>(&w)) {
            CheckGrid(*grid);
            CheckScrollEnd(*grid);
        }
        else if (const auto* calendar = qobject_cast<const QCalendarWidget*>(&w))
            CheckCalendar(*calendar);
        else if (const auto* edit = qobject_cast<const QLineEdit*>(&w))
            CheckTextBox(*edit);
        else if (const auto* lines = qobject_cast<const QPlainTextEdit*>(&w))
            CheckLinesBox(*lines);
        else if (const auto* tree = qobject_cast<const QTreeView*>(&w); tree && tree->isHeaderHidden())
            CheckTreeLabels(*tree);
    }

    // A tree shows each label it shows whole: a node whose room in its column is narrower than its
    // picture and text is drawn cut with "…" (a tree with headers leaves its columns to the user).
    void CheckTreeLabels(const QTreeView& tree)
    {
        const QAbstractItemModel* model = tree.model();
        if (!model || model->columnCount() < 1)
            return;
        for (QModelIndex index = model->index(0, 0); index.isValid(); index = tree.indexBelow(index)) {
            const QRect room = tree.visualRect(index);
            const int needed = tree.sizeHintForIndex(index).width();
            if (needed > room.width())
                Add(Kind::TextCut, tree, QStringLiteral("node \"%1\"").arg(index.data().toString()), room,
                    QStringLiteral("needs %1 px").arg(needed));
        }
    }

    void CheckButton(const QAbstractButton& button)
    {
        const QString text = StripMnemonics(button.text());
        if (qobject_cast<const QPushButton*>(&button) || qobject_cast<const QToolButton*>(&button)) {
            bool showsText = !text.trimmed().isEmpty();
            bool showsIcon = true;
            if (const auto* tool = qobject_cast<const QToolButton*>(&button)) {
                showsText = showsText && tool->toolButtonStyle() != Qt::ToolButtonIconOnly;
                showsIcon = tool->toolButtonStyle() != Qt::ToolButtonTextOnly;
                if (tool->arrowType() != Qt::NoArrow)
                    return;   // draws its arrow
            }
            if (!showsText && !(showsIcon && IconDraws(button.icon(), button.iconSize())))
                Add(Kind::NoCaptionNoIcon, button, QString(), QRect(),
                    button.icon().isNull() ? QStringLiteral("no icon") : QStringLiteral("icon draws nothing"));
        }
        if (text.isEmpty())
            return;
        QRect room;
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        option.icon = button.icon();
        option.iconSize = button.iconSize();
        QSize needed = TextSize(button, text);
        if (qobject_cast<const QCheckBox*>(&button))
            room = button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
        else if (qobject_cast<const QRadioButton*>(&button))
            room = button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
        else if (qobject_cast<const QPushButton*>(&button)) {
            room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
            if (!button.icon().isNull())
                needed.rwidth() += button.iconSize().width() + 4;
        } else
            return;
        if (needed.width() > room.width() || needed.height() > room.height())
            Add(Kind::TextCut, button, QStringLiteral("text room"), room,
                QStringLiteral("\"%1\" needs %2").arg(text, SizeText(needed)));
    }

    void CheckLabel(const QLabel& label)
    {
        const QString text = label.text();
        if (text.isEmpty() || !IsPlainText(label))
            return;
        const int margin = label.margin();
        QRect room = label.contentsRect().adjusted(margin, margin, -margin, -margin);
        if (label.indent() > 0)
            room.adjust(label.indent(), 0, 0, 0);
        QSize needed;
        if (label.wordWrap()) {
            const QFontMetrics fm(label.font());
            needed = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).size();
            // a single word longer than the width cannot wrap
            for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                needed.setWidth(std::max(needed.width(), fm.horizontalAdvance(word)));
        } else {
            needed = TextSize(label, text);
        }
        if (needed.width() > room.width() || needed.height() > room.height())
            Add(Kind::TextCut, label, QStringLiteral("text room"), room,
                QStringLiteral("\"%1\" needs %2").arg(text, SizeText(needed)));
    }

    // A text box shows its value whole: a number or a name that does not fit loses its first or last
    // characters from view (a box the user cannot type into cannot even be scrolled).
    void CheckTextBox(const QLineEdit& edit)
    {
        const QString text = edit.displayText();
        if (text.isEmpty() || edit.echoMode() != QLineEdit::Normal)
            return;
        QStyleOptionFrame option;
        option.initFrom(&edit);
        option.rect = edit.contentsRect();
        option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        const QMargins margins = edit.textMargins();
        QRect room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                         .marginsRemoved(margins)
                         .adjusted(2, 0, -2, 0);   // QLineEdit's own horizontal margin
        const int needed = QFontMetrics(edit.font()).horizontalAdvance(text);
        if (needed > room.width())
            Add(Kind::TextCut, edit, QStringLiteral("text room"), room,
                QStringLiteral("\"%1\" needs %2 px").arg(text).arg(needed));
    }

    // A box of several lines without a scroll bar shows its lines whole: those below its height, or
    // beyond its width when they do not wrap, cannot be brought into view (a box with the bar scrolls).
    void CheckLinesBox(const QPlainTextEdit& edit)
    {
        const bool scrollsDown = edit.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        const bool scrollsAcross = edit.horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        const QTextDocument& document = *edit.document();
        if ((scrollsDown && scrollsAcross) || document.isEmpty())
            return;
        // Laid out at the box's width: the margin above the first line, then each paragraph's lines (the
        // last one's rectangle holds the margin below).
        const qreal margin = document.documentMargin();
        qreal height = margin;
        qreal width = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            height += document.documentLayout()->blockBoundingRect(block).height();
            const QTextLayout* lines = block.layout();
            for (int i = 0; lines && i < lines->lineCount(); ++i)
                width = std::max(width, lines->lineAt(i).naturalTextWidth());
        }
        width += 2 * margin;
        const QSize room = edit.viewport()->size();
        if ((!scrollsDown && height > room.height()) || (!scrollsAcross && width > room.width()))
            Add(Kind::TextCut, edit, QStringLiteral("text room"), QRect(QPoint(0, 0), room),
                QStringLiteral("\"%1\" needs %2 on %3 lines")
                    .arg(edit.toPlainText(), SizeText(QSizeF(width, height).toSize()))
                    .arg(document.lineCount()));
    }

    // Every shown cell holds its text whole: a header cell its caption, a data cell the value a user
    // typed (a code, a name, a description); a drop-down list cell keeps room for its arrow.
    void CheckGrid(const grid::SpreadGrid& grid)
    {
        const QAbstractItemModel* model = grid.model();
        const int margin = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
        const int arrow = grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
        const QFontMetrics fm(grid.font());
        for (int pr = 0; pr < model->rowCount(); ++pr) {
            if (grid.isRowHidden(pr))
                continue;
            for (int pc = 0; pc < model->columnCount(); ++pc) {
                if (grid.isColumnHidden(pc))
                    continue;
                const int span = grid.columnSpan(pr, pc);
                if (span < 1)
                    continue;   // covered by a joined cell
                const long col = grid.LogicalCol(pc), row = grid.LogicalRow(pr);
                const QString text = grid.GetText(col, row);
                if (text.trimmed().isEmpty())
                    continue;
                int width = 0;
                for (int c = pc; c < pc + span && c < model->columnCount(); ++c)
                    if (!grid.isColumnHidden(c))
                        width += grid.columnWidth(c);
                const bool header = grid.IsHeaderCell(pr, pc);
                int needed = 0;
                for (const QString& line : text.split(u'\n'))
                    needed = std::max(needed, fm.horizontalAdvance(line));
                needed += margin;
                if (!header && grid.EffectiveFormat(pr, pc).type.value_or(grid::CellTypeEdit) == grid::CellTypeComboBox)
                    needed += arrow;
                if (needed > width)
                    Add(header ? Kind::HeaderCut : Kind::CellCut, grid, QStringLiteral("cell (%1, %2)").arg(col).arg(row),
                        QRect(grid.columnViewportPosition(pc), grid.rowViewportPosition(pr), width, grid.rowHeight(pr)),
                        QStringLiteral("\"%1\" needs %2 px, column %3 px").arg(text).arg(needed).arg(width));
            }
        }
    }

    // Scrolled to the end, a grid shows its last column whole, in its data and in the header rows that
    // stay in place above them (a view of their own that follows the grid's scroll bar).
    void CheckScrollEnd(const grid::SpreadGrid& grid)
    {
        int last = -1;
        for (int pc = grid.model()->columnCount() - 1; pc >= 0 && last < 0; --pc)
            if (!grid.isColumnHidden(pc) && grid.columnWidth(pc) > 0)
                last = pc;
        if (last < 0)
            return;
        std::vector<const QTableView*> views{&grid};
        for (const QTableView* frozen : grid.findChildren<const QTableView*>(QString(), Qt::FindDirectChildrenOnly))
            if (frozen->isVisible() && frozen->width() >= grid.viewport()->width())
                views.push_back(frozen);   // the header rows, across the grid
        QScrollBar* bar = grid.horizontalScrollBar();
        const int kept = bar->value();
        bar->setValue(bar->maximum());
        for (const QTableView* view : views) {
            const int right = view->columnViewportPosition(last) + view->columnWidth(last);
            const int width = view->viewport()->width();
            if (right > width)
                Add(Kind::ScrollShort, grid, view == &grid ? QStringLiteral("data rows") : QStringLiteral("header rows"),
                    QRect(right - view->columnWidth(last), 0, view->columnWidth(last), 0),
                    QStringLiteral("scrolled to the end (%1 of %2), column %3 ends at %4 px of a %5 px view")
                        .arg(bar->value()).arg(bar->maximum()).arg(grid.LogicalCol(last)).arg(right).arg(width));
        }
        bar->setValue(kept);
    }

    void CheckCalendar(const QCalendarWidget& calendar)
    {
        const QSize need = calendar.minimumSizeHint();
        if (calendar.width() < need.width() || calendar.height() < need.height())
            Add(Kind::CalendarCut, calendar, QString(), QRect(), QStringLiteral("needs %1").arg(SizeText(need)));
    }

    QString window_;
};

QString RectText(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

QString KindName(Kind kind)
{
    switch (kind) {
    case Kind::OutsideParent: return QStringLiteral("outside its parent");
    case Kind::Overlap: return QStringLiteral("overlaps a sibling");
    case Kind::NoCaptionNoIcon: return QStringLiteral("button with neither caption nor icon");
    case Kind::HeaderCut: return QStringLiteral("grid header text cut");
    case Kind::TextCut: return QStringLiteral("text cut");
    case Kind::CalendarCut: return QStringLiteral("calendar cut");
    case Kind::CellCut: return QStringLiteral("grid cell text cut");
    case Kind::ScrollShort: return QStringLiteral("grid does not scroll to its last column");
    case Kind::TitleCut: return QStringLiteral("window title cut");
    case Kind::OutsideArea: return QStringLiteral("window outside its area");
    }
    return {};
}

QString Describe(const Violation& v)
{
    QString line = QStringLiteral("%1: %2 [%3] %4 %5").arg(v.window, v.control, v.className, RectText(v.rect), KindName(v.kind));
    if (!v.other.isEmpty() || !v.otherRect.isNull())
        line += QStringLiteral(" | %1 %2").arg(v.other, RectText(v.otherRect));
    if (!v.detail.isEmpty())
        line += QStringLiteral(" | ") + v.detail;
    return line;
}

QString Describe(const std::vector<Violation>& violations)
{
    QStringList lines;
    for (const Violation& v : violations)
        lines << Describe(v);
    return lines.join(u'\n');
}

std::vector<Violation> Audit(const QWidget& window, const QString& name)
{
    QString title = name;
    if (title.isEmpty())
        title = window.objectName().isEmpty() ? window.windowTitle() : window.objectName();
    std::vector<Violation> found;
    if (window.isWindow()) {
        // The title bar: the window manager cuts a title longer than its room.
        const QString shown = ShownTitle(window);
        QFont font = QGuiApplication::font();
        font.setBold(true);
        const int needed = QFontMetrics(font).horizontalAdvance(shown);
        if (const int room = TitleRoom(window); needed > room)
            found.push_back({Kind::TitleCut, title, NameOf(window), QString::fromLatin1(window.metaObject()->className()),
                             window.frameGeometry(), QStringLiteral("title room"), QRect(0, 0, room, 0),
                             QStringLiteral("\"%1\" needs %2 px").arg(shown).arg(needed)});
    }
    Auditor auditor(title);
    auditor.Walk(window);
    found.insert(found.end(), auditor.result.begin(), auditor.result.end());
    return found;
}

QString ShownTitle(const QWidget& window)
{
    const QString own = window.windowTitle();
    return own.isEmpty() ? QGuiApplication::applicationDisplayName() : own;
}

int TitleRoom(const QWidget& window)
{
    // A title bar's icon and margins, then a button of about a title bar's height each.
    constexpr int kIconAndMargins = 40;
    constexpr int kButton = 28;
    const Qt::WindowFlags flags = window.windowFlags();
    // The buttons its flags ask for; without any, those of its type (a dialog: close only).
    const bool chosen = flags & (Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    const int buttons = !chosen ? (window.windowType() == Qt::Dialog ? 1 : 3)
                                : 1 + flags.testFlag(Qt::WindowMinimizeButtonHint) + flags.testFlag(Qt::WindowMaximizeButtonHint);
    return window.frameGeometry().width() - kIconAndMargins - buttons * kButton;
}

std::vector<Violation> AuditPlace(const QWidget& window, const QRect& area, const QString& name)
{
    const QString title = name.isEmpty() ? NameOf(window) : name;
    const QRect frame = FrameSeen(window);
    if (area.contains(frame))
        return {};
    return {{Kind::OutsideArea, title, NameOf(window), QString::fromLatin1(window.metaObject()->className()), frame, QStringLiteral("area"), area, QString()}};
}

}  // namespace layout_audit
