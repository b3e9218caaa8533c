// The common dialog control: what the page sets reaches the dialog, what the user picks comes back in
// FileName / FileTitle, and Cancel empties both or, with CancelError, is VB's error 32755.
#include "platform/forms/CommonDialog.h"

#include "platform/forms/Interaction.h"
#include "platform/vb/VbRuntime.h"
#include "tests/support/ScriptedInteraction.h"

#include <QFileDialog>
#include <QFileSystemModel>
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

// The pages' filters in the file dialog: each description shown once, and Qt reading from it the
// patterns the page gave.
TEST(CommonDialog, FiltersShowEachDescriptionOnceWithItsPatterns)
{
    struct Case {
        QString filter;                      // as a page or dialog writes it
        QStringList shown;                   // the file dialog's list
        std::vector<QStringList> patterns;   // what each entry then matches
    };
    const std::vector<Case> cases = {
        {"xml 파일 (*.xml)|*.xml", {"xml 파일 (*.xml)"}, {{"*.xml"}}},
        {"*.jpg|*.jpg", {"*.jpg"}, {{"*.jpg"}}},
        {"Access 파일|*.mdb|모든 파일|*.*", {"Access 파일 (*.mdb)", "모든 파일 (*.*)"}, {{"*.mdb"}, {"*.*"}}},
        {"Tessaly Control Files (*.XIC)|*.XIC|All Files (*.*)|*.*",
         {"Tessaly Control Files (*.XIC)", "All Files (*.*)"},
         {{"*.XIC"}, {"*.*"}}},
        // The class library's form ends with "||".
        {"Bitmap Files (*.bmp)|*.bmp|All Files (*.*)|*.*||", {"Bitmap Files (*.bmp)", "All Files (*.*)"}, {{"*.bmp"}, {"*.*"}}},
        {"그림 (*.jpg *.png)|*.jpg;*.png", {"그림 (*.jpg *.png)"}, {{"*.jpg", "*.png"}}},
        {"그림|*.jpg; *.png", {"그림 (*.jpg *.png)"}, {{"*.jpg", "*.png"}}},
        // A description naming other patterns than it filters keeps them, and the real ones follow.
        {"Access 파일 (*.mdb)|*.mdb;*.accdb", {"Access 파일 (*.mdb) (*.mdb *.accdb)"}, {{"*.mdb", "*.accdb"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        const QString qt = forms::QtFilterOf(c.filter);
        EXPECT_EQ(qt, c.shown.join(";;"));
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setNameFilter(qt);
        ASSERT_EQ(dialog.nameFilters(), c.shown);
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        for (qsizetype i = 0; i < c.shown.size(); ++i) {
            dialog.selectNameFilter(c.shown[i]);
            EXPECT_EQ(model->nameFilters(), c.patterns[static_cast<size_t>(i)]) << c.shown[i].toStdString();
        }
    }
    EXPECT_EQ(forms::QtFilterOf(QString()), QString());
}

}  // namespace
