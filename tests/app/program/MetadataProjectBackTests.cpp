// The metadata editor's document when the last project comes back with a switch of windows: the main
// window's 입력 → "Borvane 데이터 관리시스템" and the editor's 입력 → "Borvane 현장결과 입력시스템" connect
// the project closed before. The editor shows that project's document at once, so that what the user
// types next is kept when the editor's window is restored and maximised; input typed before the project
// came back is asked about, never dropped unasked.

#include "tests/app/program/ProgramFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/metadata/Mainmeta.h"
#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/identification/UctrlIDInfo.h"
#include "platform/forms/TypedInput.h"

#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

Mainmeta& Editor() { return forms::Instance<Mainmeta>(); }

UctrlIDInfo& Identification() { return *dynamic_cast<UctrlIDInfo*>(Editor().Section(kIDInfoTab).Control()); }

// The linkage of the point of contact of the record shown, as the document holds it.
QString StoredLinkage()
{
    const std::vector<xml::Element> records = gMetaDoc->DocumentElement().GetElementsByTagName("식별정보");
    if (gIDInfoIdx < 1 || static_cast<size_t>(gIDInfoIdx) > records.size())
        return "(no record)";
    return FirstTextBelow(FirstBelow(records[static_cast<size_t>(gIDInfoIdx - 1)], "공간정보연락처"), "연결위치");
}

class MetadataProjectBack : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        xmlPath = QFileInfo(site).path() + "/" + QFileInfo(site).completeBaseName() + ".xml";
        ASSERT_NO_FATAL_FAILURE(MakeSiteMetadata());
        ASSERT_TRUE(QFileInfo::exists(xmlPath));
        ASSERT_FALSE(forms::InputTyped(Editor()));
    }

    // The frame active, the record's point of contact on show.
    void ActivateEditor()
    {
        QApplication::setActiveWindow(&*frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*frame));
        Identification().SSTabIdInfo.SetTab(1);
        QApplication::processEvents();
    }

    // ╋ clicked, then keys typed into the linkage box after a click on it, then a click into the
    // editor's outline tree.
    static void AddRecordAndTypeLinkage(const QString& keys)
    {
        UctrlIDInfo& section = Identification();
        QTest::mouseClick(&section.cmdAdd, Qt::LeftButton);
        section.SSTabIdInfo.SetTab(1);
        QApplication::processEvents();
        QTest::mouseClick(&section.IIRT.txtLinkage, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), &section.IIRT.txtLinkage);
        TypeKeys(section.IIRT.txtLinkage, keys);
        ASSERT_EQ(section.IIRT.txtLinkage.Text(), keys);
        forms::TreeView& tree = Editor().tvMetaData;
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.topLevelItem(0)).center());
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &tree);
    }

    // The editor's window restored, then maximised, as its title bar's buttons do.
    static void RestoreAndMaximise()
    {
        Editor().Outer().showNormal();
        QApplication::processEvents();
        Editor().Outer().showMaximized();
        QApplication::processEvents();
    }

    QString Question() const
    {
        return "[메타데이터 입력] 창에 저장하지 않은 입력이 있습니다.\r\n파일: " + xmlPath + "\r\n저장하시겠습니까?";
    }

    QString xmlPath;
};

// The project closed with the editor set aside, then the main window's switch to the editor: the
// editor shows the project's document, and a linkage typed into a new record stays in its box and in
// its own element through a click into the tree, a restore and a maximise, with no question.
TEST_F(MetadataProjectBack, ALinkageTypedAfterTheSwitchStaysThroughRestoreAndMaximise)
{
    frame->childItem(1)->trigger();  // the frame's 입력 → "Borvane 현장결과 입력시스템"
    ASSERT_FALSE(Editor().Visible());
    Main().FileExit.Action().trigger();  // 프로젝트 닫기
    ASSERT_FALSE(IsDBConnected());
    ASSERT_TRUE((*ui)->Messages().empty());

    Main().child(2).Action().trigger();
    ASSERT_TRUE(Editor().Visible());
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(Editor().Caption(), "메타데이터 입력 - " + xmlPath);
    EXPECT_EQ(gIDInfoCnt, 2);

    ASSERT_NO_FATAL_FAILURE(ActivateEditor());
    ASSERT_NO_FATAL_FAILURE(AddRecordAndTypeLinkage("2007-05-31"));
    EXPECT_EQ(StoredLinkage(), "2007-05-31");
    const short record = gIDInfoIdx;

    RestoreAndMaximise();
    EXPECT_EQ(gIDInfoIdx, record);
    EXPECT_EQ(Identification().IIRT.txtLinkage.Text(), "2007-05-31");
    EXPECT_EQ(StoredLinkage(), "2007-05-31");
    EXPECT_TRUE(forms::InputTyped(Editor()));
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_EQ(Editor().Caption(), "메타데이터 입력 - " + xmlPath);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
}

// A linkage typed into the document of no project (the project closed while the editor was shown), then
// the editor's own switch to the main window, which connects the project again: the editor asks about
// the input in the real box. 취소 keeps it shown through the way back and a restore and maximise;
// 저장 안 함 shows the project's document.
TEST_F(MetadataProjectBack, InputTypedBeforeTheProjectCameBackIsAskedAbout)
{
    const std::pair<RealMessageBoxes::Answer, bool> cases[] = {{RealMessageBoxes::Answer::ClickCancel, true},
                                                               {RealMessageBoxes::Answer::ClickNo, false}};
    for (const auto& [answer, kept] : cases) {
        SCOPED_TRACE(kept ? "취소" : "저장 안 함");
        if (!IsDBConnected())
            OpenSite();
        if (!Editor().Visible())
            Main().child(2).Action().trigger();
        ASSERT_TRUE(Editor().Visible());
        Main().FileExit.Action().trigger();  // 프로젝트 닫기, the editor shown
        ASSERT_FALSE(IsDBConnected());
        (*ui)->Clear();
        ASSERT_NO_FATAL_FAILURE(ActivateEditor());
        ASSERT_NO_FATAL_FAILURE(AddRecordAndTypeLinkage("2007-05-31"));

        QStringList told;
        {
            RealMessageBoxes boxes(answer);
            Editor().child(1).Action().trigger();
            told = boxes.Texts();
        }
        EXPECT_EQ(told, QStringList{Question()});
        EXPECT_TRUE(IsDBConnected());
        ASSERT_FALSE(Editor().Visible());

        Main().child(2).Action().trigger();
        ASSERT_TRUE(Editor().Visible());
        ASSERT_NO_FATAL_FAILURE(ActivateEditor());
        RestoreAndMaximise();
        if (kept) {
            EXPECT_EQ(Identification().IIRT.txtLinkage.Text(), "2007-05-31");
            EXPECT_EQ(StoredLinkage(), "2007-05-31");
            EXPECT_TRUE(forms::InputTyped(Editor()));
        } else {
            EXPECT_EQ(gIDInfoCnt, 2);
            EXPECT_NE(Identification().IIRT.txtLinkage.Text(), "2007-05-31");
            EXPECT_FALSE(forms::InputTyped(Editor()));
        }
        EXPECT_EQ(Editor().Caption(), "메타데이터 입력 - " + xmlPath);
        EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
        // The case after 취소 starts afresh: the input let go.
        forms::SetInputTyped(Editor(), false);
    }
}

}  // namespace
