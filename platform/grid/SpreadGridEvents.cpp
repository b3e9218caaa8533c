// The grid's events: handlers raised so that no exception reaches Qt, the observers of the user's edits,
// Change, and the user events the grid handles, once they are over a refused cell is returned to.
#include "platform/grid/SpreadGrid.h"
#include "platform/vb/VbDispatch.h"
#include "platform/grid/GridEventObserver.h"
#include "platform/vb/VbRuntime.h"

#include <QString>
#include <exception>
#include <utility>

namespace grid {

namespace {

SpreadGrid::HandlerErrorReporter& reporter()
{
    static SpreadGrid::HandlerErrorReporter r = SpreadGrid::LogHandlerError;
    return r;
}

EventObserver& observer()
{
    static EventObserver o;
    return o;
}

UserEditObserver& userEditObserver()
{
    static UserEditObserver o;
    return o;
}

EditTakenBackObserver& editTakenBackObserver()
{
    static EditTakenBackObserver o;
    return o;
}

ListTextRefusedObserver& listTextRefusedObserver()
{
    static ListTextRefusedObserver o;
    return o;
}

}  // namespace

void SetEventObserver(EventObserver o) { observer() = std::move(o); }
void SetUserEditObserver(UserEditObserver o) { userEditObserver() = std::move(o); }
void SetEditTakenBackObserver(EditTakenBackObserver o) { editTakenBackObserver() = std::move(o); }
void SetListTextRefusedObserver(ListTextRefusedObserver o) { listTextRefusedObserver() = std::move(o); }

namespace {

ReadOnlyKeyObserver& readOnlyKeyObserver()
{
    static ReadOnlyKeyObserver o;
    return o;
}

}  // namespace

void SetReadOnlyKeyObserver(ReadOnlyKeyObserver o) { readOnlyKeyObserver() = std::move(o); }

// An edit the user made in the grid's cells, told to the observer.
void SpreadGrid::NoteUserEdit()
{
    if (const UserEditObserver& o = userEditObserver())
        o(*this);
}

// The user's typing into a cell taken back whole, told to the observer.
void SpreadGrid::NoteEditTakenBack(long col, long row)
{
    if (const EditTakenBackObserver& o = editTakenBackObserver())
        o(*this, col, row);
}

// The default report of an exception that left a handler, and the last resort when a report fails.
void SpreadGrid::LogHandlerError(const SpreadGrid& grid, const QString& event, const QString& description)
{
    qWarning("grid %s: %s handler failed: %s", qPrintable(grid.objectName()), qPrintable(event),
             qPrintable(description));
}

// --- raising events ----------------------------------------------------------------------------------

void SpreadGrid::SetHandlerErrorReporter(HandlerErrorReporter r)
{
    if (r)
        reporter() = std::move(r);
}

void SpreadGrid::Raise(const char* event, const std::function<void()>& call) const
{
    // A cell event that arrives while a handler waits in a box is held off, as every window event; a
    // grid on its way out (its page may be half gone) raises none.
    if (vb::HeldByWait() || going_)
        return;
    const vb::DispatchLevel dispatch;
    QString description;
    try {
        if (const EventObserver& o = observer())
            o(*this, event);
        call();
        return;
    } catch (...) {
        description = vb::ErrorDescription(std::current_exception());
    }
    try {
        reporter()(*this, QString::fromLatin1(event), description);
    } catch (...) {
        // The installed reporter failed as well: the handler's error still reaches the log.
        LogHandlerError(*this, QString::fromLatin1(event), description);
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

void SpreadGrid::RaiseChange(int pr, int pc, const QString& before)
{
    const QPersistentModelIndex outerIndex = std::exchange(changeIndex_, QPersistentModelIndex(model()->index(pr, pc)));
    const QString outerOriginal = std::exchange(changeOriginal_, before);
    ++changeDepth_;
    RaiseAt("Change", Change, pr, pc);
    --changeDepth_;
    changeIndex_ = outerIndex;
    changeOriginal_ = outerOriginal;
}

// The program told of a typing it did not take, the cell named: the observer's box holds off other events
// as a handler's does; without an observer the log hears of it.
template <class Observer>
void SpreadGrid::TellNotTaken(const char* what, const Observer& observer, int pr, int pc, const QString& typed,
                              const char* logLine)
{
    if (going_)
        return;
    const long c = LogicalCol(pc), r = LogicalRow(pr);
    const QString name = ListName(pr, pc);
    const vb::DispatchLevel dispatch;
    try {
        if (observer)
            observer(*this, c, r, name, typed);
        else
            qWarning(logLine, qPrintable(objectName()), qPrintable(typed), qPrintable(name));
    } catch (...) {
        LogHandlerError(*this, QString::fromLatin1(what), vb::ErrorDescription(std::current_exception()));
    }
}

// Text typed into a list cell that begins no entry is refused whole: the cell, and every cell the
// typing's handlers wrote, gave back its value of before the typing, as by Escape; the program is told,
// naming the list, so that the user hears why nothing was taken.
void SpreadGrid::TellRefusedListText(int pr, int pc, const QString& typed)
{
    TellNotTaken("ListTextRefused", listTextRefusedObserver(), pr, pc, typed,
                 "grid %s: \"%s\" begins no entry of the list %s");
}

void SpreadGrid::TellReadOnlyKey(int pr, int pc, const QString& typed)
{
    TellNotTaken("ReadOnlyKey", readOnlyKeyObserver(), pr, pc, typed,
                 "grid %s: \"%s\" typed on the cell %s, which takes no typing");
}

// --- the user's keys and clicks, and a cell refused ---------------------------------------------------

// Counts the user events the grid is handling (a key, a click, an editor that closes) with the work they
// start beneath them: a Change raised as a typing ends runs inside the key or click that ended it.
SpreadGrid::UserEventScope::UserEventScope(SpreadGrid& grid) : grid_(grid) { ++grid_.userEventDepth_; }

SpreadGrid::UserEventScope::~UserEventScope()
{
    if (--grid_.userEventDepth_ > 0)
        return;
    try {
        grid_.SettleRefusedCell();
    } catch (...) {
        LogHandlerError(grid_, QStringLiteral("RefusedCell"), vb::ErrorDescription(std::current_exception()));
    }
}

void SpreadGrid::ReturnToRefusedCell(long col, long row)
{
    const int pr = PhysicalRow(row), pc = PhysicalCol(col);
    if (going_ || pr < 0 || pc < 0 || IsHeaderCell(pr, pc))
        return;
    refusedIndex_ = QPersistentModelIndex(model()->index(pr, pc));
    if (userEventDepth_ == 0)
        SettleRefusedCell();
}

// The key or click that ended the refused typing has been handled: it moved the active cell on (an arrow,
// Tab with the next cell opened, a click on another cell) or the keyboard away (a click on another
// control); the refused cell takes both back.
void SpreadGrid::SettleRefusedCell()
{
    const QPersistentModelIndex index = std::exchange(refusedIndex_, QPersistentModelIndex());
    if (going_ || !index.isValid())
        return;
    // The cell a press moved to was not made active: its release is no click on it.
    if (pressIndex_.isValid() && pressIndex_ != index)
        pressIndex_ = QPersistentModelIndex();
    if (currentIndex() != index || editIndex_.isValid())
        SetActiveCell(LogicalCol(index.column()), LogicalRow(index.row()));
    TakeKeyboard();
}

}  // namespace grid
