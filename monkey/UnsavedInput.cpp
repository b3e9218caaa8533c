#include "monkey/UnsavedInput.h"

#include "app/foundation/DataPages.h"
#include "app/metadata/Mainmeta.h"
#include "monkey/ActionLog.h"
#include "monkey/MetadataChecks.h"
#include "monkey/SaveRules.h"
#include "monkey/ShownValues.h"
#include "monkey/UserReach.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TypedInput.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

namespace monkey {
namespace {

// What the action now running did so far: the windows its input reached (with what they showed before
// the first input reached them), and the questions it showed.
struct ActionInput {
    QSet<QString> reached;
    QSet<QString> saveClicked;   // the windows whose own 저장, 다음, 이전 or 마침 the action clicked
    std::vector<UnsavedQuestion> questions;
    UnsavedInputChecks* checks = nullptr;   // while an action runs
    const UnsavedInputChecks* record = nullptr;
    std::function<void(const QString&)> firstInput;
};

ActionInput& Current()
{
    static ActionInput input;
    return input;
}

QString AnswerName(int answer)
{
    return answer == forms::vbYes ? QStringLiteral("저장") : answer == forms::vbNo ? QStringLiteral("저장 안 함")
                                                                                    : QStringLiteral("취소");
}

// The windows a question names by their captions ("[기본현장시험정보], [지형지질정보] 창에 …"), and the
// metadata editor's document by its own ("[메타데이터 입력] 창에 …").
QStringList NamedWindows(const QString& text)
{
    const QString head = text.section(QStringLiteral(" 창에"), 0, 0);
    QStringList windows;
    for (const QString& name : DataPageNames())
        if (forms::Form* form = LoadedDataPage(name); form && !form->Caption().isEmpty() &&
                                                     head.contains("[" + form->Caption() + "]"))
            windows << name;
    if (head.contains(QStringLiteral("[메타데이터 입력]")))
        windows << kMetadataDocument;
    return windows;
}

QString Short(QString text)
{
    text.replace('\n', "\\n").replace('\r', "\\r");
    return text.size() > 40 ? text.left(40) + "…(" + QString::number(text.size()) + ")" : text;
}

}  // namespace

QString InputWindowOf(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        // (a box or a file dialog a page opens takes no typing of the page)
        if (qobject_cast<const QMessageBox*>(p) || qobject_cast<const QFileDialog*>(p))
            return {};
        // (the form the borehole page shows its position in is no value of the page: nothing stores it)
        if (p->objectName() == QLatin1String("optCoord"))
            return {};
        if (QByteArray(p->metaObject()->className()).contains("Vantor"))
            return QStringLiteral("frmHole");
        if (dynamic_cast<const Mainmeta*>(p))
            return kMetadataDocument;
        if (DataPageNames().contains(p->objectName()) && LoadedDataPage(p->objectName()) &&
            dynamic_cast<const QWidget*>(LoadedDataPage(p->objectName())) == p)
            return p->objectName();
    }
    return {};
}

void NoteInputTo(const QWidget* w)
{
    ActionInput& input = Current();
    if (!input.checks)
        return;
    const QString window = InputWindowOf(w);
    if (!window.isEmpty() && SavesPage(w))
        input.saveClicked.insert(window);
    if (window.isEmpty() || input.reached.contains(window))
        return;
    input.reached.insert(window);
    if (input.firstInput)
        input.firstInput(window);
}

bool HoldsTypedInput(const QString& window) { return Current().record && Current().record->Holds(window); }

const std::vector<UnsavedQuestion>& QuestionsOfAction() { return Current().questions; }

bool IsUnsavedInputQuestion(const QString& text) { return text.contains(QStringLiteral("저장하지 않은 입력이 있습니다")); }

