#include "app/fieldtests/GridUseWatch.h"

#include "platform/grid/SpreadGrid.h"

#include <QFocusEvent>

#include <utility>

GridUseWatch::GridUseWatch(grid::SpreadGrid& grid, std::function<void()> used)
    : grid_(grid), used_(std::move(used))
{
    grid.installEventFilter(this);
    grid.viewport()->installEventFilter(this);
}

bool GridUseWatch::eventFilter(QObject* watched, QEvent* event)
{
    bool use = false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: use = watched == grid_.viewport(); break;
    case QEvent::FocusIn: {
        // The keyboard brought by the user's keys; a focus given by the program (a page's own move, the
        // window coming back after a box) is no work of the user's.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        use = watched == &grid_ &&
              (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason);
        break;
    }
    default: break;
    }
    if (use && used_)
        used_();
    return false;
}
