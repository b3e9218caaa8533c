/*
 * Plays the user in tests: a test queues answers, and each dialog call takes the front one if it
 * is of the same kind. The dialog methods all go through Next(), which records the call, matches
 * it against the queue and hands back the answer or null. Each method then turns that into its own
 * return type, with null treated as a refusal. The Guard puts the script in place as the program's
 * interaction service and, at its end, fails the test if answers remain.
 */
#include "tests/support/ScriptedInteraction.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const char* nameOf(ScriptedInteraction::Kind k)
{
    switch (k) {
    case ScriptedInteraction::Kind::MsgBox: return "message box";
    case ScriptedInteraction::Kind::InputBox: return "input box";
    case ScriptedInteraction::Kind::Open: return "open dialog";
    case ScriptedInteraction::Kind::Save: return "save dialog";
    case ScriptedInteraction::Kind::Color: return "colour dialog";
    case ScriptedInteraction::Kind::Font: return "font dialog";
    }
    return "dialog";
}

}  // namespace

ScriptedInteraction::Guard::Guard()
{
    // self_ is only a borrowed pointer: ownership goes to forms::SetInteraction, so it must be
    // taken before the move.
    auto fresh = std::make_unique<ScriptedInteraction>();
    self_ = fresh.get();
    previous_ = forms::SetInteraction(std::move(fresh));
}

ScriptedInteraction::Guard::~Guard()
{
    // Checked first, because putting the previous service back gives up the scripted one that
    // self_ points to.
    EXPECT_TRUE(self_->AllAnswered()) << "answers left unused by the test";
    forms::SetInteraction(std::move(previous_));
}

ScriptedInteraction& ScriptedInteraction::AnswerMsgBox(int button)
{
    // The values follow the field order of Answer, so reordering its fields means changing every
    // Answer method here.
    answers_.push_back({Kind::MsgBox, button, {}, false, {}, {}, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::AnswerInput(const QString& text, bool cancelled)
{
    answers_.push_back({Kind::InputBox, forms::vbOK, text, cancelled, {}, {}, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::AnswerOpen(const QString& path)
{
    answers_.push_back({Kind::Open, forms::vbOK, path, path.isEmpty(), {}, {}, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::AnswerSave(const QString& path)
{
    answers_.push_back({Kind::Save, forms::vbOK, path, path.isEmpty(), {}, {}, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::AnswerColor(const QColor& color)
{
    answers_.push_back({Kind::Color, forms::vbOK, {}, !color.isValid(), color, {}, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::AnswerFont(const QFont& font, bool cancelled)
{
    answers_.push_back({Kind::Font, forms::vbOK, {}, cancelled, {}, font, {}});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::Then(std::function<void(const Entry&)> check)
{
    // The check belongs to the answer queued last, so Then() comes right after its Answer call; a
    // second Then() replaces the first check.
    if (!answers_.empty())
        answers_.back().check = std::move(check);
    return *this;
}

std::vector<QString> ScriptedInteraction::Messages() const
{
    std::vector<QString> out;
    for (const auto& e : transcript_)
        if (e.kind == Kind::MsgBox)
            out.push_back(e.text);
    return out;
}

// The returned pointer refers to current_, which the next matched dialog overwrites, so callers
// read it at once.
const ScriptedInteraction::Answer* ScriptedInteraction::Next(const Entry& entry)
{
    transcript_.push_back(entry);
    // A mismatch leaves the queue as it is. With an open dialog's answer in front, a message box
    // fails the test and gets null, and that answer still waits for the next open dialog.
    if (answers_.empty() || answers_.front().kind != entry.kind) {
        ADD_FAILURE() << "unexpected " << nameOf(entry.kind) << ": \"" << entry.text.toStdString()
                      << "\" titled \"" << entry.title.toStdString() << "\"";
        return nullptr;
    }
    // Moved out before the pop, which would otherwise destroy the answer that is about to be
    // returned.
    current_ = std::move(answers_.front());
    answers_.pop_front();
    if (current_.check)
        current_.check(entry);
    return &current_;
}

int ScriptedInteraction::MsgBox(const QString& prompt, int style, const QString& title)
{
    const Answer* a = Next({Kind::MsgBox, prompt, title.isEmpty() ? forms::AppTitle() : title, style});
    if (a)
        return a->button;
    // Without an answer the choice depends on the buttons: a Yes/No box gives No and an OK box
    // gives OK, as neither has a Cancel button.
    switch (forms::ButtonsOf(style)) {
    case forms::vbYesNo: return forms::vbNo;
    case forms::vbOKOnly: return forms::vbOK;
    default: return forms::vbCancel;
    }
}

QString ScriptedInteraction::InputBox(const QString& prompt, const QString& title, const QString&)
{
    const Answer* a = Next({Kind::InputBox, prompt, title.isEmpty() ? forms::AppTitle() : title, 0});
    // Cancelling gives a null QString, while an answer of empty text stays non-null. The default
    // text is not used, so a test that wants it must queue it.
    return (a && !a->cancelled) ? a->text : QString();
}

forms::FileDialogResult ScriptedInteraction::FileAnswer(Kind kind, const forms::FileDialogRequest& request)
{
    // Recorded before the answer is looked up, so a refused or unexpected dialog still appears in
    // FileRequests().
    fileRequests_.push_back(request);
    const Answer* a = Next({kind, request.title, request.title, 0});
    forms::FileDialogResult r;
    if (!a || a->cancelled)
        return r;
    r.cancelled = false;
    r.fileName = a->text;
    // For a chosen "/tmp/a/b.txt" the title is "b.txt"; the file need not exist.
    r.fileTitle = QFileInfo(a->text).fileName();
    return r;
}

forms::FileDialogResult ScriptedInteraction::ShowOpen(const forms::FileDialogRequest& request)
{
    return FileAnswer(Kind::Open, request);
}

forms::FileDialogResult ScriptedInteraction::ShowSave(const forms::FileDialogRequest& request)
{
    return FileAnswer(Kind::Save, request);
}

std::optional<QColor> ScriptedInteraction::ShowColor(const QColor&)
{
    const Answer* a = Next({Kind::Color, {}, {}, 0});
    if (!a || a->cancelled)
        return std::nullopt;
    return a->color;
}

std::optional<QFont> ScriptedInteraction::ShowFont(const QFont&)
{
    const Answer* a = Next({Kind::Font, {}, {}, 0});
    if (!a || a->cancelled)
        return std::nullopt;
    return a->font;
}
