// The monkey's round of metadata work, now and then: a user has the wizard fill a new document of the
// open project (the main window's tool bar, then the wizard start's 실 행), works in the editor a while
// and saves it by the editor's tool bar (저장, or 저장 후 압축), so that the editor's saves hold what
// the wizard and the user put in, and are compared (MetadataChecks).
#include "app/foundation/modGlobal.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/frmWizard.h"
#include "monkey/Monkey.h"
#include "platform/forms/Forms.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QToolButton>

namespace monkey {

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
constexpr int kRoundLength = 40;

// The tool button of the window whose tool tip is the text.
QToolButton* ToolButton(QWidget* window, const QString& tip)
{
    for (auto* button : window->findChildren<QToolButton*>())
        if (button->toolTip() == tip || (button->defaultAction() && button->defaultAction()->toolTip() == tip))
            return button;
    return nullptr;
}

}  // namespace

bool Monkey::SteerMetadataSave(QWidget* root)
{
    const QString name = Coverage::WindowName(root);
    if (name != QStringLiteral("MainMDI") && name != QStringLiteral("MainInfo") && name != QStringLiteral("frmWizard"))
        return false;
    if (metadataRound_ == 0) {
        if (name == QStringLiteral("frmWizard") || PagesUnreached() || count_ < metadataRoundEnded_ + kRoundGap ||
            !Chance(20))
            return false;
        Log("metadata round: the user has the wizard fill the metadata, works in the editor and saves it");
    }
    const auto end = [this] {
        metadataRound_ = 0;
        metadataRoundEnded_ = count_;
        wantedMenuItem_.clear();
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
    if (editor && editor->isVisible() && gIDInfoCnt > 0) {
        // the user's own input first: the editor keeps the actions of some turns
        if (!Chance(30))
            return false;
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
    if (QToolButton* wizard = ToolButton(root, QStringLiteral("메타데이터 생성마법사")); Clickable(root, wizard)) {
        coverage_.Acted(root, wizard, false);
        Log("metadata round: the main window's tool button '메타데이터 생성마법사'");
        Click(wizard, wizard->rect().center());
        return true;
    }
    wantedMenuItem_ = QStringLiteral("child(1)");
    return ShowFrameWindow(root, QStringLiteral("child(1)"), "the main window", 100);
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
