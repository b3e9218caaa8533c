#pragma once

#include "platform/forms/Interaction.h"

#include <QString>
#include <deque>
#include <functional>
#include <vector>

// Answers every dialog from a queue and keeps a transcript. A dialog with no answer queued fails the
// running test and is answered with its cancel-like choice, so nothing modal ever blocks a test.
// Install it for the life of a test with ScriptedInteraction::Install().
class ScriptedInteraction : public forms::Interaction {
public:
    enum class Kind { MsgBox, InputBox, Open, Save, Color, Font };

    struct Entry {
        Kind kind;
        QString text;   // prompt, or a file dialog's title
        QString title;  // caption as shown (the program title when the caller gave none)
        int style = 0;  // message box buttons + icon
        int buttons() const { return forms::ButtonsOf(style); }
        int icon() const { return forms::IconOf(style); }
    };

    struct Answer {
        Kind kind;
        int button = forms::vbOK;
        QString text;                 // input box text, or the chosen file path
        bool cancelled = false;
        QColor color;
        QFont font;
        // Runs with the dialog's entry before the answer is given (e.g. to check the screen).
        std::function<void(const Entry&)> check;
    };

    // Installs a fresh scripted service; the previous one comes back when the guard ends.
    class Guard {
    public:
        Guard();
        ~Guard();
        ScriptedInteraction& operator*() const { return *self_; }
        ScriptedInteraction* operator->() const { return self_; }

    private:
        ScriptedInteraction* self_;
        std::unique_ptr<forms::Interaction> previous_;
    };
    static Guard Install() { return Guard(); }

    // Queue answers in the order the dialogs will come.
    ScriptedInteraction& AnswerMsgBox(int button = forms::vbOK);
    ScriptedInteraction& AnswerInput(const QString& text, bool cancelled = false);
    ScriptedInteraction& AnswerOpen(const QString& path);   // empty path = cancelled
    ScriptedInteraction& AnswerSave(const QString& path);   // empty path = cancelled
    ScriptedInteraction& AnswerColor(const QColor& color);  // invalid colour = cancelled
    ScriptedInteraction& AnswerFont(const QFont& font, bool cancelled = false);
    ScriptedInteraction& Then(std::function<void(const Entry&)> check);

    const std::vector<Entry>& Transcript() const { return transcript_; }
    // The message box texts in order (a convenience for tables of cases).
    std::vector<QString> Messages() const;
    void Clear() { transcript_.clear(); answers_.clear(); }
    bool AllAnswered() const { return answers_.empty(); }
    const std::vector<forms::FileDialogRequest>& FileRequests() const { return fileRequests_; }

    int MsgBox(const QString& prompt, int style, const QString& title) override;
    QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    forms::FileDialogResult ShowOpen(const forms::FileDialogRequest& request) override;
    forms::FileDialogResult ShowSave(const forms::FileDialogRequest& request) override;
    std::optional<QColor> ShowColor(const QColor& initial) override;
    std::optional<QFont> ShowFont(const QFont& initial) override;

private:
    const Answer* Next(const Entry& entry);
    forms::FileDialogResult FileAnswer(Kind kind, const forms::FileDialogRequest& request);
    std::deque<Answer> answers_;
    Answer current_;
    std::vector<Entry> transcript_;
    std::vector<forms::FileDialogRequest> fileRequests_;
};
