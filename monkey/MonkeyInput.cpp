// The monkey's input as a user gives it: clicks, drags, the wheel, keys, typing and pasting, and the texts
// it types (into boxes, grid cells and count boxes).
#include "monkey/Monkey.h"
#include "monkey/UnsavedInput.h"
#include "monkey/UserReach.h"
#include "monkey/ValueChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

namespace monkey {
namespace {

// The key's text as a keyboard gives it.
QString KeyText(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Escape: return QString(QChar(0x1b));
    case Qt::Key_Backspace: return QString(QChar(0x08));
    case Qt::Key_Delete: return QString(QChar(0x7f));
    case Qt::Key_Space: return QStringLiteral(" ");
    default: return QString();
    }
}

}  // namespace

// What a user types into a grid cell: mostly numbers, also words, Korean, long text and nothing.
QString Monkey::GridText()
{
    switch (Pick(12)) {
    case 0: case 1: case 2: return QString::number(Pick(50)) + (Chance(50) ? "." + QString::number(Pick(100)) : QString());
    case 3: return QString::number(Pick(3000));
    case 4: return QStringLiteral("-") + QString::number(Pick(20));
    case 5: return QStringList{"abc", "X", "NaN", "1e308", "0x1F", "1,5", "1.2.3", "--"}[Pick(8)];
    case 6: return QStringList{"풍화토", "점토", "암갈색 실트", "모래 섞인 자갈", "ㄱ"}[Pick(5)];
    case 7: return QStringList{"CH", "ML", "SM", "SP", "GW", "Y", "N"}[Pick(7)];
    case 8: return Chance(50) ? QStringLiteral(" ") : QStringLiteral("0");
    case 9: return QString(30 + Pick(10), QChar(u'9'));
    default: return RandomText().left(60);
    }
}

// A count: small, now and then no number at all.
QString Monkey::CountText()
{
    if (PagesUnreached() || holesGone_)
        return QString::number(1 + Pick(5));
    if (Chance(10))
        return QStringList{"", "-1", "x", "1.5"}[Pick(4)];
    // a count lowered to none now and then: the boreholes or tests it counts go with their rows, and the
    // pages behind them have nothing until they are given back
    return QString::number(Chance(4) ? 0 : 1 + Pick(5));
}

Qt::KeyboardModifiers Monkey::SomeModifiers()
{
    const int what = Pick(100);
    if (what < 8)
        return Qt::ShiftModifier;
    if (what < 11)
        return Qt::AltModifier;
    if (what < 13)
        return Qt::ControlModifier;
    return Qt::NoModifier;
}

QString Monkey::RandomText()
{
    switch (Pick(10)) {
    case 0: return QString::number(Pick(1000));
    case 1: return QStringLiteral("-%1.%2").arg(Pick(100)).arg(Pick(100));
    case 2: return QStringList{"abc", "X", "e", "NaN", "inf", "1e308", "0x1F"}[Pick(7)];
    case 3: return QStringList{"+", "-", ".", ",", "'", "\"", "%", "*", "/", "--", "1.2.3", "(", "&", "#"}[Pick(14)];
    case 4: return QStringList{"암갈색", "풍화토", "시추공", "가나다라마바사", "ㄱㄴ", "한글 입력"}[Pick(6)];
    case 5: {
        QString longText;
        const QString piece = Chance(50) ? QStringLiteral("1234567890") : QStringLiteral("긴글자ABC");
        const int n = 100 + Pick(400);
        for (int i = 0; i < n; ++i)
            longText += piece;
        return longText;
    }
    case 6: return QStringLiteral("99999999999999999999");
    case 7: return QStringLiteral("2007-05-%1").arg(10 + Pick(25));
    case 8: return QStringLiteral(" ");
    default: return QString::number(Pick(100)) + "." + QString::number(Pick(10));
    }
}

void Monkey::Click(QWidget* w, QPoint at, Qt::MouseButton button, bool twice, Qt::KeyboardModifiers mods)
{
    QPointer<QWidget> guard(w);
    QPointer<QWindow> window = w->window()->windowHandle();
    if (!window)
        return;
    const QPoint p = w->mapTo(w->window(), at);
    InputSent();
    NoteInputTo(w);
    NoteClick(w);
    if (button == Qt::LeftButton)
        NoteSaveClick(w);
    QTest::mousePress(window, button, mods, p);
    if (!window)
        return;
    QTest::mouseRelease(window, button, mods, p);
    if (!twice || !guard || !guard->isVisible())
        return;
    // The second click of a double click, as Qt delivers it to the widget.
    const QPointF global = guard->mapToGlobal(QPointF(at));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), global, button, button, mods);
    QApplication::sendEvent(guard, &dbl);
    if (!guard)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton, mods);
    QApplication::sendEvent(guard, &release);
}