int WatchedInteraction::MsgBox(const QString& prompt, int style, const QString& title)
{
    if (boxShown)
        boxShown();
    // A page's 이전 whose check failed asks whether to go on without saving ("데이터 입력이 완료되지
    // 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다. 저장하지않고 진행하겠습니까?"): 예 lets the input of
    // the page on show go, as 저장 안 함 does.
    if (prompt.contains(QStringLiteral("데이터가 삭제됩니다")) && prompt.contains(QStringLiteral("저장하지않고 진행"))) {
        UnsavedQuestion question{prompt, {}, 0};
        for (const QString& name : DataPageNames())
            if (forms::Form* form = LoadedDataPage(name); form && form->Visible())
                question.windows << name;
        question.answer = QtInteraction::MsgBox(prompt, style, title) == forms::vbYes ? forms::vbNo : forms::vbCancel;
        LogAction(("question whether to go on without saving " + question.windows.join(QStringLiteral(", ")) +
                   (question.answer == forms::vbNo ? ": yes" : ": no"))
                      .toStdString());
        Current().questions.push_back(question);
        return question.answer == forms::vbNo ? forms::vbYes : forms::vbNo;
    }
    if (!IsUnsavedInputQuestion(prompt))
        return QtInteraction::MsgBox(prompt, style, title);
    UnsavedQuestion question{prompt, NamedWindows(prompt), 0};
    if (asking)
        asking(question);
    question.answer = QtInteraction::MsgBox(prompt, style, title);
    LogAction(("question about unsaved input, naming " +
               (question.windows.isEmpty() ? QStringLiteral("no window") : question.windows.join(QStringLiteral(", "))) +
               ", answered " + AnswerName(question.answer))
                  .toStdString());
    Current().questions.push_back(question);
    if (answered)
        answered(question);
    return question.answer;
}

QStringList UnsavedInputChecks::Windows()
{
    QStringList windows = DataPageNames();
    windows << kMetadataDocument;
    return windows;
}

UnsavedInputChecks::Shown UnsavedInputChecks::Look(const QString& window, bool takeDown)
{
    Shown shown;
    if (window == kMetadataDocument) {
        Mainmeta* editor = forms::IfLoaded<Mainmeta>();
        if (!editor)
            return shown;
        shown.loaded = true;
        shown.visible = editor->isVisible();
        shown.typedMark = forms::InputTyped(*editor);
        if (takeDown)
            shown.values = MetadataEditorValues();
        return shown;
    }
    forms::Form* form = LoadedDataPage(window);
    auto* widget = dynamic_cast<QWidget*>(form);
    if (!widget)
        return shown;
    shown.loaded = true;
    shown.visible = form->Visible();
    shown.typedMark = forms::InputTyped(*form);
    shown.hole = PageHoleOf(*form);
    if (takeDown)
        shown.values = TakeDown(widget).values;
    return shown;
}

void UnsavedInputChecks::BeforeAction()
{
    ActionInput& input = Current();
    input.checks = this;
    input.record = this;
    input.reached.clear();
    input.saveClicked.clear();
    input.questions.clear();
    // a window the action's input reaches is taken down before that input, as it showed
    input.firstInput = [this](const QString& window) {
        if (!before_.contains(window) || before_[window].values.isEmpty())
            before_[window] = Look(window, true);
    };
    firstLine_ = ActionsLogged();
    before_.clear();
    for (auto it = typed_.begin(); it != typed_.end(); ++it)
        before_[it.key()] = Look(it.key(), true);
}

