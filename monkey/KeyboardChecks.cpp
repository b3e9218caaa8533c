// Where the keyboard is, against what the screen shows, after every action (KeyboardChecks.h).
#include "monkey/KeyboardChecks.h"

#include "app/foundation/DataPages.h"
#include "monkey/ControlNames.h"
#include "monkey/Coverage.h"
#include "monkey/EntryCells.h"
#include "monkey/UserReach.h"
#include "platform/grid/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <cstdlib>

namespace monkey {
namespace {

// The form a control belongs to: a child window of the frame (the main window, the metadata editor) goes
// by its own name, as the coverage table names it.
const QWidget* FormOf(const QWidget* w)
{
    for (const QWidget* at = w; at; at = at->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(at->parentWidget()))
            return at;
        if (at->isWindow())
            return at;
    }
    return w;
}

QString FormName(const QWidget* w) { return Coverage::WindowName(FormOf(w)); }

// The data page a control lies in; nullptr for any other window.
QWidget* DataPageHolding(const QWidget* w)
{
    if (!w)
        return nullptr;
    QWidget* form = const_cast<QWidget*>(FormOf(w));
    return DataPageNames().contains(Coverage::WindowName(form)) ? form : nullptr;
}

// A window on show holds fields: a user types into it, so the keyboard must be at one of its controls.
bool HoldsFields(const QWidget* window)
{
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus && TakesKeys(w))
            return true;
    return false;
}

QString ActionText(const QString& action) { return action.isEmpty() ? QStringLiteral("(no action)") : action; }

// What the screen showed of the grids' active cells, read from their pixels, against what the grids said.
struct ScreenReadings {
    int read = 0;          // active cells in view read from the screen
    int marked = 0;        // of them bearing the mark of the cell the keys go to
    int unclaimed = 0;     // marked while the grid said it draws no active cell
    int unmarked = 0;      // unmarked while the grid said it draws one
} screen;

// How the grid's active cell is painted now, read from the screen (its editor over it included): marked
// when the highlight of the grid's palette fills it or frames it as the cell the keys go to (a cell
// selected without the keyboard gets a thin frame of another colour: grey); `inView` false when no part of it
// is in view, as on a grid scrolled away from it.
bool PaintedActive(const grid::SpreadGrid* g, bool* inView)
{
    *inView = false;
    const QModelIndex current = g->currentIndex();
    if (!current.isValid() || g->IsHeaderCell(current.row(), current.column()) || g->isRowHidden(current.row()) ||
        g->isColumnHidden(current.column()) || !g->isVisible())
        return false;
    const QRect rect = g->visualRect(current).intersected(g->viewport()->rect());
    if (rect.width() < 4 || rect.height() < 4)
        return false;
    // (a list cell's list, open over the cell, shows itself: its frame is the style's, not the mark)
    if (qobject_cast<const QComboBox*>(g->indexWidget(current)))
        return false;
    *inView = true;
    const QImage image = g->viewport()->grab(rect).toImage().convertToFormat(QImage::Format_RGB32);
    // (a style may shade the highlight, as Fusion's gradient does: near it in every channel counts)
    const QColor mark = g->palette().color(QPalette::Active, QPalette::Highlight);
    const auto near = [&mark](QRgb c) {
        return std::abs(qRed(c) - mark.red()) <= 40 && std::abs(qGreen(c) - mark.green()) <= 40 &&
               std::abs(qBlue(c) - mark.blue()) <= 40;
    };
    long marked = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            marked += near(line[x]);
    }
    // (a frame two pixels wide round the cell, or a fill; the pale mark is one pixel of the palette's Mid)
    return marked >= image.width() + image.height();
}

}  // namespace

QWidget* FormHolding(const QWidget* w) { return w ? const_cast<QWidget*>(FormOf(w)) : nullptr; }

bool DrawsActiveCell(const grid::SpreadGrid* g)
{
    if (!g->isVisible())
        return false;
    bool inView = false;
    return g->DrawsActiveCell() || PaintedActive(g, &inView);
}

QList<grid::SpreadGrid*> GridsDrawingActive()
{
    QList<grid::SpreadGrid*> drawing;
    for (QWidget* window : VisibleWindows())
        for (grid::SpreadGrid* g : window->findChildren<grid::SpreadGrid*>())
            // (a page is a window of its own, though the frame owns it)
            if (g->window() == window && DrawsActiveCell(g))
                drawing << g;
    return drawing;
}

grid::SpreadGrid* GridHolding(const QWidget* w)
{
    for (const QWidget* at = w; at; at = at->parentWidget()) {
        if (auto* g = qobject_cast<const grid::SpreadGrid*>(at))
            return const_cast<grid::SpreadGrid*>(g);
        if (at->isWindow())
            break;
    }
    return nullptr;
}