void Monkey::Drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button)
{
    QPointer<QWindow> window = w->window()->windowHandle();
    if (!window)
        return;
    const QPoint a = w->mapTo(w->window(), from), b = w->mapTo(w->window(), to);
    InputSent();
    NoteInputTo(w);
    QTest::mousePress(window, button, Qt::NoModifier, a);
    for (int step = 1; step <= 4 && window; ++step)
        QTest::mouseMove(window, a + (b - a) * step / 4);
    if (window)
        QTest::mouseRelease(window, button, Qt::NoModifier, b);
}

void Monkey::Wheel(QWidget* w, QPoint at, int delta)
{
    QWheelEvent wheel(QPointF(at), w->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    NoteInputTo(w);
    QApplication::sendEvent(w, &wheel);
}

void Monkey::Key(QWidget* root, Qt::Key key, Qt::KeyboardModifiers mods)
{
    QPointer<QWindow> window = root->window()->windowHandle();
    if (!window)
        return;
    QString text = mods & Qt::ControlModifier ? QString() : KeyText(key);
    if (text.isEmpty() && !(mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(mods & Qt::ShiftModifier ? key : key + 32);
    InputSent();
    // (a copy, a select-all, or Tab, which only moves the keyboard on: the control it goes to may show
    // what the page put there as the click before came, the layer page's 현장기술 box its row's text, and
    // that is none of the user's input)
    const bool copies = (mods == Qt::ControlModifier && (key == Qt::Key_C || key == Qt::Key_A || key == Qt::Key_Insert)) ||
                        key == Qt::Key_Tab || key == Qt::Key_Backtab;
    NoteInputTo(QApplication::focusWidget() ? QApplication::focusWidget() : root, !copies);
    // (a paste, or an Escape that gives back a typing: what the input changed before stays noted)
    if ((key == Qt::Key_V && mods == Qt::ControlModifier) || (key == Qt::Key_Escape && mods == Qt::NoModifier))
        NoteMarkWanted(QApplication::focusWidget() ? QApplication::focusWidget() : root,
                       key == Qt::Key_V ? QStringLiteral("a paste") : QStringLiteral("an Escape"));
    // (Space presses the button that has the focus, as a click does)
    if (key == Qt::Key_Space && qobject_cast<QAbstractButton*>(QApplication::focusWidget()))
        NoteClick(QApplication::focusWidget());
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, text);
    if (window)
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, text);
}

void Monkey::Type(QWidget* root, const QString& text)
{
    Log("type '" + Shorten(text) + QStringLiteral("' (%1 characters) into ").arg(text.size()) +
        Describe(QApplication::focusWidget()));
    QPointer<QWindow> window = root->window()->windowHandle();
    if (!window)
        return;
    // Long texts arrive at once, as from an input method; short ones key by key.
    if (text.size() > 40) {
        InputSent();
        NoteInputTo(QApplication::focusWidget() ? QApplication::focusWidget() : root);
        qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        return;
    }
    QWidget* const modal = QApplication::activeModalWidget();
    const std::uint64_t started = count_;
    for (const QChar c : text) {
        if (!window || count_ != started || QApplication::activeModalWidget() != modal ||
            QApplication::activePopupWidget())
            return;   // a box opened on the way: the next actions answer it
        const int key = c.unicode() < 128 && c.isLetterOrNumber() ? c.toUpper().unicode() : Qt::Key_unknown;
        InputSent();
        NoteInputTo(QApplication::focusWidget() ? QApplication::focusWidget() : root);
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        if (window)
            qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    }
}

void Monkey::Paste(QWidget* root, const QString& text)
{
    QString shown = text;
    for (QChar& c : shown)
        if (c.unicode() < 32 || c.unicode() == 127)
            c = QChar(0x2400 + (c.unicode() == 127 ? 0x21 : c.unicode()));
    Log("paste '" + shown + "' into " + Describe(QApplication::focusWidget()));
    QGuiApplication::clipboard()->setText(text);
    Key(root, Qt::Key_V, Qt::ControlModifier);
}

// A block of cells as a spreadsheet copies it: rows of tab-separated values.
QString Monkey::GridBlock()
{
    const int rows = 1 + Pick(3), columns = 1 + Pick(3);
    const QString lineEnd = Chance(50) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells << GridText();
        lines << cells.join('\t');
    }
    return lines.join(lineEnd) + (Chance(30) ? lineEnd : QString());
}

}  // namespace monkey
