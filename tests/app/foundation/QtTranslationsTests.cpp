// Qt's own texts in Korean: the standard buttons of a message box as the user sees them, the file
// dialog and the calendar; a missing or broken translation leaves English and the program goes on.
#include "app/foundation/QtTranslations.h"
#include "platform/forms/Interaction.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

bool HasHangul(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3)
            return true;
    return false;
}

// The texts of a message box's standard buttons, in the order asked for.
QStringList ButtonTexts(const QMessageBox& box, std::initializer_list<QMessageBox::StandardButton> which)
{
    QStringList texts;
    for (QMessageBox::StandardButton b : which)
        texts << (box.button(b) ? box.button(b)->text() : QStringLiteral("(none)"));
    return texts;
}

class QtKoreanTexts : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Every other test of the program sees Qt as it was.
        for (QTranslator* t : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly))
            delete t;
        QLocale::setDefault(savedLocale);
    }

    static int Translators() { return qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size(); }

    QLocale savedLocale;
    QTemporaryDir dir;
};

TEST_F(QtKoreanTexts, TheShippedTranslationIsThere)
{
    // scripts/install-deps installs it; without it the program would quietly stay in English.
    EXPECT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ko.qm"));
}

TEST_F(QtKoreanTexts, StandardButtonsReadKorean)
{
    ASSERT_TRUE(InstallQtKoreanTexts());
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    const QStringList texts =
        ButtonTexts(box, {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel});
    const char* const words[] = {"예", "아니요", "확인", "취소"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(texts[i].contains(QString::fromUtf8(words[i]))) << texts[i].toStdString();
        EXPECT_TRUE(HasHangul(texts[i])) << texts[i].toStdString();
    }
}

TEST_F(QtKoreanTexts, TheProgramsQuestionShowsKoreanButtonsAndTheClickedOneAnswers)
{
    // The real modal box of the program's MsgBox, read and answered by a click as a user would.
    ASSERT_TRUE(InstallQtKoreanTexts());
    QStringList seen;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = ButtonTexts(*box, {QMessageBox::Yes, QMessageBox::No});
        QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(forms::MsgBox(QStringLiteral("저장하시겠습니까?"), forms::vbYesNo + forms::vbQuestion), forms::vbNo);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].contains(QStringLiteral("예"))) << seen[0].toStdString();
    EXPECT_TRUE(seen[1].contains(QStringLiteral("아니요"))) << seen[1].toStdString();
}

TEST_F(QtKoreanTexts, FileDialogAndCalendarReadKorean)
{
    ASSERT_TRUE(InstallQtKoreanTexts());
    QFileDialog dialog(nullptr, QStringLiteral("File Open"), dir.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const auto* lookIn = dialog.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_TRUE(HasHangul(lookIn->text())) << lookIn->text().toStdString();
    const auto* fileType = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
    ASSERT_NE(fileType, nullptr);
    EXPECT_TRUE(HasHangul(fileType->text())) << fileType->text().toStdString();

    // A calendar made after the start-up names months and days in Korean.
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().language(), QLocale::Korean);
    const auto* view = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(view, nullptr);
    QStringList days;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        days << view->model()->data(view->model()->index(0, column)).toString();
    for (const QString& day : days)
        if (!day.isEmpty())
            EXPECT_TRUE(HasHangul(day)) << days.join(",").toStdString();
    EXPECT_TRUE(HasHangul(calendar.locale().monthName(1))) << calendar.locale().monthName(1).toStdString();
}

TEST_F(QtKoreanTexts, AMissingOrBrokenTranslationLeavesEnglishAndTheProgramGoesOn)
{
    QFile broken(dir.filePath("broken/qtbase_ko.qm"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("broken")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a translation");
    broken.close();
    for (const QString& folder : {dir.filePath("missing"), dir.filePath("broken")}) {
        SCOPED_TRACE(folder.toStdString());
        // A good translation installed before is replaced by nothing: English again, no second translator.
        ASSERT_TRUE(InstallQtKoreanTexts());
        EXPECT_FALSE(InstallQtKoreanTexts(folder));
        EXPECT_EQ(Translators(), 0);
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(ButtonTexts(box, {QMessageBox::Yes, QMessageBox::No}), QStringList({"&Yes", "&No"}));
        // The locale is Korean all the same.
        EXPECT_EQ(QLocale().language(), QLocale::Korean);
    }
}

TEST_F(QtKoreanTexts, InstallingAgainKeepsOneTranslator)
{
    ASSERT_TRUE(InstallQtKoreanTexts());
    ASSERT_TRUE(InstallQtKoreanTexts(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    EXPECT_EQ(Translators(), 1);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("예")));
}

TEST_F(QtKoreanTexts, NumbersStayInTheCLocaleWithTheKoreanLocale)
{
    ASSERT_TRUE(InstallQtKoreanTexts());
    // Numbers of the program never go through the widgets' locale; the Korean one would read them alike.
    EXPECT_EQ(QString::number(1234.5), "1234.5");
    bool ok = false;
    EXPECT_EQ(QLocale().toDouble(QStringLiteral("1234.5"), &ok), 1234.5);
    EXPECT_TRUE(ok);
}

}  // namespace
