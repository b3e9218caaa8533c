// Code files, the code lists, the element-order file and the list-view helpers.

#include "MetaDocFixture.h"

#include "app/shell/MainMDI.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListView.h"
#include "platform/vb/VbRuntime.h"
#include "platform/fs/CappedFile.h"
#include "tests/support/UnreadableFiles.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The file is opened without text mode, so "\r" and "\n" are written as given. A failed ASSERT
// leaves only this helper, not the calling test. The bytes are on disk once the file object closes
// at the end.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program folder of the test's own, with a code folder copied from the build's.
class OwnProgramFolder {
public:
    // The copy lets a test remove or rewrite code files without touching the build's own. The
    // source folder is asked for first, and the variable is switched only after the copying. The
    // object must live as long as the test loads from the folder.
    OwnProgramFolder() : previous_(qgetenv("BORVANE_PROGRAM_DIR"))
    {
        const QString source = CodeFolder();
        QDir().mkpath(dir_.filePath(QStringLiteral("code")));
        for (const QString& name : QDir(source).entryList(QDir::Files))
            QFile::copy(source + '/' + name, dir_.filePath(QStringLiteral("code/") + name));
        qputenv("BORVANE_PROGRAM_DIR", QFile::encodeName(dir_.path()));
    }
    // This body runs before the members are destroyed, so the variable is put back before the
    // temporary folder is deleted.
    ~OwnProgramFolder() { qputenv("BORVANE_PROGRAM_DIR", previous_); }
    QString Code(const QString& name) const { return dir_.filePath(QStringLiteral("code/") + name); }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

TEST(CodeFileTest, LinesThatCount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.code"));
    // Skipped are comments, also indented ones, the blank line, the line without "=" and the one
    // with two. "\r\n", "\n" and a lone "\r" each end a line, so the tab entry is a line of its
    // own.
    WriteFile(path, "# 주석=1\n"
                    "   # 앞에 빈칸이 있는 주석=2\n"
                    "\n"
                    "등호 없음\n"
                    "둘=3=4\n"
                    "한국어=kor\r\n"
                    "  A = 01  \r"
                    "\t탭=5\n"
                    "빈값=\n");
    const CodeList list = LoadCodeFile(path);
    // The text before "=" becomes VALUE and the text after it KEY. Item counts from 1.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(1).VALUE, QStringLiteral("한국어"));
    EXPECT_EQ(list.Item(1).KEY, QStringLiteral("kor"));
    // Spaces next to "=" stay; the lookups compare trimmed texts.
    EXPECT_EQ(list.Item(2).VALUE, QStringLiteral("A "));
    EXPECT_EQ(list.Item(2).KEY, QStringLiteral(" 01"));
    // Found indexes count from 0, so Item(2) has index 1.
    EXPECT_EQ(FindCodeIndex(list, QStringLiteral("01")), 1);
    EXPECT_EQ(GetCodeKeyByValue(list, QStringLiteral("A")), QStringLiteral(" 01"));
    // Only spaces are trimmed, not tabs.
    EXPECT_EQ(list.Item(3).VALUE, QStringLiteral("\t탭"));
    // A line with nothing after "=" still counts, with an empty key.
    EXPECT_EQ(list.Item(4).KEY, QString());
    EXPECT_EQ(FindCodeIndex(CodeList(), QStringLiteral("kor")), -1);
    EXPECT_EQ(FindCodeIndex(list, QStringLiteral("KOR")), -1);  // case counts in lookups
    // A text that is not found gives an empty key, whereas an item number past the end throws.
    EXPECT_EQ(GetCodeKeyByValue(list, QStringLiteral("없음")), QString());
    EXPECT_THROW(list.Item(5), vb::VbError);
}

TEST(CodeFileTest, FailuresAreCodeFileErrors)
{
    QTemporaryDir dir;
    // Keys must differ by more than case: "ab" and "AB" clash here, although lookups tell them
    // apart. The third case holds bytes that are not valid UTF-8.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"key twice", "가=01\n나=01\n"},
        {"key twice in another case", "가=ab\n나=AB\n"},
        {"not UTF-8", "\xb0\xa1=01\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(QString::fromLatin1(name) + ".code");
        WriteFile(path, bytes);
        EXPECT_THROW(LoadCodeFile(path), CodeFileError);
    }
    // A missing file raises the same error type as bad content, so callers need only one catch.
    EXPECT_THROW(LoadCodeFile(dir.filePath(QStringLiteral("none.code"))), CodeFileError);
    // What cannot be read whole is refused at once with its reason.
    for (const UnreadableFile& f : MakeUnreadableFiles(dir.path(), fs::MaxTextFileBytes)) {
        // Caught by hand rather than with EXPECT_THROW because the message is checked too: it must
        // name the path and the reason.
        try {
            LoadCodeFile(f.path);
            ADD_FAILURE() << f.what << ": read";
        } catch (const CodeFileError& error) {
            EXPECT_EQ(QString::fromStdString(error.what()), "The code file \"" + f.path + "\" cannot be read: " + f.reason)
                << f.what;
        }
    }
}

class CodeListTest : public MetaDocFixture {};

TEST_F(CodeListTest, ShippedListsHoldTheKeysTheProgramNames)
{
    // Each key here must be present in its shipped list; removing or renaming one in a code file
    // fails this test.
    const std::vector<std::pair<short, QStringList>> named = {
        {kLangCodes, {"kor"}},      {kCharsetCodes, {"023"}},          {kScopeCodes, {"005"}},
        {kRoleCodes, {"002", "008", "010"}}, {kCountryCodes, {"KR"}}, {kFuncCodes, {"001"}},
        {kEllipCodes, {"1000"}},    {kGstCodes, {"2", "3"}},           {kTopicCatCodes, {"008"}},
        {kRtCodes, {"001"}},        {kDateTypeCodes, {"001"}},
    };
    // Index 0 is a valid hit, as only -1 means not found.
    for (const auto& [no, keys] : named)
        for (const QString& key : keys)
            EXPECT_GE(GetCodeIndex(no, key), 0) << no << " " << key.toStdString();
    EXPECT_GE(gCodeLists.ByNumber(kTmBasicPtCodes)->Count(), 2);
    // The numbered lists run from 1 to 14 without a gap; utmBasicPt is checked through its own
    // member below.
    for (short no = 1; no <= 14; ++no)
        EXPECT_GT(gCodeLists.ByNumber(no)->Count(), 0) << no;
    EXPECT_GT(gCodeLists.utmBasicPt.Count(), 0);
}

TEST_F(CodeListTest, LookupsByListNumber)
{
    const CodeList& lang = *gCodeLists.ByNumber(kLangCodes);
    // Spaces around the key searched for are ignored.
    EXPECT_EQ(GetCodeIndex(kLangCodes, QStringLiteral(" kor ")), FindCodeIndex(lang, QStringLiteral("kor")));
    EXPECT_EQ(GetCodeValue(kLangCodes, QStringLiteral("kor")), QStringLiteral("한국어"));
    EXPECT_EQ(GetCodeValue(kLangCodes, QStringLiteral("zzz")), QString());
    // The first key of the class list must be found at index 0 in that list and in none of the
    // other cases below.
    const QString classKey = gCodeLists.ByNumber(kClassCodes)->Item(1).KEY;
    // Numbers 0, 15 and -1 lie outside the lists and give -1 and an empty text instead of an
    // error. The last two rows name real lists that do not hold this key.
    const struct {
        short no;
        int index;
        QString value;
    } cases[] = {
        {0, -1, ""},
        {15, -1, ""},
        {-1, -1, ""},
        {kClassCodes, 0, ""},  // list 13 is known to GetCodeIndex, not to GetCodeValue
        {kDetailClassCodes, -1, ""},
        {kDateTypeCodes, -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetCodeIndex(c.no, classKey), c.index) << c.no;
        EXPECT_EQ(GetCodeValue(c.no, classKey), c.value) << c.no;
    }
    // The same list does answer for a key of its own, so its empty result above came from the key
    // and not from the list number.
    EXPECT_EQ(GetCodeValue(kDateTypeCodes, QStringLiteral("001")), QStringLiteral("생성"));
}

TEST_F(CodeListTest, MissingCodeFileShowsTheMessageAndEndsTheProgram)
{
    OwnProgramFolder folder;
    // One file missing from the copied folder is enough to make the whole load fail.
    QFile::remove(folder.Code(QStringLiteral("rt.code")));
    int ended = 0;
    const std::function<void()> previous = MainMDI::EndProgram();
    // Counts the call instead of ending the program, so that the test can go on and check the
    // message.
    MainMDI::EndProgram() = [&ended] { ++ended; };
    auto ui = ScriptedInteraction::Install();
    ui->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(LoadCodeLists());
    // Put back before the ASSERT below, which may leave the test early; otherwise the global would
    // keep a lambda that refers to the dead local ended.
    MainMDI::EndProgram() = previous;
    ASSERT_EQ(ui->Transcript().size(), 1u);
    EXPECT_EQ(ui->Transcript()[0].text, QStringLiteral("코드 파일을 읽는 중에 오류가 발생했습니다."));
    EXPECT_EQ(ui->Transcript()[0].title, QStringLiteral("오류"));
    EXPECT_EQ(ui->Transcript()[0].icon(), forms::vbCritical);
    EXPECT_EQ(ended, 1);
}

TEST_F(CodeListTest, ElementOrdersFromTheShippedFile)
{
    // Checked first because at() throws on a parent that is not there.
    ASSERT_TRUE(gElmOrders.count(QStringLiteral("MD_메타데이터")));
    const ElementOrder& root = gElmOrders.at(QStringLiteral("MD_메타데이터"));
    // Positions count from 0 among the children of one parent.
    EXPECT_EQ(root.at(QStringLiteral("메타데이터파일식별자")), 0);
    EXPECT_EQ(root.at(QStringLiteral("좌표계정보")), 9);
    EXPECT_EQ(root.at(QStringLiteral("데이터품질정보")), 13);
    EXPECT_EQ(gElmOrders.at(QStringLiteral("원점")).at(QStringLiteral("좌표계코드")), 0);
    ClearElementOrders();
    EXPECT_TRUE(gElmOrders.empty());
}

TEST_F(CodeListTest, BadOrderFilesAreCodeFileErrorsAndChangeNothing)
{
    OwnProgramFolder folder;
    // A line lists children parted by "/" and then, after "=", their parent. Both a repeated
    // parent, even in another case, and a child repeated under one parent are refused.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"parent twice", "A/B=P\nC=P\n"},
        {"child twice", "A/B/A=P\n"},
        {"parent twice in another case", "A=p\nB=P\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        WriteFile(folder.Code(QStringLiteral("ElmOrders.code")), bytes);
        // A copy taken before the failing load; the number of parents must be the same afterwards.
        const ElementOrders before = gElmOrders;
        EXPECT_THROW(LoadElementOrders(), CodeFileError);
        EXPECT_EQ(gElmOrders.size(), before.size());
    }
    QFile::remove(folder.Code(QStringLiteral("ElmOrders.code")));
    EXPECT_THROW(LoadElementOrders(), CodeFileError);
    // A valid file after the failures: the "#" line is skipped and the other two lines give one
    // parent each.
    WriteFile(folder.Code(QStringLiteral("ElmOrders.code")), "# 순서\nA/B/C=P\n 가 /나=Q\n");
    ASSERT_NO_THROW(LoadElementOrders());
    // Just P and Q remain: a successful load replaces the earlier orders instead of adding to
    // them.
    EXPECT_EQ(gElmOrders.size(), 2u);
    // C is the third of A/B/C, hence position 2.
    EXPECT_EQ(gElmOrders.at(QStringLiteral("P")).at(QStringLiteral("C")), 2);
    // Names are taken as they stand between the separators.
    EXPECT_EQ(gElmOrders.at(QStringLiteral("Q")).count(QStringLiteral("가 ")), 1u);
}

class frmListHost : public forms::Form {
public:
    // An empty form, there only because a ListView needs a host.
    frmListHost() : Form(QStringLiteral("frmListHost")) {}
};

TEST(ListViewHelperTest, ColumnsAndRows)
{
    frmListHost host;
    forms::ListView view(host, QStringLiteral("lstvwFormat"));
    // The zero width makes no column, so three widths give two headers, each 50 narrower than
    // asked: 3015 and 3150.
    InitListViewColumns(view, {3065, 3200, 0});
    ASSERT_EQ(view.ColumnHeaders.Count(), 2);
    EXPECT_EQ(view.ColumnHeaders(1).Width(), 3065 - 50);
    EXPECT_EQ(view.ColumnHeaders(2).Width(), 3200 - 50);
    EXPECT_TRUE(view.HideColumnHeaders());
    EXPECT_EQ(view.LabelEdit(), forms::lvwManual);
    EXPECT_EQ(view.View(), forms::lvwReport);
    // A second call adds its columns to those already there: 2 + 2 = 4. Callers that want a fresh
    // set must not call it twice on one view.
    InitListViewColumns(view, {3065, 3200, 0});
    EXPECT_EQ(view.ColumnHeaders.Count(), 4);

    // The first text becomes the item's text and the second its first subitem. The third is
    // dropped, even though the view has four columns by now.
    AddListViewRow(view, {QStringLiteral("shp"), QStringLiteral("."), QStringLiteral("hidden")});
    ASSERT_EQ(view.ListItems.Count(), 1);
    EXPECT_EQ(view.ListItems(1).Text(), QStringLiteral("shp"));
    EXPECT_EQ(view.ListItems(1).SubItems(1), QStringLiteral("."));
    EXPECT_EQ(view.ListItems(1).SubItems(2), QString());
    // A row needs at least one text, since the first one makes the item.
    EXPECT_THROW(AddListViewRow(view, {}), vb::VbError);
}

}  // namespace
