// The monkey's round of a project save, now and then: a user fills in the data pages on show as before a
// save (FillPage, without the page's own save) and then saves them by the main window's 프로젝트 저장, so
// that its saves are compared page by page (ValueChecks) with input that passes the pages' checks. The
// program shows one data page at a time (the tree hides every page before it opens one, and a page's
// own buttons hide it before they show the next), so a round fills the one page on show; the round takes
// every page it finds on show, in the order the program loaded them.
#include "monkey/Monkey.h"
#include "monkey/ValueChecks.h"

#include "app/foundation/DataPages.h"

#include <QApplication>
#include <QToolButton>

namespace monkey {
namespace {

// Actions between the end of one round and the start of the next, and the most a round may take.
constexpr std::uint64_t kRoundGap = 200;
constexpr int kRoundLength = 30;

// The frame's 프로젝트 저장 (the main window's tool bar) when a user can click it; nullptr when the main
// window is not in front (the metadata editor is) or not shown.
QToolButton* ProjectSaveButton()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && Coverage::WindowName(w) == QStringLiteral("MainMDI"))
            for (auto* button : w->findChildren<QToolButton*>())
                if (button->text() == QStringLiteral("프로젝트 저장") && Clickable(w, button))
                    return button;
    return nullptr;
}

}  // namespace

bool Monkey::SteerProjectSave(QWidget* root, const QList<QWidget*>& controls)
{
    if (metadataRound_ != 0)
        return false;
    if (projectSaveRound_ == 0) {
        if (PagesUnreached() || count_ < projectSaveEnded_ + kRoundGap || !Chance(10))
            return false;
        const QList<QWidget*> pages = PagesSavedTogether();
        if (pages.isEmpty() || !ProjectSaveButton())
            return false;
        pagesToFill_.clear();
        for (QWidget* page : pages)
            pagesToFill_ << page->objectName();
        Log("project save round: the user fills in " + pagesToFill_.join(", ") + " and saves them by 프로젝트 저장");
    }
    const auto end = [this] {
        projectSaveRound_ = 0;
        projectSaveEnded_ = count_;
        pagesToFill_.clear();
    };
    if (++projectSaveRound_ > kRoundLength) {
        Log("project save round: given up");
        end();
        return false;
    }
    // the pages in turn, each while it is still on show
    while (!pagesToFill_.isEmpty()) {
        QWidget* page = nullptr;
        for (QWidget* shown : PagesSavedTogether())
            if (shown->objectName() == pagesToFill_.front())
                page = shown;
        if (!page) {
            pagesToFill_.removeFirst();
            continue;
        }
        if (page != root) {
            stay_ = page;
            stretch_ = 1;
            return false;
        }
        pagesToFill_.removeFirst();
        return FillPage(root, controls, false);
    }
    QToolButton* save = ProjectSaveButton();
    if (!save) {
        Log("project save round: the main window is not in front");
        end();
        return false;
    }
    QWidget* frame = save->window();
    if (root != frame) {
        stay_ = frame;
        stretch_ = 1;
        return false;
    }
    coverage_.Acted(frame, save, false);
    Log("click " + Describe(save));
    Click(save, save->rect().center());
    end();
    return true;
}

}  // namespace monkey
