// The common dialog control: what the page sets reaches the dialog, what the user picks comes back in
// FileName / FileTitle, and Cancel empties both or, with CancelError, is VB's error 32755.
#include "platform/forms/CommonDialog.h"

#include "platform/vb/VbRuntime.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

TEST(CommonDialog, ShowOpenPassesTheSettingsAndReturnsThePickedFile)
{
    auto script = ScriptedInteraction::Install();
    script->AnswerOpen(QStringLiteral("/home/user/사진/시험 결과.jpg"));
    forms::CommonDialog dialog;
    dialog.DialogTitle = QStringLiteral("File Open");
    dialog.Filter = QStringLiteral("*.jpg|*.jpg");
    dialog.InitDir = QStringLiteral("/home/user");
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName, QStringLiteral("/home/user/사진/시험 결과.jpg"));
    EXPECT_EQ(dialog.FileTitle, QStringLiteral("시험 결과.jpg"));
    ASSERT_EQ(script->FileRequests().size(), 1u);
    EXPECT_EQ(script->FileRequests()[0].title, QStringLiteral("File Open"));
    EXPECT_EQ(script->FileRequests()[0].filter, QStringLiteral("*.jpg|*.jpg"));
    EXPECT_EQ(script->FileRequests()[0].initDir, QStringLiteral("/home/user"));
    EXPECT_EQ(script->Transcript()[0].kind, ScriptedInteraction::Kind::Open);
}

TEST(CommonDialog, CancelEmptiesTheNamesOrIsAnErrorWhenAskedFor)
{
    auto script = ScriptedInteraction::Install();
    forms::CommonDialog dialog(QStringLiteral("dlgFile"));
    EXPECT_EQ(dialog.Name(), QStringLiteral("dlgFile"));
    dialog.FileName = QStringLiteral("/tmp/old.jpg");
    dialog.FileTitle = QStringLiteral("old.jpg");

    script->AnswerOpen(QString());
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName, QString());
    EXPECT_EQ(dialog.FileTitle, QString());

    dialog.CancelError = true;
    dialog.FileName = QStringLiteral("/tmp/old.xml");
    script->AnswerSave(QString());
    try {
        dialog.ShowSave();
        ADD_FAILURE() << "no error on Cancel";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 32755);
    }
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/old.xml"));
    EXPECT_EQ(script->Transcript().back().kind, ScriptedInteraction::Kind::Save);

    script->AnswerSave(QStringLiteral("/tmp/new.xml"));
    dialog.ShowSave();
    EXPECT_EQ(dialog.FileName, QStringLiteral("/tmp/new.xml"));
    EXPECT_EQ(dialog.FileTitle, QStringLiteral("new.xml"));
    EXPECT_TRUE(script->AllAnswered());
}

}  // namespace
