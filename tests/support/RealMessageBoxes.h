#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace forms {
class Interaction;
}

// Shows the program's real message boxes (the Qt service, each in its own nested event loop) and answers
// each one from a timer as a user would: a key press (Enter, Escape) or a click on one of its buttons.
// Nothing is answered at once, so whatever the open box lets run (focus changes, paint, deferred
// deletions) runs as on a desktop. Install it for the life of a test; the previous service comes back at
// its end.
class RealMessageBoxes {
public:
    enum class Answer { Enter, Escape, ClickDefault, ClickYes, ClickNo, ClickOk, ClickCancel };

    explicit RealMessageBoxes(Answer answer = Answer::Enter, int delayMs = 30);
    ~RealMessageBoxes();
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

    // How the boxes still to come are answered.
    void SetAnswer(Answer answer) { answer_ = answer; }
    // The boxes still to come answered in turn, one answer each: the first box with answers[0], the next
    // with answers[1], and so on; the last answer stays for any box after.
    void SetAnswers(std::vector<Answer> answers) { turns_ = std::move(answers); }
    // The window under a box is activated again as the box closes, before the code that asked goes on.
    // A desktop's window manager does it later, by an event: the code that goes on after the answer runs
    // with no window active and the focus nowhere. Boxes answered after this call come back that way.
    void GiveActivationBackLater() { activationLater_ = true; }
    // The texts of the boxes answered so far, in order.
    const QStringList& Texts() const { return texts_; }
    void Clear() { texts_.clear(); }

    // The real file dialogs too (the program's open and save dialogs) are answered, each with this path
    // typed into its file name field and Enter; an empty path cancels them with Escape. A dialog still
    // there after the box that refused the name is then cancelled with Escape. Without this a file
    // dialog is left alone.
    void AnswerFileDialogs(const QString& path);
    // The filters each file dialog answered so far showed (its filter list as the user sees it).
    const std::vector<QStringList>& FileDialogFilters() const { return fileFilters_; }

private:
    void Poll();
    Answer answer_;
    std::vector<Answer> turns_;
    int delayMs_;
    QTimer timer_;
    QStringList texts_;
    std::optional<QString> filePath_;
    std::vector<QStringList> fileFilters_;
    bool activationLater_ = false;
    QPointer<QObject> seen_;   // the box being answered (answered once)
    QPointer<QObject> typedInto_;   // the file dialog a path was typed into
    std::unique_ptr<forms::Interaction> previous_;
};
