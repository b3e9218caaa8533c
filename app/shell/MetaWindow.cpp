/*
 * Reaches a window class this layer cannot name through stored callbacks. Registration fills one
 * shared record, and the functions here call whatever it holds: an empty callback counts as no
 * window or nothing to ask, and only MetaWindow treats it as an error.
 */
#include "app/shell/MetaWindow.h"

#include "app/foundation/DataPages.h"

#include <stdexcept>

namespace {

struct Installed {
    std::function<forms::Form&()> instance;
    std::function<forms::Form*()> ifLoaded;
    std::function<bool(forms::Form&, InputAnswers&)> askSave;
};

std::function<void()>& wizardStart()
{
    // A function-local static is built on first use, so a registration object in another source
    // file can fill it during static initialisation, whichever file is initialised first.
    static std::function<void()> show;
    return show;
}

Installed& installed()
{
    static Installed window;
    return window;
}

}  // namespace

void RegisterMetaWindow(std::function<forms::Form&()> instance, std::function<forms::Form*()> ifLoaded,
                        std::function<bool(forms::Form&, InputAnswers&)> askSave)
{
    installed() = Installed{std::move(instance), std::move(ifLoaded), std::move(askSave)};
}

forms::Form& MetaWindow()
{
    if (!installed().instance)
        throw std::runtime_error("The metadata window is not part of this program.");
    return installed().instance();
}

forms::Form* MetaWindowIfLoaded() { return installed().ifLoaded ? installed().ifLoaded() : nullptr; }

bool UnloadMetaWindow()
{
    forms::Form* window = MetaWindowIfLoaded();
    return window ? forms::Unload(*window) : true;
}

bool AskSaveMetaDocument()
{
    InputAnswers answers;
    return AskMetaDocument(answers) && answers.CarryOut();
}

bool AskMetaDocument(InputAnswers& answers)
{
    forms::Form* window = MetaWindowIfLoaded();
    // The order of the tests keeps a null window from being dereferenced.
    return !window || !installed().askSave || installed().askSave(*window, answers);
}

bool SettleAllUnsavedInput()
{
    InputAnswers answers;
    // The && chain stops at the first refusal, so nothing is carried out before both questions are
    // answered.
    return AskUnsavedInput(LoadedDataPages(), answers) && AskMetaDocument(answers) && answers.CarryOut();
}

void RegisterWizardStart(std::function<void()> show) { wizardStart() = std::move(show); }

void ShowWizardStart()
{
    if (wizardStart())
        wizardStart()();
}
