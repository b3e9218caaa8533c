// The real save dialog takes the name as the user typed it, and a name too long for the folder is
// refused with a message saying the limit; a busy command's wait cursor gives way to the ordinary
// pointer while a box waits for the user.
#include "platform/forms/Interaction.h"
#include "platform/forms/WaitCursor.h"
#include "tests/support/RealMessageBoxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Plays the user at the save dialog: types the name and presses Enter; should the dialog still be
// there a while after (the name refused, or 저장 greyed out), presses Escape. The message boxes on the
// way are answered by RealMessageBoxes.
class SaveDialogUser {
public:
    explicit SaveDialogUser(const QString& typed) : typed_(typed)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

private:
    void Poll()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || (since_.isValid() && since_.elapsed() < 400))
            return;
        since_.restart();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (typedOnce_ || !name) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        typedOnce_ = true;
        name->setFocus();
        name->setText(typed_);
        QTest::keyClick(name, Qt::Key_Return);
    }

    QString typed_;
    bool typedOnce_ = false;
    QElapsedTimer since_;
    QTimer timer_;
};

TEST(SaveDialog, TakesTheNameAsTypedAndSaysTheLimitOfALongOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    const QString tooLong = QStringLiteral("파일 이름이 너무 깁니다.\r\n이름은 255바이트(한글 85자)까지 쓸 수 있습니다.");
    struct Case {
        QString typed;
        QString chosen;    // the path given back; empty: cancelled
        QStringList boxes;
    };
    const std::vector<Case> cases{
        {"plain", folder + "/plain", {}},
        {"q\"uo'te", folder + "/q\"uo'te", {}},
        {"\"a\" \"b\"", folder + "/\"a\" \"b\"", {}},
        {QString(300, u'a'), QString(), {tooLong}},
        // 100 characters but 300 bytes: Qt counted characters and let it through.
        {QString(100, u'가'), QString(), {tooLong}},
        {QString(255, u'a'), folder + "/" + QString(255, u'a'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        SaveDialogUser user(c.typed);
        forms::FileDialogRequest request;
        request.title = QStringLiteral("Save");
        request.filter = QStringLiteral("모든 파일|*.*");
        request.initDir = folder;
        const forms::FileDialogResult result = forms::ui().ShowSave(request);
        EXPECT_EQ(result.cancelled, c.chosen.isEmpty());
        EXPECT_EQ(result.fileName, c.chosen);
        EXPECT_EQ(boxes.Texts(), c.boxes);
    }
}

TEST(SaveDialog, ABoxShownUnderTheWaitCursorShowsTheOrdinaryPointer)
{
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    std::vector<int> seen;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) && seen.empty())
            seen.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1);
    });
    look.start();
    {
        const forms::WaitCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        forms::MsgBox(QStringLiteral("확인"));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(seen, std::vector<int>{Qt::ArrowCursor});
    // Without a wait cursor a box pushes nothing.
    seen.clear();
    forms::MsgBox(QStringLiteral("확인"));
    EXPECT_EQ(seen, std::vector<int>{-1});
}

}  // namespace
