// The monkey's round of metadata work, now and then: a user has the wizard fill a new document of the
// open project (the main window's tool bar, then the wizard start's 실 행), or takes up the document the
// editor holds, types into the boxes of the identification section (title, abstract, a citation date
// with its type, the contacts, the extent's description), each in the tab that holds it, leaving the
// box or not, and saves by the editor's tool bar (저장, or 저장 후 압축): the save writes what the focus
// left in a box, and what it still is in. So the editor's saves hold what the wizard and the user put
// in, and are compared (MetadataChecks).
#include "app/foundation/modGlobal.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/frmWizard.h"
#include "monkey/Monkey.h"
#include "monkey/UnsavedInput.h"
#include "platform/forms/Forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace monkey {

// A widget the user can click: shown, enabled and not covered by another window of the frame.
bool Clickable(QWidget* root, QWidget* w)
{
    if (!w || !w->isVisible() || !w->isEnabled() || w->window() != root)
        return false;
    QWidget* at = root->childAt(w->mapTo(root, w->rect().center()));
    return at && (at == w || w->isAncestorOf(at));
}

namespace {

// Actions between the end of one round and the start of the next, and the most a round may take.
constexpr std::uint64_t kRoundGap = 250;
constexpr int kRoundLength = 70;
// Until this action, while some data page had no action, no round begins: the frame's tree is for those
// pages (a short run must reach them all).
constexpr std::uint64_t kUnreachedFirst = 400;

// The tool button of the window whose tool tip is the text.
QToolButton* ToolButton(QWidget* window, const QString& tip)
{
    for (auto* button : window->findChildren<QToolButton*>())
        if (button->toolTip() == tip || (button->defaultAction() && button->defaultAction()->toolTip() == tip))
            return button;
    return nullptr;
}

// The boxes of the identification section a round may type into; the citation's date picker stands for
// the date put together with its type and added to the list of dates.
const char* const kTitle = "txtTitle";
const char* const kAbstract = "txtAbstract";
const char* const kDate = "DTPicker";
const char* const kContacts[] = {"txtCTTRT_IdvdName", "txtCTTRT_OrgName", "txtCTTRT_PstName", "txtCTTRT_City",
                                 "txtIIRT_IdvdName",  "txtIIRT_OrgName",  "txtIIRT_PstName",  "txtIIRT_AdminArea"};
const char* const kExtent = "txtET_Desc";
// A contact's phone and e-mail, each typed into its box and added to its list by the button beside it.
const char* const kEntries[] = {"txtCTTRT_Voice", "txtCTTRT_EMail", "txtIIRT_Voice", "txtIIRT_EMail"};

// Turns a box of the plan may be out of reach (its tab turned off) before the round goes on without it.
constexpr int kMissesPerBox = 3;

}  // namespace

