#pragma once

// The metadata editor window (Mainmeta) belongs to the metadata layer, which the frame and the main
// window cannot see. That layer installs its window class here once, from its own file:
//
//     static const MetaWindowRegistration<Mainmeta> registration;
//
// and the frame's and the main window's "입력" menus reach the one instance through these functions; the
// commands that change the open project or end the program ask about its document after the data pages,
// acting on neither answer before both are given (SettleAllUnsavedInput).

#include "platform/forms/Form.h"

#include <functional>

class InputAnswers;

// Installs the window class (replacing an earlier one). `askSave` asks the loaded window about its
// document before it is dropped, adding the answer to the command's (AskMetaDocument).
void RegisterMetaWindow(std::function<forms::Form&()> instance, std::function<forms::Form*()> ifLoaded,
                        std::function<bool(forms::Form&, InputAnswers&)> askSave = {});

// The metadata window, created and loaded on first use. std::runtime_error when no window class was
// installed.
forms::Form& MetaWindow();
// The metadata window when it is loaded; nullptr otherwise (does not create it).
forms::Form* MetaWindowIfLoaded();
// Unloads the metadata window when it is loaded; false when its unload was cancelled.
bool UnloadMetaWindow();
// Before the open project changes (열기, 새 파일, 프로젝트 닫기) or the program ends: when the metadata
// window is loaded and its document holds input not saved, asks whether to save it in the file the
// document belongs to. False when the command must stop (취소, or a save that failed or wrote nothing);
// true otherwise (nothing typed, saved, 저장 안 함, or no window). 저장 안 함 lets the input go for good:
// it is asked about no more, and a hidden window's document goes with it.
bool AskSaveMetaDocument();
// The same question as one of several a command asks: its answer is added to `answers` (DataPages.h)
// and carried out with them. False on 취소.
bool AskMetaDocument(InputAnswers& answers);
// The questions before the open project changes or the program ends (열기, 새 파일, 프로젝트 닫기, 종료,
// closing the frame or a window of the program): the data pages' (every loaded page), then the metadata
// document's, their answers carried out once both are answered. False when the command must stop: 취소
// at either question leaves every page and the document as they were; a save that failed has told why.
bool SettleAllUnsavedInput();

// The wizard start dialog of the metadata layer, installed from its own file; the main window's "마법사"
// menu and toolbar button 11 show it (modeless). Nothing happens when none was installed.
void RegisterWizardStart(std::function<void()> show);
void ShowWizardStart();

template <class T>
struct MetaWindowRegistration {
    MetaWindowRegistration()
    {
        RegisterMetaWindow([]() -> forms::Form& { return forms::Instance<T>(); },
                           []() -> forms::Form* { return forms::IfLoaded<T>(); },
                           [](forms::Form& window, InputAnswers& answers) {
                               return static_cast<T&>(window).AskDocument(answers);
                           });
    }
};
