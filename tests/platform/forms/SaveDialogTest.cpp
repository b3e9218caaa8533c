// The real open and save dialogs take the name as the user typed it, and a name too long for the
// folder (or for the limit the save dialog was given) is refused with a message saying the limit; a
// busy command's wait cursor gives way to the ordinary pointer while a box waits for the user.
#include "platform/forms/Interaction.h"
#include "platform/forms/WaitCursor.h"
#include "tests/support/RealMessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Plays the user at the open or save dialog: types the name and presses Enter; should the dialog still be
// there once the Enter has been handled (the name refused, or 저장 greyed out), presses Escape. The
// dialog takes or refuses the name within the key's handling, the refusing box answered by
// RealMessageBoxes in the meantime.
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
        if (pressing_ || !dialog || !dialog->isVisible())
            return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (typedOnce_ || !name) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        typedOnce_ = true;
        name->setFocus();
        name->setText(typed_);
        pressing_ = true;  // the boxes the key brings up run this timer too
        QTest::keyClick(name, Qt::Key_Return);
        pressing_ = false;
    }

    QString typed_;
    bool typedOnce_ = false;
    bool pressing_ = false;
    QTimer timer_;
};

// The user's name typed into the dialog `show` opens for `request`: the file chosen and the texts of
// the boxes shown on the way.
struct Typed {
    forms::FileDialogResult result;
    QStringList boxes;
};

Typed TypeName(const QString& typed, const forms::FileDialogRequest& request,
               forms::FileDialogResult (forms::Interaction::*show)(const forms::FileDialogRequest&))
{
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    SaveDialogUser user(typed);
    Typed answered;
    answered.result = (forms::ui().*show)(request);
    answered.boxes = boxes.Texts();
    return answered;
}

QString TooLong(int bytes)
{
    return QStringLiteral("파일 이름이 너무 깁니다.\r\n이름은 %1바이트(한글 %2자)까지 쓸 수 있습니다.").arg(bytes).arg(bytes / 3);
}

// Also with a name limit of the dialog's own (a new project's), counted without the extension.
TEST(SaveDialog, TakesTheNameAsTypedAndSaysTheLimitOfALongOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    struct Case {
        QString typed;
        int maxNameBytes;
        QString chosen;    // the path given back; empty: cancelled
        QStringList boxes;
    };
    const std::vector<Case> cases{
        {"plain", 0, folder + "/plain", {}},
        {"q\"uo'te", 0, folder + "/q\"uo'te", {}},
        {"\"a\" \"b\"", 0, folder + "/\"a\" \"b\"", {}},
        {QString(300, u'a'), 0, QString(), {TooLong(255)}},
        // 100 characters but 300 bytes: Qt counted characters and let it through.
        {QString(100, u'가'), 0, QString(), {TooLong(255)}},
        {QString(255, u'a'), 0, folder + "/" + QString(255, u'a'), {}},
        {QString(79, u'가'), 236, QString(), {TooLong(236)}},
        {QString(237, u'a') + ".mdb", 236, QString(), {TooLong(236)}},
        {QString(78, u'가'), 236, folder + "/" + QString(78, u'가'), {}},
        {QString(236, u'a') + ".mdb", 236, folder + "/" + QString(236, u'a') + ".mdb", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        forms::FileDialogRequest request;
        request.title = QStringLiteral("Save");
        request.filter = QStringLiteral("모든 파일|*.*");
        request.initDir = folder;
        request.maxNameBytes = c.maxNameBytes;
        const Typed answered = TypeName(c.typed, request, &forms::Interaction::ShowSave);
        EXPECT_EQ(answered.result.cancelled, c.chosen.isEmpty());
        EXPECT_EQ(answered.result.fileName, c.chosen);
        EXPECT_EQ(answered.boxes, c.boxes);
    }
}

// The open dialog takes a typed name holding quotes as typed: an existing file opens, a missing one is
// told by its whole name and the dialog stays. Qt read the quotes as a list of names and looked for "q".
TEST(OpenDialog, TakesANameWithQuotesAsTyped)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.path() + "/q\"uo'te/q\"uo'te.mdb";
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/q\"uo'te"));
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
    forms::FileDialogRequest request;
    request.title = QStringLiteral("Open Project");
    request.filter = QStringLiteral("*.mdb|*.mdb");
    request.initDir = dir.path();
    for (const QString& typed : {file, QString("q\"uo'te/q\"uo'te.mdb")}) {
        SCOPED_TRACE(typed.toStdString());
        const Typed answered = TypeName(typed, request, &forms::Interaction::ShowOpen);
        EXPECT_EQ(answered.result.fileName, file);
        EXPECT_EQ(answered.boxes, QStringList());
    }
    const Typed missing = TypeName("q\"uo'te/nowhere \"x\".mdb", request, &forms::Interaction::ShowOpen);
    EXPECT_TRUE(missing.result.cancelled);
    ASSERT_EQ(missing.boxes.size(), 1);
    EXPECT_TRUE(missing.boxes.front().startsWith("nowhere \"x\".mdb")) << missing.boxes.front().toStdString();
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
