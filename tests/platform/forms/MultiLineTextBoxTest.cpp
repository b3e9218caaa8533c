// The multi-line text box keeps the text it was given exactly (CR LF line breaks included) until the user
// edits it; the user's line breaks are those of the text given.
#include "TestForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace forms;

namespace {

class frmMemo : public Form {
public:
    frmMemo() : Form(QStringLiteral("frmMemo"))
    {
        txtRemark.Change = [this] { log << txtRemark.Text(); };
    }
    MultiLineTextBox txtRemark{*this, QStringLiteral("txtRemark")};
    QStringList log;   // the text each Change saw
};

class MultiLineText : public FormsTest {
protected:
    void SetUp() override { f = &Instance<frmMemo>(); }
    frmMemo* f = nullptr;
};

}  // namespace

TEST_F(MultiLineText, WhatIsSetIsReadBackExactly)
{
    const QString texts[] = {
        QStringLiteral("풍화토\r\n풍화암\r\n"),
        QStringLiteral("one\ntwo"),
        QStringLiteral("a\r\n\r\nb"),
        QStringLiteral("mixed\r\nbreaks\nand\rbare CR"),
        QStringLiteral("no break"),
        QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        f->txtRemark.SetText(text);
        EXPECT_EQ(f->txtRemark.Text(), text);
    }
}

TEST_F(MultiLineText, ChangeRunsOnceForEveryRealChangeOfTheText)
{
    f->txtRemark.SetText(QStringLiteral("a\r\nb"));
    f->txtRemark.SetText(QStringLiteral("a\r\nb"));   // the same text: no Change
    f->txtRemark.SetText(QStringLiteral("a\nb"));     // the same lines, another text: Change
    f->txtRemark.SetText(QString());
    EXPECT_EQ(f->log, QStringList({QStringLiteral("a\r\nb"), QStringLiteral("a\nb"), QString()}));
}

TEST_F(MultiLineText, TheUsersEditsKeepTheLineBreaksOfTheText)
{
    struct Case {
        const char* what;
        QString set;
        const char* typed;   // at the end of the text; "\r" is the Enter key
        QString expected;
    };
    const Case cases[] = {
        {"CR LF text", QStringLiteral("a\r\nb"), "c\rd", QStringLiteral("a\r\nbc\r\nd")},
        {"text without breaks", QStringLiteral("a"), "\rb", QStringLiteral("a\r\nb")},
        {"empty box", QString(), "x\ry", QStringLiteral("x\r\ny")},
        {"LF text", QStringLiteral("a\nb"), "\rc", QStringLiteral("a\nb\nc")},
    };
    ShowActive(*f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f->txtRemark.SetText(c.set);
        f->txtRemark.SetFocus();
        f->txtRemark.moveCursor(QTextCursor::End);
        for (const char* p = c.typed; *p; ++p) {
            if (*p == '\r')
                QTest::keyClick(&f->txtRemark, Qt::Key_Return);
            else
                QTest::keyClicks(&f->txtRemark, QString(QChar::fromLatin1(*p)));
        }
        EXPECT_EQ(f->txtRemark.Text(), c.expected);
        EXPECT_EQ(f->log.back(), c.expected);
    }
}

TEST_F(MultiLineText, AnEditUndoneGivesBackTheTextAsItWasSet)
{
    ShowActive(*f);
    const QString text = QStringLiteral("one\r\ntwo");
    f->txtRemark.SetText(text);
    f->txtRemark.SetFocus();
    f->txtRemark.moveCursor(QTextCursor::End);
    QTest::keyClicks(&f->txtRemark, QStringLiteral("x"));
    EXPECT_EQ(f->txtRemark.Text(), QStringLiteral("one\r\ntwox"));
    QTest::keyClick(&f->txtRemark, Qt::Key_Backspace);
    EXPECT_EQ(f->txtRemark.Text(), text);
}

// Locked, the box of several lines is passed over by Tab as a one-line box is, and a click still reaches
// it; unlocked, Tab stops there again.
TEST_F(MultiLineText, TabPassesOverTheBoxWhileItIsLocked)
{
    QLineEdit before(f);
    QLineEdit after(f);
    QWidget::setTabOrder(&before, &f->txtRemark);
    QWidget::setTabOrder(&f->txtRemark, &after);
    ShowActive(*f);
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        f->txtRemark.SetLocked(locked);
        before.setFocus();
        QTest::keyClick(&before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), locked ? static_cast<QWidget*>(&after) : &f->txtRemark);
    }
    f->txtRemark.SetLocked(true);
    QTest::mouseClick(f->txtRemark.viewport(), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), &f->txtRemark);
    f->txtRemark.SetLocked(false);
}