QStringList UnsavedInputChecks::AfterAction(const QSet<QString>& saved)
{
    ActionInput& input = Current();
    QSet<QString> discarded, savedByQuestion;
    for (const UnsavedQuestion& q : input.questions) {
        ++questions_;
        if (q.answer == forms::vbYes) {
            ++saveAnswers_;
            for (const QString& w : q.windows)
                savedByQuestion.insert(w);
        } else if (q.answer == forms::vbNo) {
            ++discardAnswers_;
            for (const QString& w : q.windows)
                discarded.insert(w);
        } else
            ++cancelAnswers_;
    }
    // the action as the log has it, its checks left out
    QStringList lines;
    for (std::uint64_t i = firstLine_; i < ActionsLogged() && lines.size() < 5; ++i) {
        const QString line = QString::fromStdString(LoggedAction(i));
        if (!line.section(' ', 1).startsWith(QLatin1String("check:")) && !line.isEmpty())
            lines << line;
    }
    QStringList failures;
    const QStringList windows = typed_.keys();
    for (const QString& window : windows) {
        const QMap<QString, QString> typed = typed_.value(window);
        const Shown now = Look(window, true);
        QStringList lost;
        // (a control the window no longer shows, a frame of another coordinate system hidden, say, tells
        // nothing: a window loaded anew shows other values where it shows the same controls)
        for (auto it = typed.begin(); it != typed.end(); ++it) {
            if (now.loaded && !now.values.contains(it.key()))
                continue;
            const QString value = now.loaded ? now.values.value(it.key()) : QStringLiteral("(unloaded)");
            if (value != it.value())
                lost << QStringLiteral("%1 '%2' now '%3'").arg(it.key(), Short(it.value()), Short(value));
        }
        const Shown& was = before_[window];
        QString how;
        if (!now.loaded)
            how = QStringLiteral("unloaded");
        else if (!now.visible && !lost.isEmpty() && !input.reached.contains(window))
            how = QStringLiteral("hidden with its values changed");
        else if (now.visible && !lost.isEmpty() && !input.reached.contains(window) && was.typedMark && !now.typedMark)
            how = QStringLiteral("loaded anew");
        const auto settle = [&] {
            typed_.remove(window);
            holes_.remove(window);
        };
        // (the window's own save button clicked and its note of typed input cleared: its save ran, though
        // it wrote nothing the value checks could compare, all its rows left out, say)
        const bool ownSave = input.saveClicked.contains(window) && was.typedMark && !(now.loaded && now.typedMark);
        if (saved.contains(window) || savedByQuestion.contains(window) || ownSave) {
            if (!how.isEmpty())
                ++settledBySave_;
            settle();
            continue;
        }
        if (discarded.contains(window)) {
            if (!how.isEmpty())
                ++settledByQuestion_;
            settle();
            continue;
        }
        if (!how.isEmpty()) {
            if (lost.size() > 6)
                lost = lost.mid(0, 6) << QStringLiteral("(and %1 more)").arg(lost.size() - 6);
            failures << QStringLiteral("%1 of borehole %2 held input typed since it was last loaded or saved, and the "
                                       "action [%3] left it %4 with no save and no question answered 저장 안 함 (%5 "
                                       "question(s) shown): %6")
                            .arg(window, holes_.value(window).isEmpty() ? QStringLiteral("-") : holes_.value(window),
                                 lines.join(QStringLiteral(" / ")), how)
                            .arg(input.questions.size())
                            .arg(lost.join(QStringLiteral("; ")));
            settle();
            continue;
        }
        // a save by a command the value checks do not know: the program's note of typed input cleared
        // while the values typed stayed as they were
        if (was.loaded && was.typedMark && now.loaded && !now.typedMark && lost.isEmpty()) {
            ++savedUnseen_;
            LogAction(("check: " + window + " was saved by a command the value checks do not compare").toStdString());
            settle();
        } else if (now.loaded && !now.typedMark && (input.reached.contains(window) || !was.typedMark)) {
            // the window's own input had it loaded anew (a count that reloads its page), or it was loaded
            // or saved before in a way that left the values as typed: it starts afresh
            LogAction(("check: " + window + " holds no input typed any more by the program's note").toStdString());
            settle();
        }
    }
    // what the action's input changed in the windows it reached is typed input (a window it saved or
    // let go starts afresh, as does one the program loaded or saved after the input: its note of typed
    // input is clear)
    for (const QString& window : input.reached) {
        if (saved.contains(window) || savedByQuestion.contains(window) || discarded.contains(window))
            continue;
        const Shown now = Look(window, true);
        if (!now.loaded || !now.typedMark || !before_.contains(window))
            continue;
        const QMap<QString, QString>& then = before_[window].values;
        QMap<QString, QString>& record = typed_[window];
        // (a cell or box the input brought, a column a count added, is typed when it holds something; a
        // picture-name box shows its slot's picture, not what is typed into it)
        for (auto it = now.values.begin(); it != now.values.end(); ++it)
            if ((then.contains(it.key()) ? then.value(it.key()) != it.value() : !it.value().isEmpty()) &&
                !ShowsPicture(window, it.key()))
                record[it.key()] = it.value();
        if (record.isEmpty())
            typed_.remove(window);
        else
            holes_[window] = now.hole;
    }
    input.reached.clear();
    input.saveClicked.clear();
    input.questions.clear();
    input.checks = nullptr;
    return failures;
}

QString UnsavedInputChecks::Figures() const
{
    return QStringLiteral("%1 questions about unsaved input (%2 answered 저장, %3 저장 안 함, %4 취소); typed input gone "
                          "with a save %5 times, with a question answered 저장 안 함 %6 times; %7 saves by a command "
                          "not compared; %8 windows hold typed input now")
        .arg(questions_)
        .arg(saveAnswers_)
        .arg(discardAnswers_)
        .arg(cancelAnswers_)
        .arg(settledBySave_)
        .arg(settledByQuestion_)
        .arg(savedUnseen_)
        .arg(typed_.size());
}

}  // namespace monkey