QString KeyboardHolderName(const QWidget* w)
{
    if (!w)
        return QStringLiteral("no control");
    const QString window = FormName(w);
    if (grid::SpreadGrid* g = GridHolding(w)) {
        const QString key = Coverage::GridKey(window, g);
        if (w == g || w == g->viewport())
            return key;
        const QPair<long, long> at = ShownActive(g);
        return key + (at.first > 0 ? " (its cell editor at " + CellName(g, at.first, at.second) + ")"
                                   : QStringLiteral(" (a cell editor)"));
    }
    const QWidget* top = FormOf(w);
    if (w == top)
        return Describe(w);
    // controls of one name told apart by their index, tab and place (ControlNames.h)
    QList<const QWidget*> same;
    for (const QWidget* other : top->findChildren<QWidget*>())
        if (other->objectName() == w->objectName())
            same << other;
    const QString name = NamesApart(top, same, [top](const QWidget* c) { return PathWithin(top, c); }).value(w, PathWithin(top, w));
    QString text = window + "." + name + " (" + QString::fromLatin1(w->metaObject()->className());
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        text += " '" + Shorten(b->text()) + "'";
    if (auto* box = qobject_cast<const QLineEdit*>(w))
        text += " showing '" + Shorten(box->text()) + "'";
    return text + ")";
}

QString DrawnActiveNames()
{
    QStringList names;
    for (grid::SpreadGrid* g : GridsDrawingActive()) {
        const QPair<long, long> at = ShownActive(g);
        names << Coverage::GridKey(FormName(g), g) +
                     (at.first > 0 ? " at " + CellName(g, at.first, at.second) : QStringLiteral(" at a header cell"));
    }
    return names.isEmpty() ? QStringLiteral("no grid") : names.join(QStringLiteral(", "));
}