bool Monkey::SteerMetadataSave(QWidget* root)
{
    const QString name = Coverage::WindowName(root);
    if (name != QStringLiteral("MainMDI") && name != QStringLiteral("MainInfo") && name != QStringLiteral("frmWizard"))
        return false;
    if (metadataRound_ == 0) {
        if (name == QStringLiteral("frmWizard") || count_ < metadataRoundEnded_ + kRoundGap ||
            (PagesUnreached() && count_ < kUnreachedFirst) || !Chance(20))
            return false;
        Log("metadata round: the user has the wizard fill the metadata, or takes up the editor's, types into "
            "its boxes and saves it");
        // the boxes typed into, in the order of the plan; the title and the abstract mostly among them
        metadataPlan_.clear();
        metadataMisses_ = 0;
        const auto plan = [this](const QString& box) {
            if (!metadataPlan_.contains(box))
                metadataPlan_.insert(Pick(static_cast<int>(metadataPlan_.size()) + 1), box);
        };
        if (Chance(60))
            plan(kTitle);
        if (Chance(60))
            plan(kAbstract);
        if (Chance(35))
            plan(kContacts[Pick(std::size(kContacts))]);
        if (Chance(20))
            plan(kEntries[Pick(std::size(kEntries))]);
        if (Chance(25))
            plan(kDate);
        // (the extent's tab is one the program keeps turned off: the box is planned, and found out of reach)
        if (Chance(15))
            plan(kExtent);
        // every box a run must have typed and saved, until a save held it
        for (const QString& box : Coverage::MetadataBoxesWanted())
            if (!coverage_.MetadataBoxSaved(box))
                plan(box);
        if (metadataPlan_.isEmpty())
            plan(Chance(50) ? kTitle : kAbstract);
        Log("metadata round: the boxes " + metadataPlan_.join(", "));
        // a document holding typed input gets the wizard over it (which asks about it first); now and then
        // a round leaves its own typing unsaved, for the next round's wizard or a change of project
        metadataWizardFirst_ = HoldsTypedInput(kMetadataDocument);
        metadataLeftTyped_ = Chance(20);
        if (metadataWizardFirst_)
            Log("metadata round: the editor's document holds typed input: the wizard runs over it");
    }
    const auto end = [this] {
        metadataRound_ = 0;
        metadataRoundEnded_ = count_;
        wantedMenuItem_.clear();
        metadataPlan_.clear();
    };
    if (++metadataRound_ > kRoundLength) {
        Log("metadata round: given up");
        end();
        return false;
    }
    // the wizard start shown: 실 행
    if (frmWizard* wizard = forms::IfLoaded<frmWizard>(); wizard && wizard->isVisible()) {
        for (auto* button : wizard->findChildren<QPushButton*>(QStringLiteral("Command1")))
            if (Clickable(wizard->window(), button)) {
                metadataWizardFirst_ = false;
                coverage_.Acted(wizard->window(), button, false);
                Log("metadata round: " + Describe(button));
                Click(button, button->rect().center());
                return true;
            }
        return false;
    }
    if (name == QStringLiteral("frmWizard"))
        return false;
    Mainmeta* editor = forms::IfLoaded<Mainmeta>();
    // the document the editor holds taken up as it is, at times, in place of the wizard's
    if (editor && !editor->isVisible() && gIDInfoCnt > 0 && metadataRound_ == 1 && !metadataWizardFirst_ && Chance(50)) {
        wantedMenuItem_ = QStringLiteral("child(2)");
        return ShowFrameWindow(root, QStringLiteral("child(2)"), "the metadata editor", 100);
    }
    if (editor && editor->isVisible() && gIDInfoCnt > 0 && !metadataWizardFirst_) {
        // a turn of the user's own now and then
        if (!Chance(85))
            return false;
        if (!metadataPlan_.isEmpty()) {
            if (TypeMetadataBox(root, editor, metadataPlan_.front()))
                return true;
            if (++metadataMisses_ >= kMissesPerBox) {
                Log("metadata round: out of reach, " + metadataPlan_.front());
                coverage_.MetadataBoxOutOfReach(metadataPlan_.front());
                metadataPlan_.removeFirst();
                metadataMisses_ = 0;
            }
            return false;
        }
        if (metadataLeftTyped_) {
            Log("metadata round: the typing left unsaved");
            end();
            return false;
        }
        QToolButton* save = ToolButton(editor, Chance(75) ? QStringLiteral("저장") : QStringLiteral("저장 후 압축"));
        if (!Clickable(root, save)) {
            wantedMenuItem_ = QStringLiteral("child(2)");
            return ShowFrameWindow(root, QStringLiteral("child(2)"), "the metadata editor", 100);
        }
        coverage_.Acted(root, save, false);
        Log("metadata round: the editor's tool button '" + save->defaultAction()->toolTip() + "'");
        Click(save, save->rect().center());
        end();
        return true;
    }
    // the main window's tool button that shows the wizard start
    QToolButton* wizard = ToolButton(root, QStringLiteral("메타데이터 생성마법사"));
    if (Clickable(root, wizard)) {
        coverage_.Acted(root, wizard, false);
        Log("metadata round: the main window's tool button '메타데이터 생성마법사'");
        Click(wizard, wizard->rect().center());
        return true;
    } else if (wizard && wizard->isVisible()) {
        // a page of the frame lies over the main window's tool bar: its close box, as a user clears the way
        QWidget* over = root->childAt(wizard->mapTo(root, wizard->rect().center()));
        while (over && !qobject_cast<QMdiSubWindow*>(over))
            over = over->parentWidget();
        if (auto* sub = static_cast<QMdiSubWindow*>(over); sub && sub->widget() && !sub->widget()->isAncestorOf(wizard)) {
            coverage_.Acted(root, sub->widget(), false);
            Log("metadata round: close box of " + Describe(sub->widget()) + " over the main window's tool bar");
            sub->close();
            return true;
        }
    }
    wantedMenuItem_ = QStringLiteral("child(1)");
    if (ShowFrameWindow(root, QStringLiteral("child(1)"), "the main window", 100))
        return true;
    // the frame made too narrow for the whole tool bar: the user enlarges it
    if (const QSize size(std::max(root->width(), 1280), std::max(root->height(), 1000)); wizard && size != root->size()) {
        coverage_.Acted(root, root, false);
        Log(QStringLiteral("metadata round: resize %1 to %2x%3 to reach the wizard's tool button")
                .arg(Describe(root))
                .arg(size.width())
                .arg(size.height()));
        root->resize(size);
        return true;
    }
    Log("metadata round: the wizard's tool button is out of reach");
    return false;
}

