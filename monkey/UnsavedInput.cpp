#include "monkey/UnsavedInput.h"

#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/metadata/Mainmeta.h"
#include "monkey/ActionLog.h"
#include "monkey/LogWatch.h"
#include "monkey/MetadataChecks.h"
#include "monkey/SaveRules.h"
#include "monkey/ShownValues.h"
#include "monkey/UserReach.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TypedInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>

namespace monkey {
namespace {

// What the action now running did so far: the windows its input reached (with what they showed before
// the first input reached them), and the questions it showed.
struct ActionInput {
    QSet<QString> reached;
    QMap<QString, QList<QPointer<QWidget>>> targets;   // per window reached, the controls the input went to
    QSet<QString> saveClicked;   // the windows whose own 저장, 다음, 이전 or 마침 the action clicked
    std::vector<UnsavedQuestion> questions;
    int boxes = 0;   // the program's other boxes (a refusal: "숫자를 입력하세요")
    QSet<QString> refusedIn;   // the data pages on show when one of those boxes came
    QPointer<QWidget> map;     // the map, when the action's input reached it
    QMap<QString, QString> markWanted;   // the windows a paste or an Escape reached, with which
    UnsavedInputChecks* checks = nullptr;   // while an action runs
    const UnsavedInputChecks* record = nullptr;
    std::function<void(const QString&)> firstInput;
};

// The cells of every row of `grid`, from column 1 on (as TakeDown names them).
std::vector<QStringList> CellRows(const grid::SpreadGrid& grid)
{
    std::vector<QStringList> rows;
    for (long r = 1; r <= grid.MaxRows(); ++r) {
        QStringList cells;
        for (long c = 1; c <= grid.MaxCols(); ++c)
            cells << grid.GetText(c, r);
        rows.push_back(cells);
    }
    return rows;
}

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

// The names of the window's controls the action's input went to (or into: a grid's cell editor); every
// control the window shows when the input went to a window that stands for it (a pick on the map for
// the borehole page).
std::optional<QStringList> TargetedControls(const QString& window, const QList<QPointer<QWidget>>& sent)
{
    QList<const QWidget*> targets;
    for (const QPointer<QWidget>& t : sent)
        if (t)
            targets << t.data();
    if (window == kMetadataDocument)
        return MetadataControlsHolding(targets);
    auto* widget = dynamic_cast<QWidget*>(LoadedDataPage(window));
    if (!widget)
        return QStringList();
    QStringList names;
    for (const QWidget* t : targets)
        if (!Holds(widget, t))
            return std::nullopt;
    // (a count box is no input of its own: the rows or columns it adds are empty, and what is typed into
    // them is recorded; the borehole page's txtHoleNum, named like a count box, is its name. A laboratory
    // page's sample list picks the sample shown, whose switch saves the one left)
    for (const ShownControl& control : ControlsShown(widget)) {
        const QString own = control.widget->objectName();
        if (HoldsAny(control.widget, targets) && own != QLatin1String("cmbSampleNum") &&
            (!IsCountBox(control.widget) || own == QLatin1String("txtHoleNum")))
            names << control.name;
    }
    return names;
}

// True when the value's key ("fpSpread[2,3]", "UctrlIDInfo/lstX{1,2}") is one of the controls named.
bool OfControls(const QString& key, const std::optional<QStringList>& names)
{
    if (!names)
        return true;
    for (const QString& name : *names)
        if (key == name || (key.startsWith(name) && (key.at(name.size()) == u'[' || key.at(name.size()) == u'{')))
            return true;
    return false;
}

// Values alike but for blanks around them: texts are stored trimmed, so blanks typed around a value (or
// alone in an empty cell) are no input of their own.
bool Alike(const QString& a, const QString& b) { return a.trimmed() == b.trimmed(); }

QString Short(QString text)
{
    text.replace('\n', "\\n").replace('\r', "\\r");
    return text.size() > 40 ? text.left(40) + "…(" + QString::number(text.size()) + ")" : text;
}

// The map that holds `w` (its own hole menu among it); nullptr for a widget of no map.
QWidget* MapHolding(const QWidget* w)
{
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (QByteArray(p->metaObject()->className()).contains("Vantor"))
            return const_cast<QWidget*>(p);
    return nullptr;
}

// The input reached the window: its first reaches it as it showed before.
void Reach(ActionInput& input, const QString& window)
{
    if (input.reached.contains(window))
        return;
    input.reached.insert(window);
    if (input.firstInput)
        input.firstInput(window);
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
        if (MapHolding(p))
            return QStringLiteral("frmHole");
        if (dynamic_cast<const Mainmeta*>(p))
            return kMetadataDocument;
        if (DataPageNames().contains(p->objectName()) && LoadedDataPage(p->objectName()) &&
            dynamic_cast<const QWidget*>(LoadedDataPage(p->objectName())) == p)
            return p->objectName();
    }
    return {};
}

void NoteInputTo(const QWidget* w, bool canChange)
{
    ActionInput& input = Current();
    if (!input.checks)
        return;
    // (the map is the borehole page's only when a position picked on it goes to the page: until then the
    // page is taken down as it showed, and what changes it otherwise, the tree opening it on another
    // borehole say, is no input of the user's)
    if (QWidget* map = MapHolding(w)) {
        input.map = map;
        if (input.firstInput && !input.reached.contains(QStringLiteral("frmHole")))
            input.firstInput(QStringLiteral("frmHole"));
        return;
    }
    QString window = InputWindowOf(w);
    // (이전 saves too when the page's check passes; where it fails the page asks whether to go on without
    // saving, and 예 lets its input go)
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    if (!window.isEmpty() && (SavesPage(w) || (button && button->text() == QStringLiteral("이전"))))
        input.saveClicked.insert(window);
    if (!window.isEmpty() && canChange)
        input.targets[window] << const_cast<QWidget*>(w);
    // (the form the borehole page shows its position in is no input, but a switch of it shows the position
    // typed in another form: the page's values change by the user's own input)
    for (const QWidget* p = w; p && window.isEmpty(); p = p->parentWidget())
        if (p->objectName() == QLatin1String("optCoord"))
            window = QStringLiteral("frmHole");
    if (!window.isEmpty())
        Reach(input, window);
}

void NoteMarkWanted(const QWidget* w, const QString& how)
{
    ActionInput& input = Current();
    const QString window = input.checks ? InputWindowOf(w) : QString();
    if (!window.isEmpty() && !input.markWanted.contains(window))
        input.markWanted[window] = how;
}

void NoteHandlerRan(const QString& handler)
{
    ActionInput& input = Current();
    if (!input.checks || handler != QLatin1String("Vantor2DXGeo_GetInsertPos"))
        return;
    // (a position picked on the map goes to the borehole page, as a pick of every control it shows)
    const QString window = QStringLiteral("frmHole");
    const QWidgetList widgets = QApplication::allWidgets();
    for (qsizetype i = 0; !input.map && i < widgets.size(); ++i)
        input.map = MapHolding(widgets.at(i));
    input.targets[window] << input.map;
    Reach(input, window);
}

bool HoldsTypedInput(const QString& window) { return Current().record && Current().record->Holds(window); }

QMap<QString, QString> TypedInputOf(const QString& window)
{
    return Current().record ? Current().record->TypedNow(window) : QMap<QString, QString>();
}

const std::vector<UnsavedQuestion>& QuestionsOfAction() { return Current().questions; }

bool IsUnsavedInputQuestion(const QString& text) { return text.contains(QStringLiteral("저장하지 않은 입력이 있습니다")); }

int WatchedInteraction::MsgBox(const QString& prompt, int style, const QString& title)
{
    if (boxShown)
        boxShown(prompt);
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
    if (!IsUnsavedInputQuestion(prompt)) {
        ++Current().boxes;
        for (const QString& name : DataPageNames())
            if (forms::Form* form = LoadedDataPage(name); form && form->Visible())
                Current().refusedIn.insert(name);
        const int answer = QtInteraction::MsgBox(prompt, style, title);
        // (the log shortens a box's text; the checks of stored rows read the answer to this one from here)
        if (prompt.contains(QStringLiteral("총심도를 변경하시겠습니까")))
            LogAction(("question '시추공 총심도를 변경하시겠습니까?' answered " +
                       QString(answer == forms::vbYes ? QStringLiteral("'예'") : QStringLiteral("'아니요'")))
                          .toStdString());
        return answer;
    }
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
        if (const QFileInfo file(editor->MetaFilePath()); !editor->MetaFilePath().isEmpty() && file.exists())
            shown.file = QStringLiteral("%1 %2 %3")
                             .arg(file.absoluteFilePath())
                             .arg(file.lastModified().toMSecsSinceEpoch())
                             .arg(file.size());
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
    input.boxes = 0;
    input.refusedIn.clear();
    input.map.clear();
    input.markWanted.clear();
    // a window the action's input reaches is taken down before that input, as it showed
    input.firstInput = [this](const QString& window) {
        if (!before_.contains(window) || before_[window].values.isEmpty())
            before_[window] = Look(window, true);
    };
    firstLine_ = ActionsLogged();
    fieldBefore_ = {};
    if (auto* field = dynamic_cast<frmLabInfo*>(LoadedDataPage(QStringLiteral("frmLabInfo"))))
        fieldBefore_ = {true, field->CurGrid(), field->CurRow(), field->fpSpread(4).MaxRows(), field->fpSpread(5).MaxRows(),
                        {SubRowsTest(*field, 9), CellRows(field->fpSpread(9))},
                        {SubRowsTest(*field, 10), CellRows(field->fpSpread(10))}};
    before_.clear();
    for (auto it = typed_.begin(); it != typed_.end(); ++it)
        before_[it.key()] = Look(it.key(), true);
}

std::pair<bool, bool> UnsavedInputChecks::RowButtonsClicked() const
{
    bool insert = false, remove = false;
    for (const QPointer<QWidget>& t : Current().targets.value(QStringLiteral("frmLabInfo")))
        if (t) {
            insert = insert || t->objectName() == QLatin1String("cmInsert");
            remove = remove || t->objectName() == QLatin1String("cmDelete");
        }
    return {insert, remove};
}

void UnsavedInputChecks::RenameTyped(const QString& window, const std::function<QString(const QString&)>& rename)
{
    const auto renamed = [&](const auto& map) {
        std::remove_cvref_t<decltype(map)> result;
        for (auto it = map.begin(); it != map.end(); ++it)
            if (const QString key = rename(it.key()); !key.isEmpty())
                result[key] = it.value();
        return result;
    };
    if (typed_.contains(window)) {
        typed_[window] = renamed(typed_[window]);
        if (typed_[window].isEmpty())
            typed_.remove(window);
    }
    if (before_.contains(window))
        before_[window].values = renamed(before_[window].values);
}

void UnsavedInputChecks::FollowTestLines()
{
    const QString window = QStringLiteral("frmLabInfo");
    auto* field = dynamic_cast<frmLabInfo*>(LoadedDataPage(window));
    if (!field || !fieldBefore_.loaded || (fieldBefore_.grid != 4 && fieldBefore_.grid != 5))
        return;
    const auto [insert, remove] = RowButtonsClicked();
    const int list = fieldBefore_.grid;
    const long rows = field->fpSpread(list).MaxRows() - (list == 4 ? fieldBefore_.rows4 : fieldBefore_.rows5);
    // (one line moves by the row button; a count typed in the same action, a route's, moves the rows too)
    const long change = insert && !remove && rows >= 1 ? 1 : remove && !insert && rows <= -1 ? -1 : 0;
    if (change == 0)
        return;
    // (the sub-grid's cells are named "…{P0142CB001W03}[r,c]": the test's line is the code's last two digits)
    const QChar letter = list == 4 ? u'W' : u'E';
    // (the line the button acted on: the page's current row, which 삽입 and 삭제 leave as it was; a cell
    // clicked in the same action before the button made it so)
    const long at = field->CurGrid() == list ? field->CurRow() : fieldBefore_.row;
    RenameTyped(window, [&](const QString& key) {
        const qsizetype open = key.indexOf('{'), close = key.indexOf('}');
        if (open <= 0 || close != open + 14 || key.at(close - 3) != letter)
            return key;
        const long line = key.mid(close - 2, 2).toLong();
        long to = line;
        if (change == 1 && line > at)
            to = line + 1;
        else if (change == -1 && line == at)
            to = 0;
        else if (change == -1 && line > at)
            to = line - 1;
        return to == 0 ? QString() : key.left(close - 2) + QStringLiteral("%1").arg(to, 2, 10, QLatin1Char('0')) + key.mid(close);
    });
    LogAction(QStringLiteral("check: the steps or readings typed for the tests below line %1 of the test list follow "
                             "their lines (%2)")
                  .arg(at)
                  .arg(change == 1 ? QStringLiteral("a test inserted") : QStringLiteral("a test deleted"))
                  .toStdString());
}

void UnsavedInputChecks::FollowSubRows()
{
    const QString window = QStringLiteral("frmLabInfo");
    auto* field = dynamic_cast<frmLabInfo*>(LoadedDataPage(window));
    if (!field || !fieldBefore_.loaded)
        return;
    const auto [insert, remove] = RowButtonsClicked();
    if (!insert && !remove)
        return;
    for (const int sub : {9, 10}) {
        const SubRowsShown& was = sub == 9 ? fieldBefore_.steps : fieldBefore_.readings;
        // (the same test on show, its test list's lines as they were: a test deleted from the list, whose
        // line the next one takes, is followed by FollowTestLines)
        const long lines = sub == 9 ? fieldBefore_.rows4 : fieldBefore_.rows5;
        if (was.test.isEmpty() || SubRowsTest(*field, sub) != was.test || field->fpSpread(sub == 9 ? 4 : 5).MaxRows() != lines)
            continue;
        const std::vector<QStringList> now = CellRows(field->fpSpread(sub));
        const long change = static_cast<long>(now.size()) - static_cast<long>(was.rows.size());
        if (!((insert && change == 1) || (remove && change == -1)))
            continue;
        // The row that came or went is where the rows first part; the others must be as they were, moved by it
        // (a row the user sees changed otherwise is left to the checks).
        const std::vector<QStringList>& longer = change == 1 ? now : was.rows;
        const std::vector<QStringList>& shorter = change == 1 ? was.rows : now;
        std::size_t k = 0;
        while (k < shorter.size() && shorter[k] == longer[k])
            ++k;
        if (!std::equal(shorter.begin() + static_cast<std::ptrdiff_t>(k), shorter.end(),
                        longer.begin() + static_cast<std::ptrdiff_t>(k) + 1))
            continue;
        const long row = static_cast<long>(k) + 1;
        // (the cells are named "…{P0142CB001E01}[r,c]")
        const QString cell = QLatin1Char('{') + was.test + QStringLiteral("}[");
        RenameTyped(window, [&](const QString& key) {
            const qsizetype at = key.indexOf(cell);
            if (at < 0)
                return key;
            const qsizetype from = at + cell.size();
            const qsizetype comma = key.indexOf(',', from);
            const long r = key.mid(from, comma - from).toLong();
            if (comma < 0 || r < row)
                return key;
            if (change == -1 && r == row)
                return QString();
            return key.left(from) + QString::number(r + change) + key.mid(comma);
        });
        LogAction(QStringLiteral("check: the %1 typed for test %2 follow their rows (row %3 %4)")
                      .arg(sub == 9 ? QStringLiteral("steps") : QStringLiteral("readings"), was.test)
                      .arg(row)
                      .arg(change == 1 ? QStringLiteral("inserted") : QStringLiteral("deleted"))
                      .toStdString());
    }
}

QStringList UnsavedInputChecks::AfterAction(const QSet<QString>& saved, const QSet<QString>& credited)
{
    ActionInput& input = Current();
    FollowTestLines();
    FollowSubRows();
    QSet<QString> discarded, savedByQuestion, named;
    for (const UnsavedQuestion& q : input.questions) {
        ++questions_;
        for (const QString& w : q.windows)
            named.insert(w);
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
    const QString action = lines.join(QStringLiteral(" / "));
    QStringList failures;
    const auto fail = [&](const QString& window, const QString& what, QStringList values) {
        if (values.size() > 6)
            values = values.mid(0, 6) << QStringLiteral("(and %1 more)").arg(values.size() - 6);
        failures << QStringLiteral("%1 of borehole %2 held input typed since it was last saved or let go, and the "
                                   "action [%3] %4 (%5 question(s) shown): %6")
                        .arg(window, holes_.value(window).isEmpty() ? QStringLiteral("-") : holes_.value(window), action,
                             what)
                        .arg(input.questions.size())
                        .arg(values.join(QStringLiteral("; ")));
    };
    const auto settle = [&](const QString& window) {
        typed_.remove(window);
        holes_.remove(window);
    };

    // What the action's input changed in the windows it reached, by the monkey's own record: the controls
    // the input went to whose values changed (a window it saved or let go starts afresh).
    QMap<QString, Shown> after;
    for (const QString& window : Windows()) {
        if (!input.reached.contains(window) && !typed_.contains(window))
            continue;
        after[window] = Look(window, true);
    }
    for (const QString& window : std::as_const(input.reached)) {
        const Shown& now = after[window];
        if (!now.loaded || !before_.contains(window) || !before_[window].loaded)
            continue;
        const QMap<QString, QString>& then = before_[window].values;
        const std::optional<QStringList> targeted = TargetedControls(window, input.targets.value(window));
        QMap<QString, Typed>& record = typed_[window];
        for (auto it = now.values.begin(); it != now.values.end(); ++it) {
            const bool changed = !Alike(then.value(it.key()), it.value());
            // (a picture-name box shows its slot's picture, not what is typed into it)
            if (!changed || ShowsPicture(window, it.key()))
                continue;
            // (a value of the record that changed otherwise is judged below)
            if (!OfControls(it.key(), targeted))
                continue;
            Typed& typed = record[it.key()];
            if (typed.was.isNull() && typed.now.isNull())
                typed.was = then.value(it.key(), QStringLiteral(""));
            typed.now = it.value();
            NoteTypedText(window, typed.now);
            if (Alike(typed.now, typed.was))
                record.remove(it.key());
        }
        if (record.isEmpty())
            typed_.remove(window);
        else
            holes_[window] = now.hole;
    }

    const QStringList windows = typed_.keys();
    for (const QString& window : windows) {
        const QMap<QString, Typed> typed = typed_.value(window);
        const Shown& now = after[window];
        const Shown& was = before_[window];
        QStringList lost, intact;
        // (a control the window no longer shows, a frame of another coordinate system hidden, say, tells
        // nothing: a window loaded anew shows other values where it shows the same controls; a value the
        // page refused with a box of its own gives back what the control held before, its first value, which
        // holds no input any more, or one typed before, which the record keeps; the page may have gone out of
        // sight in the same action after its box, a double click into the tree answering the box on its way,
        // and then only its first value given back tells the refusal apart from a page let go)
        for (auto it = typed.begin(); it != typed.end(); ++it) {
            if (now.loaded && !now.values.contains(it.key()))
                continue;
            const QString shownNow = now.values.value(it.key());
            const bool refusedOnShow = input.boxes > 0 && now.visible;
            const bool givenBackUnseen = input.refusedIn.contains(window) && Alike(shownNow, it.value().was);
            if (now.loaded && (refusedOnShow || givenBackUnseen) && !Alike(shownNow, it.value().now)) {
                if (Alike(shownNow, it.value().was))
                    typed_[window].remove(it.key());
                else
                    typed_[window][it.key()].now = shownNow;
                continue;
            }
            const QString value = now.loaded ? now.values.value(it.key()) : QStringLiteral("(unloaded)");
            if (now.loaded && Alike(value, it.value().now))
                intact << QStringLiteral("%1 '%2' (was '%3')").arg(it.key(), Short(it.value().now), Short(it.value().was));
            if (!Alike(value, it.value().now))
                lost << QStringLiteral("%1 '%2' now '%3'").arg(it.key(), Short(it.value().now), Short(value));
        }
        if (typed_.value(window).isEmpty()) {
            settle(window);
            continue;
        }
        const bool reached = input.reached.contains(window);
        QString how;
        if (!now.loaded)
            how = QStringLiteral("unloaded");
        else if (!now.visible && !lost.isEmpty() && !reached)
            how = QStringLiteral("hidden with its values changed");
        else if (now.visible && !lost.isEmpty() && !reached)
            how = QStringLiteral("loaded anew");
        if (saved.contains(window) || savedByQuestion.contains(window)) {
            if (!how.isEmpty())
                ++settledBySave_;
            settle(window);
            continue;
        }
        if (discarded.contains(window)) {
            if (!how.isEmpty())
                ++settledByQuestion_;
            settle(window);
            continue;
        }
        if (!how.isEmpty()) {
            fail(window, "left it " + how + " with no save and no question answered 저장 안 함", lost);
            settle(window);
            continue;
        }
        // A paste or an Escape reached the window, and values the user's input changed still show: the program
        // notes them as typed input (a paste goes through the checks of a typing; an Escape gives back the
        // typing only, and the note stays), whatever the action did besides but save the window.
        if (reached && input.markWanted.contains(window) && now.loaded && lost.isEmpty() && !intact.isEmpty() &&
            !credited.contains(window) && !input.saveClicked.contains(window) &&
            !(window == kMetadataDocument && was.file != now.file)) {
            ++marksChecked_[input.markWanted.value(window)];
            if (!now.typedMark) {
                fail(window, "left values changed by the user's input without the program's note of typed input after " +
                                 input.markWanted.value(window) +
                                 (was.typedMark ? QStringLiteral(" (the note was set before the action)")
                                                : QStringLiteral(" (the note was not set before the action)")),
                     intact);
                settle(window);
                continue;
            }
        }
        // the program's note of typed input cleared while the window still shows what was typed: a save
        // when the action saved that window (by a command the value checks do not compare), else the note lies.
        // (An action may type and save at once, its note set and cleared within it: a cell typed, then a tab
        // of the field test page chosen, whose change saves the page. Its save committed, what was typed is
        // stored with it.)
        const bool typedAndSaved = reached && credited.contains(window);
        if (was.loaded && (was.typedMark || typedAndSaved) && now.loaded && !now.typedMark && lost.isEmpty()) {
            // (the window shows none of the controls typed into any more: rows or columns a count took away)
            if (intact.isEmpty()) {
                settle(window);
                continue;
            }
            // (the editor's document is written to its file, not to a database)
            if (credited.contains(window) || (window == kMetadataDocument && was.file != now.file)) {
                ++savedUnseen_;
                LogAction(("check: " + window + " was saved by a command the value checks do not compare").toStdString());
                settle(window);
                continue;
            }
            // (its own save button with nothing to write: the values typed must read so loaded again)
            if (input.saveClicked.contains(window) && window != kMetadataDocument && compareUnwritten) {
                QMap<QString, QString> values;
                for (auto it = typed.begin(); it != typed.end(); ++it)
                    values[it.key()] = it->now;
                const QStringList lostAtLoad = compareUnwritten(window, values);
                if (lostAtLoad.isEmpty()) {
                    ++savedUnseen_;
                    settle(window);
                    continue;
                }
                fail(window, "cleared the program's note of typed input by its save, which wrote nothing, and the values "
                             "typed read otherwise loaded again",
                     lostAtLoad);
                settle(window);
                continue;
            }
            fail(window, "cleared the program's note of typed input with no save seen, the values typed still shown",
                 intact);
            settle(window);
            continue;
        }
        // The user's own input had the window change values typed otherwise: loaded anew (a sample switched,
        // a count that reloads its page) with its note cleared and nothing written, the input is dropped; else
        // (a number the page wrote anew as the focus left it) what it shows now is the record.
        if (reached && !lost.isEmpty() && now.loaded && was.typedMark && !now.typedMark && !credited.contains(window)) {
            fail(window, "loaded it anew by the window's own input, its note of typed input cleared, with no save seen",
                 lost);
            settle(window);
            continue;
        }
        if (reached && !lost.isEmpty() && now.loaded) {
            QMap<QString, Typed>& record = typed_[window];
            for (auto it = record.begin(); it != record.end();)
                if (now.values.contains(it.key()) && Alike(now.values.value(it.key()), it->was))
                    it = record.erase(it);
                else {
                    if (now.values.contains(it.key()))
                        it->now = now.values.value(it.key());
                    ++it;
                }
            if (record.isEmpty())
                settle(window);
        }
    }
    // The end of the program: what no question named is dropped with it (the monkey keeps the program
    // alive, so the windows stay loaded and unchanged, but a user's would be gone).
    if (std::exchange(endTold_, false)) {
        ++ends_;
        for (const QString& window : typed_.keys()) {
            if (named.contains(window))
                continue;
            QStringList values;
            for (auto it = typed_[window].begin(); it != typed_[window].end(); ++it)
                values << QStringLiteral("%1 '%2' (was '%3')").arg(it.key(), Short(it->now), Short(it->was));
            fail(window, "told the program to end, and no question named the window", values);
            settle(window);
        }
    }
    input.reached.clear();
    input.boxes = 0;
    input.refusedIn.clear();
    input.map.clear();
    input.markWanted.clear();
    input.targets.clear();
    input.saveClicked.clear();
    input.questions.clear();
    input.checks = nullptr;
    return failures;
}

QString UnsavedInputChecks::Figures() const
{
    return QStringLiteral("%1 questions about unsaved input (%2 answered 저장, %3 저장 안 함, %4 취소); typed input gone "
                          "with a save %5 times, with a question answered 저장 안 함 %6 times; %7 saves by a command "
                          "not compared; %8 windows hold typed input now; the program told to end %9 times; windows with "
                          "values changed held to the note of typed input after %10")
        .arg(questions_)
        .arg(saveAnswers_)
        .arg(discardAnswers_)
        .arg(cancelAnswers_)
        .arg(settledBySave_)
        .arg(settledByQuestion_)
        .arg(savedUnseen_)
        .arg(typed_.size())
        .arg(ends_)
        .arg([this] {
            QStringList marks;
            for (auto it = marksChecked_.begin(); it != marksChecked_.end(); ++it)
                marks << QStringLiteral("%1 %2 times").arg(it.key()).arg(it.value());
            return marks.isEmpty() ? QStringLiteral("no paste or Escape") : marks.join(QStringLiteral(", "));
        }());
}

}  // namespace monkey
