#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <random>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace monkey {

// A seeded stream of user input into the program's windows. A timer on the GUI thread starts every
// action from a queued call of its own, so that an action which opens a modal box (and waits in the
// box's loop) leaves the timer running: the next actions then act on the box. While a popup or a
// modal window is open the actions go to it; otherwise to one of the visible windows. The same seed
// gives the same stream of choices.
class Monkey : public QObject {
public:
    Monkey(std::uint64_t seed, QString projectFolder);

    // Starts acting every `intervalMs`; `afterAction` runs after each outermost action.
    void Start(int intervalMs, std::function<void()> afterAction);
    // No new input; the boxes and menus still open are closed by Escape or Cancel, one a tick.
    void WindDown();

    // How many actions were sent.
    std::uint64_t Actions() const { return count_; }
    // True while an action is on the stack (a box it opened still waits).
    bool Acting() const { return depth_ > 0; }
    // True when no popup and no modal window is open and no action is running.
    bool Quiet() const;

private:
    void Tick();
    void Act();
    void ActOnPopup(QWidget* popup);
    void ActOnMessageBox(QMessageBox* box);
    void ActOnFileDialog(QFileDialog* dialog);
    void ActOnWindow(QWidget* root);
    void ActOnWidget(QWidget* root, QWidget* target);
    QWidget* PickControl(const QList<QWidget*>& controls);
    void CloseOne();

    void Click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton, bool twice = false);
    void Drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button);
    void Wheel(QWidget* w, QPoint at, int delta);
    void Key(QWidget* root, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Type(QWidget* root, const QString& text);
    void Paste(QWidget* root, const QString& text);
    QString RandomText();
    QString FolderForFiles() const;

    int Pick(int n);   // 0 .. n-1
    bool Chance(int percent);
    void Log(const QString& text);

    std::mt19937_64 random_;
    QString projectFolder_;
    QTimer timer_;
    std::function<void()> afterAction_;
    std::uint64_t count_ = 0;
    int depth_ = 0;
    bool windingDown_ = false;
    bool queued_ = false;
    QHash<QString, int> turns_;   // answers given to a message box of that text and buttons
};

// "QPushButton frmHole.cmdNext '다음'": how an action names its widget.
QString Describe(const QWidget* w);

}  // namespace monkey