bool TakesKeys(const QWidget* w)
{
    if (!w)
        return false;
    // (a grid without data cells, nothing of the borehole stored yet, takes no keys)
    if (grid::SpreadGrid* g = GridHolding(w))
        return g->MaxRows() > 0 && g->MaxCols() > 0;
    if (auto* box = qobject_cast<const QLineEdit*>(w))
        return !box->isReadOnly();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    // (a list's own line counts as its list; an empty list takes no keys)
    for (const QWidget* at = w; at && !at->isWindow(); at = at->parentWidget())
        if (auto* list = qobject_cast<const QComboBox*>(at))
            return list->count() > 0 || list->isEditable();
    return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

QStringList KeyboardChecks::AfterAction(const QString& shownBy, const QString& shownPage, const QString& action)
{
    ++checked_;
    QStringList failures;
    QWidget* const active = QApplication::activeWindow();
    QWidget* const focus = QApplication::focusWidget();
    const QList<QWidget*> windows = VisibleWindows();
    const QString holder = KeyboardHolderName(focus);
    const auto fail = [&](const QWidget* page, const QString& what) {
        const QWidget* named = page ? page : active;
        failures << QStringLiteral("%1, %2; the keyboard is at %3, the grid drawing an active cell: %4; after the action [%5]")
                        .arg(named ? PageName(named) : QStringLiteral("no window active"), what, holder, DrawnActiveNames(),
                             ActionText(action));
    };

    // the control holding the keyboard: on show and enabled in the active window
    // (the active window closed or hidden by the action, or none active before it: the window manager gives
    // the activation to the next window, which a platform without one leaves to the user's next click)
    const QList<QPointer<QWidget>> activeSince = std::exchange(activeSince_, {});
    const QStringList activations = std::exchange(activations_, {});
    if (!windows.isEmpty() && !active) {
        QStringList stillShown;
        bool gone = false;
        for (const QPointer<QWidget>& w : activeSince)
            if (!w || !w->isVisible() || w->isMinimized())
                gone = true;
            else if (!stillShown.contains(Describe(w)))
                stillShown << Describe(w);
        if (!gone && !stillShown.isEmpty())
            fail(nullptr, QStringLiteral("no window is active while %1 window(s) are on show, and the windows active "
                                         "during the action are still on show (%2; the activation went to %3)")
                              .arg(windows.size())
                              .arg(stillShown.join(QStringLiteral(", ")), activations.mid(activations.size() - 6).join(QStringLiteral(", then "))));
    } else if (!windows.isEmpty()) {
        if (!active->isMinimized()) {
            if (!focus) {
                if (HoldsFields(active))
                    fail(FormOf(active), "the active window shows fields and holds the keyboard at no control");
            } else if (focus->window() != active)
                fail(FormOf(focus), "the control holding the keyboard lies in " + Describe(focus->window()) +
                                        ", not in the active window " + Describe(active));
            else if (!focus->isVisible())
                fail(FormOf(focus), QStringLiteral("the control holding the keyboard is not on show"));
            else if (!focus->isEnabled())
                fail(FormOf(focus), QStringLiteral("the control holding the keyboard is disabled"));
        }
    }

    // what the screen shows of the active cells against what the grids say (a grid that says it draws
    // its active cell, which the screen shows unmarked, its editor open without the keys, is noted once
    // while it stays so)
    QStringList unmarked;
    for (QWidget* window : windows)
        for (grid::SpreadGrid* g : window->findChildren<grid::SpreadGrid*>()) {
            bool inView = false;
            const bool painted = g->window() == window && g->isVisible() && PaintedActive(g, &inView);
            if (!inView)
                continue;
            const bool said = g->DrawsActiveCell();
            ++screen.read;
            screen.marked += painted;
            screen.unclaimed += painted && !said;
            if (!painted && said) {
                ++screen.unmarked;
                const QPair<long, long> at = ShownActive(g);
                unmarked << "the screen shows the active cell of " + Coverage::GridKey(FormName(g), g) + " at " +
                              CellName(g, at.first, at.second) + " unmarked, while the grid says it draws it (the keyboard at " +
                              holder + ")";
            }
        }
    for (const QString& note : unmarked)
        if (!unmarked_.contains(note))
            notes_ << note;
    unmarked_ = unmarked;

    // a grid that draws its active cell holds the keyboard; no two cells drawn active
    const QList<grid::SpreadGrid*> drawing = GridsDrawingActive();
    for (grid::SpreadGrid* g : drawing)
        if (!KeysIn(g))
            fail(FormOf(g), Coverage::GridKey(FormName(g), g) + " draws its active cell as active and does not hold the keyboard");
    if (drawing.size() > 1)
        fail(FormOf(drawing.front()), QStringLiteral("%1 grids draw an active cell at once").arg(drawing.size()));

    // a data page shown holds the keyboard in one of its fields
    QMap<QString, PageState> now;
    for (forms::Form* form : LoadedDataPages()) {
        const QString name = Coverage::WindowName(form);
        PageState state;
        state.visible = form->isVisible();
        state.hole = PageHoleOf(*form);
        for (auto* list : form->findChildren<QComboBox*>(QStringLiteral("cmbSampleNum")))
            state.sample = list->currentText();
        now[name] = state;
        if (!state.visible)
            continue;
        const PageState was = pages_.value(name);
        QString how, kind;
        if (!shownBy.isEmpty() && (shownPage.isEmpty() ? !was.visible : shownPage == name)) {
            how = "shown " + shownBy;
            kind = shownPage.isEmpty() ? QStringLiteral("by the page order") : QStringLiteral("from the tree");
        } else if (!was.visible) {
            how = QStringLiteral("come on show");
            kind = how;
        } else if (was.hole != state.hole) {
            how = "loaded on another borehole (" + was.hole + " → " + state.hole + ")";
            kind = QStringLiteral("on another borehole");
        } else if (was.sample != state.sample) {
            how = "put on another sample ('" + was.sample + "' → '" + state.sample + "')";
            kind = QStringLiteral("on another sample");
        }
        // (a tab turned to keeps the keyboard where the user left it on the page, a button clicked there
        // too: the rules above hold it on show and enabled)
        // (a page shown by its page order; the first time on a borehole other than the one it showed last)
        if (shownBy.contains(QStringLiteral("page order")) && (shownPage.isEmpty() ? !was.visible : shownPage == name)) {
            orderShowings_ << qMakePair(name, state.hole);
            if (!state.hole.isEmpty() && lastHole_.contains(name) && lastHole_.value(name) != state.hole)
                newHoleShowings_ << name;
        }
        if (!state.hole.isEmpty())
            lastHole_[name] = state.hole;
        if (how.isEmpty())
            continue;
        // (the page shown is judged where it holds the keyboard: a page on show behind the active window, a
        // page the frame shows behind a box the monkey closed, is the user's to click)
        if (form != active)
            continue;
        ++showings_;
        ++showingsBy_[kind];
        // (a page that shows no field holds the keyboard itself)
        const bool inField = focus && DataPageHolding(focus) == form && TakesKeys(focus);
        const bool itself = focus == form && !HoldsFields(form);
        if (!inField && !itself)
            fail(form, "a page " + how + " holds the keyboard in none of its fields");
    }
    pages_ = now;
    return failures;
}

QString KeyboardChecks::Figures() const
{
    QStringList by;
    for (auto it = showingsBy_.begin(); it != showingsBy_.end(); ++it)
        by << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return QStringLiteral("the keyboard held to the screen after %1 actions; %2 showings of a page judged (%3); "
                          "%4 active cells in view read from the screen, %5 marked as the cell the keys go to (%6 "
                          "while the grid said it draws none), %7 unmarked while the grid said it draws one")
        .arg(checked_)
        .arg(showings_)
        .arg(by.join(QStringLiteral(", ")))
        .arg(screen.read)
        .arg(screen.marked)
        .arg(screen.unclaimed)
        .arg(screen.unmarked);
}

}  // namespace monkey