bool Monkey::TypeMetadataBox(QWidget* root, QWidget* editor, const QString& planned)
{
    const QString name = planned;   // (the plan lets it go once the box is reached)
    QWidget* box = editor->findChild<QWidget*>(name);
    if (!box)
        return false;
    // the tabs that hold the box, outermost first: one turned to a turn
    for (const auto& [tabs, i] : Coverage::TabsHolding(box, editor)) {
        if (i < 0 || tabs->currentIndex() == i)
            continue;
        QTabBar* bar = tabs->tabBar();
        if (!tabs->isTabEnabled(i) || bar->tabRect(i).isEmpty()) {
            Log(QStringLiteral("metadata round: tab %1 '%2' of %3, which holds %4, is turned off").arg(i).arg(tabs->tabText(i), Describe(bar), name));
            return false;
        }
        if (!Clickable(root, bar))
            return bar->isVisibleTo(root) && BringIntoView(root, bar, QStringLiteral("metadata round"));
        coverage_.Acted(root, bar, false);
        Log(QStringLiteral("metadata round: turn to tab %1 '%2' of %3 for %4").arg(i).arg(tabs->tabText(i), Describe(bar), name));
        ClickTab(bar, i);
        return true;
    }
    // (out of sight or covered: scrolled to, the editor maximised in the frame, the frame enlarged)
    if (!Clickable(root, box))
        return box->isVisibleTo(root) && BringIntoView(root, box, QStringLiteral("metadata round"));
    const std::function<bool()> interrupted = EndOfAction(box);
    coverage_.Acted(root, box, true);
    coverage_.MetadataBoxTyped(name);
    metadataPlan_.removeAll(name);
    if (auto* date = qobject_cast<QDateEdit*>(box)) {
        // a date and its type put together, then added to the list of dates
        auto* type = editor->findChild<QComboBox*>(QStringLiteral("cmbDateTypeCode"));
        auto* add = editor->findChild<QAbstractButton*>(QStringLiteral("cmdCTTDateAdd"));
        Log("metadata round: a date in " + Describe(date));
        Click(date, QPoint(date->width() / 4, date->height() / 2));
        for (int k = 1 + Pick(3); k > 0 && !interrupted(); --k)
            Key(root, Chance(50) ? Qt::Key_Up : Qt::Key_Down);
        if (interrupted() || !Clickable(root, type))
            return true;
        type->setFocus(Qt::TabFocusReason);
        Log("metadata round: key Down on " + Describe(type));
        Key(root, Qt::Key_Down);
        if (interrupted() || !Clickable(root, add))
            return true;
        Log("metadata round: click " + Describe(add));
        Click(add, add->rect().center());
        return true;
    }
    if (!qobject_cast<QLineEdit*>(box))
        return true;
    static const char* const words[] = {"시추", "지반", "조사", "보고서", "서해선", "현장", "암반", "토층", "측량", "설계",
                                        "Borehole", "survey"};
    QString text;
    for (int k = 2 + Pick(3); k > 0; --k)
        text += QString::fromUtf8(words[Pick(std::size(words))]) + ' ';
    text += QString::number(10 + Pick(990));
    Log("metadata round: click " + Describe(box));
    Click(box, box->rect().center());
    if (interrupted())
        return true;
    // what the box holds replaced, or the text put at its end
    const bool replace = Chance(70);
    Log(replace ? QStringLiteral("key Ctrl+A") : QStringLiteral("key End"));
    Key(root, replace ? Qt::Key_A : Qt::Key_End, replace ? Qt::ControlModifier : Qt::NoModifier);
    if (interrupted())
        return true;
    Type(root, replace ? text : ' ' + text);
    if (interrupted())
        return true;
    // a phone or an e-mail goes into its list by the button beside its box
    if (name.endsWith(QLatin1String("_Voice")) || name.endsWith(QLatin1String("_EMail"))) {
        auto* add = editor->findChild<QAbstractButton*>("cmd" + name.mid(3) + "Add");
        if (interrupted() || !Clickable(root, add))
            return true;
        Log("metadata round: click " + Describe(add));
        Click(add, add->rect().center());
        return true;
    }
    // the focus left in the box for the save, or taken on to the next control
    if (Chance(50)) {
        Log("metadata round: leave the box, key Tab");
        Key(root, Qt::Key_Tab);
    }
    return true;
}

QAction* Monkey::MetadataMenuItem(const QList<QAction*>& items)
{
    if (metadataRound_ == 0 || wantedMenuItem_.isEmpty())
        return nullptr;
    for (QAction* item : items)
        if (item->objectName() == wantedMenuItem_) {
            wantedMenuItem_.clear();
            return item;
        }
    return nullptr;
}

}  // namespace monkey
