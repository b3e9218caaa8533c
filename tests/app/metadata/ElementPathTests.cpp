// Element paths, ordered insertion, removal and the value attribute of the metadata document.

#include "MetaDocFixture.h"

#include "platform/vb/VbRuntime.h"

namespace {

using ElementPathTest = MetaDocFixture;

TEST_F(ElementPathTest, EmptyPathReturnsTheRoot)
{
    EXPECT_EQ(GetElementByPath({}), Root());
    EXPECT_EQ(Root().TagName(), QStringLiteral("MD_메타데이터"));
}

// Step indexes count from 0, so index 2 asks for a third element. One exists by then, so two more
// have to be made.
TEST_F(ElementPathTest, PathToTheThirdIdentificationCreatesTwo)
{
    // 배포정보 is created before 메타데이터파일식별자, yet the final child list has them the other way round.
    // Position therefore comes from the element order, not from the order of the calls.
    Walk({{QStringLiteral("배포정보"), 0}});
    Walk({{QStringLiteral("메타데이터파일식별자"), 0}});
    const xml::Element first = Walk({{QStringLiteral("식별정보"), 0}});
    const xml::Element third = Walk({{QStringLiteral("식별정보"), 2}});
    const auto all = Root().GetElementsByTagName(QStringLiteral("식별정보"));
    // Asserted rather than expected, because all[2] below would be out of range with fewer
    // matches.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[2], third);
    EXPECT_EQ(Children(Root()), QStringList({"메타데이터파일식별자", "배포정보", "식별정보", "식별정보", "식별정보"}));
}

TEST_F(ElementPathTest, SamePathTwiceCreatesNothingTheSecondTime)
{
    const std::vector<clsElmDesc> path = {{QStringLiteral("메타데이터연락정보"), 0}, {QStringLiteral("연락정보"), 0},
                                          {QStringLiteral("주소"), 0}, {QStringLiteral("도시"), 0}};
    const xml::Element first = Walk(path);
    // The whole serialized document is compared, so a stray element at any depth would show, not
    // just one on the path.
    const QString before = gMetaDoc->Xml();
    EXPECT_EQ(Walk(path), first);
    EXPECT_EQ(gMetaDoc->Xml(), before);
    // The "*" match counts descendants and leaves out the root itself: four steps make four
    // elements.
    EXPECT_EQ(Root().GetElementsByTagName(QStringLiteral("*")).size(), 4u);
}

TEST_F(ElementPathTest, DeeperElementOfTheSameNameCountsAsExisting)
{
    // 연결위치 below 온라인자원 is found by a step from the root, as every descendant counts.
    const xml::Element deep = Walk({{QStringLiteral("메타데이터연락정보"), 0}, {QStringLiteral("연락정보"), 0},
                                    {QStringLiteral("온라인자원"), 0}, {QStringLiteral("연결위치"), 0}});
    EXPECT_EQ(GetOrCreateElement(Root(), QStringLiteral("연결위치"), 0), deep);
    // A new one is always a direct child.
    const xml::Element second = GetOrCreateElement(Root(), QStringLiteral("연결위치"), 1);
    EXPECT_EQ(second.ParentNode(), Root());
}

TEST_F(ElementPathTest, NegativeIndexFindsNothing)
{
    // A negative index in the last step yields a null element and creates nothing, so the root
    // stays empty.
    EXPECT_TRUE(Walk({{QStringLiteral("배포정보"), -1}}).IsNull());
    EXPECT_FALSE(Root().HasChildNodes());
    ClearPathCollection();
    // Here the negative step is followed by another one, which has no parent element to start
    // from, so the call throws instead of returning null.
    EXPECT_THROW(GetElementByPath({{QStringLiteral("배포정보"), -1}, {QStringLiteral("배포포맷"), 0}}), vb::VbError);
    EXPECT_THROW(GetValueAttribute(xml::Element()), xml::Error);
}

TEST_F(ElementPathTest, NoDocumentIsAnError)
{
    gMetaDoc.reset();
    EXPECT_THROW(GetElementByPath({{QStringLiteral("배포정보"), 0}}), vb::VbError);
    // With a document but no root, the empty path returns the null root quietly, while a path with
    // a step throws because there is nothing to step from.
    gMetaDoc = NewMetaDocument();  // no document element yet
    EXPECT_TRUE(GetElementByPath({}).IsNull());
    EXPECT_THROW(GetElementByPath({{QStringLiteral("배포정보"), 0}}), vb::VbError);
}

// One row of the insertion table: the children a parent P starts with, the name put in, and the
// full child list expected afterwards.
struct InsertionCase {
    const char* name;
    QString order;       // order line of parent "P"; empty = none
    QStringList before;  // children before the insertion
    QString inserted;
    QStringList after;
};

TEST_F(ElementPathTest, OrderedInsertion)
{
    // In the unlisted-child row, B has rank 1. The scan passes A (rank 0), meets X, which has no
    // rank, and gives up, so B is appended at the end even though C (rank 2) is there to go
    // before.
    const std::vector<InsertionCase> cases = {
        {"listed before an existing sibling", "A/B/C", {"A", "C"}, "B", {"A", "B", "C"}},
        {"first of all", "A/B/C", {"B", "C"}, "A", {"A", "B", "C"}},
        {"after the others of its name", "A/B/C", {"A", "B", "B", "C"}, "B", {"A", "B", "B", "B", "C"}},
        {"scan stops at an unlisted child", "A/B/C", {"A", "X", "C"}, "B", {"A", "X", "C", "B"}},
        {"unlisted name goes last", "A/B/C", {"A", "C"}, "Z", {"A", "C", "Z"}},
        {"parent without an order line", "", {"C", "A"}, "B", {"C", "A", "B"}},
        {"empty parent", "A/B/C", {}, "B", {"B"}},
        {"order names compared without case", "a/b/c", {"A", "C"}, "B", {"A", "B", "C"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the row that has no order line would still use the ranks the previous row
        // left for P.
        ClearElementOrders();
        if (!c.order.isEmpty()) {
            // A name's position in the line is its rank: A/B/C gives A 0, B 1 and C 2.
            const QStringList names = c.order.split('/');
            for (int i = 0; i < names.size(); ++i)
                gElmOrders[QStringLiteral("P")][names[i]] = i;
        }
        ASSERT_TRUE(gMetaDoc->LoadXML(QStringLiteral("<P/>")));
        const xml::Element parent = Root();
        for (const QString& name : c.before)
            parent.AppendChild(gMetaDoc->CreateElement(name));
        // The new element belongs to the document but has no place in the tree until
        // InsertChildInOrder attaches it.
        const xml::Element added = gMetaDoc->CreateElement(c.inserted);
        InsertChildInOrder(parent, added);
        EXPECT_EQ(Children(parent), c.after);
        EXPECT_EQ(added.ParentNode(), parent);
    }
}

TEST_F(ElementPathTest, OrderScanStopsAtText)
{
    ClearElementOrders();
    gElmOrders[QStringLiteral("P")] = {{QStringLiteral("A"), 0}, {QStringLiteral("B"), 1}, {QStringLiteral("C"), 2}};
    gMetaDoc->SetValidateOnParse(false);
    // By rank A (0) belongs before C (2), but the leading text node ends the scan first, so A is
    // appended.
    ASSERT_TRUE(gMetaDoc->LoadXML(QStringLiteral("<P>text<C/></P>")));
    InsertChildInOrder(Root(), gMetaDoc->CreateElement(QStringLiteral("A")));
    EXPECT_EQ(Children(Root()), QStringList({"C", "A"}));
}

TEST_F(ElementPathTest, AppendElementSetsTextAndOrder)
{
    const xml::Element phone = Walk({{QStringLiteral("메타데이터연락정보"), 0}, {QStringLiteral("연락정보"), 0},
                                     {QStringLiteral("전화"), 0}});
    // 팩스 goes in first and still ends up last, since 음성 precedes it in the order. A repeated 음성
    // lands behind the one already there.
    AppendElement(phone, QStringLiteral("팩스"), QStringLiteral("02-111"));
    AppendElement(phone, QStringLiteral("음성"), QStringLiteral("02-222"));
    // Markup characters passed as text must come back as the same text, not be parsed as an
    // element.
    const xml::Element second = AppendElement(phone, QStringLiteral("음성"), QStringLiteral("A & B <C>"));
    EXPECT_EQ(Children(phone), QStringList({"음성", "음성", "팩스"}));
    EXPECT_EQ(second.Text(), QStringLiteral("A & B <C>"));
    EXPECT_EQ(phone.GetElementsByTagName(QStringLiteral("음성"))[1], second);
}

// The cases show that only two combinations remove anything: an index from 0 without removeAll, or
// -1 together with removeAll.
struct RemovalCase {
    const char* name;
    short index;
    bool removeAll;
    int left;  // 음성 elements left of three
    // The texts are 1, 2 and 3, so this tells which element went: removing index 0 leaves 2 in
    // front, removing index 1 leaves 1.
    int firstLeftNo;  // number in the text of the first one left (0: none)
};

TEST_F(ElementPathTest, RemoveElementsByTagFlags)
{
    const std::vector<RemovalCase> cases = {
        {"one by index", 1, false, 2, 1},
        {"first by index", 0, false, 2, 2},
        {"all", -1, true, 0, 0},
        {"all with index 0 removes nothing", 0, true, 3, 1},
        {"index -1 without all removes nothing", -1, false, 3, 1},
        {"all with index 2 removes nothing", 2, true, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading the template gives each case exactly three 음성 elements, whatever the case
        // before removed.
        ASSERT_TRUE(gMetaDoc->LoadXML(MetaTemplateText()));
        const xml::Element phone = Walk({{QStringLiteral("메타데이터연락정보"), 0}, {QStringLiteral("연락정보"), 0},
                                         {QStringLiteral("전화"), 0}});
        for (int i = 1; i <= 3; ++i)
            AppendElement(phone, QStringLiteral("음성"), QString::number(i));
        RemoveElementsByTag(c.index, phone, QStringLiteral("음성"), c.removeAll);
        const auto left = phone.GetElementsByTagName(QStringLiteral("음성"));
        ASSERT_EQ(static_cast<int>(left.size()), c.left);
        // When nothing is left, left[0] does not exist.
        if (c.firstLeftNo) {
            EXPECT_EQ(left[0].Text(), QString::number(c.firstLeftNo));
        }
    }
}

TEST_F(ElementPathTest, RemovalErrors)
{
    const xml::Element phone = Walk({{QStringLiteral("메타데이터연락정보"), 0}, {QStringLiteral("연락정보"), 0},
                                     {QStringLiteral("전화"), 0}});
    AppendElement(phone, QStringLiteral("음성"), QStringLiteral("1"));
    // Beyond the matches, and a match that is no child of the given parent.
    EXPECT_THROW(RemoveElementsByTag(1, phone, QStringLiteral("음성"), false), xml::Error);
    // The search covers all descendants, so 음성 is found from the root, but it can only be removed
    // through its own parent 전화.
    EXPECT_THROW(RemoveElementsByTag(0, Root(), QStringLiteral("음성"), false), xml::Error);
    EXPECT_THROW(RemoveElementsByTag(-1, Root(), QStringLiteral("음성"), true), xml::Error);
    // Still one match, so the three failed calls changed nothing.
    EXPECT_EQ(phone.GetElementsByTagName(QStringLiteral("음성")).size(), 1u);
    // RemoveNode takes a node from its parent; the root has none.
    RemoveNode(phone);
    EXPECT_TRUE(Root().GetElementsByTagName(QStringLiteral("전화")).empty());
    EXPECT_THROW(RemoveNode(Root()), vb::VbError);
    // The first RemoveNode detached phone, so it now has no parent either.
    EXPECT_THROW(RemoveNode(phone), vb::VbError);
}

TEST_F(ElementPathTest, GetValueAttribute)
{
    const xml::Element code = Walk({{QStringLiteral("메타데이터언어"), 0}, {QStringLiteral("언어코드"), 0}});
    EXPECT_FALSE(code.HasAttribute(QStringLiteral("value")));
    // Asking for the attribute adds an empty one when the element has none, so this getter can
    // change the document.
    const xml::Attribute made = GetValueAttribute(code);
    EXPECT_EQ(made.NodeName(), QStringLiteral("value"));
    EXPECT_EQ(made.Value(), QString());
    EXPECT_TRUE(code.HasAttribute(QStringLiteral("value")));
    // The returned attribute is live: a value set through it is seen by the next lookup.
    made.SetValue(QStringLiteral("kor"));
    // An element that has one gets it back unchanged.
    const xml::Attribute again = GetValueAttribute(code);
    EXPECT_EQ(again, made);
    EXPECT_EQ(again.Value(), QStringLiteral("kor"));
    EXPECT_EQ(code.FirstAttribute(), made);
}

TEST(DateTest, CompleteDate)
{
    // A missing or ## month becomes 06 and a missing or ## day becomes 15. The exception is a
    // two-part date, whose month is kept as it stands: 2005-## gives 2005-##-15. Four parts give
    // an empty result.
    const std::vector<std::pair<QString, QString>> cases = {
        {"2005", "2005-06-15"},       {"2005-03", "2005-03-15"},    {"2005-##-##", "2005-06-15"},
        {"2005-03-##", "2005-03-15"}, {"2005-##", "2005-##-15"},    {"", ""},
        {"2005-03-15-01", ""},        {"2005-##-03", "2005-06-03"}, {"2005-03-15", "2005-03-15"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CompleteDate(in), out) << in.toStdString();
}

TEST(DateTest, FormatDate8)
{
    // The text is cut by position into 4, 2 and 2 characters and always joined with two hyphens,
    // so short input leaves empty parts and anything past the eighth character is dropped.
    const std::vector<std::pair<QString, QString>> cases = {
        {"20050315", "2005-03-15"}, {"200503151234", "2005-03-15"}, {"2005", "2005--"}, {"", "--"}, {"200503", "2005-03-"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(FormatDate8(in), out) << in.toStdString();
}

TEST_F(ElementPathTest, SetMetadataDate)
{
    // These two neighbours exist first so that the date has to be inserted between them.
    Walk({{QStringLiteral("메타데이터언어"), 0}});
    Walk({{QStringLiteral("메타데이터표준명"), 0}});
    SetMetadataDate(QStringLiteral("2026-12-13"));
    const auto dates = Root().GetElementsByTagName(QStringLiteral("메타데이터생성일자"));
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0].Text(), QStringLiteral("20261213"));
    EXPECT_EQ(Children(Root()), QStringList({"메타데이터언어", "메타데이터생성일자", "메타데이터표준명"}));
    SetMetadataDate(QStringLiteral("2027-01-02"));
    EXPECT_EQ(Root().GetElementsByTagName(QStringLiteral("메타데이터생성일자"))[0].Text(), QStringLiteral("20270102"));
    // Empty text leaves none, whether or not one existed.
    for (int i = 0; i < 2; ++i) {
        // The first pass removes the existing date; the second runs with none there and must not
        // fail.
        SetMetadataDate(QString());
        EXPECT_TRUE(Root().GetElementsByTagName(QStringLiteral("메타데이터생성일자")).empty());
    }
    // A writer's path in the making is left alone.
    gElmPath.push_back({QStringLiteral("배포정보"), 0});
    // gElmPath is shared state, so setting the date must neither clear it nor add steps to it.
    SetMetadataDate(QStringLiteral("2026-01-01"));
    EXPECT_EQ(gElmPath.size(), 1u);
}

}  // namespace
