// The XML layer: parsing with and without validation, the parse-error record, the element tree,
// literal text, serialised text and saving in the declared encoding.

#include "platform/xml/Document.h"
#include "platform/xml/ErrorQuote.h"

#include "tests/support/EucKr.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <iconv.h>
#include <unistd.h>

namespace {

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

const QString kDtd = QStringLiteral(
    "<!ELEMENT 뿌리 (가*, 나*)>\n"
    "<!ELEMENT 가 (#PCDATA)>\n"
    "<!ELEMENT 나 EMPTY>\n"
    "<!ATTLIST 나 value CDATA #IMPLIED>\n");

class XmlDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        dtdPath_ = WriteFile(dir_, QStringLiteral("Test.dtd"), kDtd.toUtf8());
        doc_.TrustDtd(QStringLiteral("Test.dtd"), dtdPath_);
    }

    QTemporaryDir dir_;
    QString dtdPath_;
    xml::Document doc_;
};

TEST_F(XmlDocumentTest, ValidDocumentLoadsWithItsTree)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\" [\r\n]>\r\n"
        "<뿌리>\r\n  <가>하나</가>\r\n  <가>둘</가>\r\n  <나 value=\"01\"/>\r\n</뿌리>")))
        << doc_.ParseErrorInfo().reason.toStdString();
    const xml::Element root = doc_.DocumentElement();
    EXPECT_EQ(root.TagName(), QStringLiteral("뿌리"));
    // White space between elements is dropped.
    ASSERT_EQ(root.ChildElements().size(), 3u);
    EXPECT_TRUE(root.FirstChild().IsElement());
    EXPECT_EQ(root.Text(), QStringLiteral("하나둘"));
    EXPECT_EQ(root.GetElementsByTagName(QStringLiteral("나"))[0].GetAttribute(QStringLiteral("value")), "01");
    EXPECT_EQ(doc_.DeclaredEncoding(), QStringLiteral("euc-kr"));
    EXPECT_EQ(doc_.ParseErrorInfo().errorCode, 0);
}

struct ParseFailureCase {
    const char* name;
    QString text;
    int line;
    QString srcText;
};

TEST_F(XmlDocumentTest, FailuresGiveCodeReasonLineAndTheLineText)
{
    const std::vector<ParseFailureCase> cases = {
        {"undeclared element",
         QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\">\n<뿌리>\n  <다>x</다>\n</뿌리>"), 4,
         QStringLiteral("  <다>x</다>")},
        {"wrong order",
         // libxml2 judges the content of an element at its end tag.
         QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\">\n<뿌리><나/><가>x</가>\n</뿌리>"), 4,
         QStringLiteral("</뿌리>")},
        {"not well formed", QStringLiteral("<뿌리>\n<가>x</나>\n</뿌리>"), 2, QStringLiteral("<가>x</나>")},
        {"unclosed", QStringLiteral("<뿌리>\n<가>x"), 2, QStringLiteral("<가>x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        xml::Document doc;
        doc.TrustDtd(QStringLiteral("Test.dtd"), dtdPath_);
        EXPECT_FALSE(doc.LoadXML(c.text));
        const xml::ParseError& error = doc.ParseErrorInfo();
        EXPECT_NE(error.errorCode, 0);
        EXPECT_FALSE(error.reason.isEmpty());
        EXPECT_EQ(error.line, c.line);
        EXPECT_GT(error.linepos, 0);
        EXPECT_EQ(error.srcText, c.srcText);
    }
}

TEST(XmlParseErrorQuote, TheLineIsQuotedAroundThePositionAndTheReasonCut)
{
    const QString digits = QStringLiteral("0123456789").repeated(20);  // 200 characters
    const QString pair = QString::fromUcs4(U"\U0001F600");             // one character, two UTF-16 units
    struct Case {
        const char* name;
        QString line;
        int linepos;
        QString quoted;
    };
    const std::vector<Case> cases = {
        {"a short line whole", QStringLiteral("  <가>x</나>"), 7, QStringLiteral("  <가>x</나>")},
        {"a line of the width whole", digits.left(80), 80, digits.left(80)},
        {"in the middle: half the width before", digits, 101, u'…' + digits.mid(60, 80) + u'…'},
        {"at the start", digits, 1, digits.left(80) + u'…'},
        {"no position", digits, 0, digits.left(80) + u'…'},
        {"near the end: the last characters", digits, 190, u'…' + digits.right(80)},
        {"past the end", digits, 5000, u'…' + digits.right(80)},
        {"line breaks and tabs as spaces", QStringLiteral("a\tb\rc"), 1, QStringLiteral("a b c")},
        {"a pair counts as one character", pair.repeated(100), 51, u'…' + pair.repeated(80) + u'…'},
        {"a pair is never cut", digits.left(20) + pair + digits, 61, u'…' + pair + digits.left(79) + u'…'},
        {"no line", QString(), 3, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xml::ParseError error{76, QStringLiteral("이유"), c.line, 9, c.linepos};
        const xml::ParseError quoted = xml::Quoted(error);
        EXPECT_EQ(quoted.srcText, c.quoted);
        EXPECT_EQ(quoted.errorCode, 76);
        EXPECT_EQ(quoted.reason, QStringLiteral("이유"));
        EXPECT_EQ(quoted.line, 9);
        EXPECT_EQ(quoted.linepos, c.linepos);
    }
    const xml::ParseError longReason{1, QStringLiteral("가").repeated(1000), QString(), 1, 1};
    EXPECT_EQ(xml::Quoted(longReason).reason, QStringLiteral("가").repeated(xml::kQuotedReasonChars) + u'…');
}

// A message shows no raw bytes: what prints nothing becomes "?", one for one, line breaks and tabs
// spaces; a quote of a binary line is made readable the same way.
TEST(XmlParseErrorQuote, WhatPrintsNothingBecomesAQuestionMark)
{
    const QString pair = QString::fromUcs4(U"\U0001F600");
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("가 b"), QStringLiteral("가 b")},
        {QStringLiteral("a\tb\r\nc"), QStringLiteral("a b  c")},
        {QString::fromUtf8("\x89PNG\x1a\x01\x7f"), QStringLiteral("?PNG???")},
        {QString::fromUtf8("<a>\xff\xfe</a>"), QStringLiteral("<a>??</a>")},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00), QStringLiteral("a?b?")},
        {pair + QChar(0x200B) + QChar(0xE000), pair + QStringLiteral("??")},
    };
    for (const auto& [text, readable] : cases) {
        SCOPED_TRACE(readable.toStdString());
        EXPECT_EQ(xml::Readable(text), readable);
        const xml::ParseError quoted = xml::Quoted(xml::ParseError{1, text, text, 1, 1});
        EXPECT_EQ(quoted.reason, readable);
        EXPECT_EQ(quoted.srcText, readable);
    }
}

// The kind of each failure, from the parse itself.
TEST_F(XmlDocumentTest, EachFailureHasItsKind)
{
    const QString empty = WriteFile(dir_, QStringLiteral("empty.xml"), QByteArray());
    const QString binary = WriteFile(dir_, QStringLiteral("binary.xml"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\x01", 17));
    const QString notUtf8 = WriteFile(dir_, QStringLiteral("bytes.xml"), QByteArray("<뿌리><가>\xff\xfe</가></뿌리>"));
    struct Case {
        const char* name;
        std::function<bool(xml::Document&)> load;
        xml::ParseFault fault;
    };
    const std::vector<Case> cases{
        {"loaded", [](xml::Document& d) { return d.LoadXML(QStringLiteral("<뿌리/>")); }, xml::ParseFault::None},
        {"no file", [&](xml::Document& d) { return d.Load(dir_.filePath(QStringLiteral("none.xml"))); }, xml::ParseFault::Unreadable},
        {"empty file", [&](xml::Document& d) { return d.Load(empty); }, xml::ParseFault::Empty},
        {"empty text", [](xml::Document& d) { return d.LoadXML(QString()); }, xml::ParseFault::Empty},
        {"binary file", [&](xml::Document& d) { return d.Load(binary); }, xml::ParseFault::NoElement},
        {"bytes that are no UTF-8", [&](xml::Document& d) { return d.Load(notUtf8); }, xml::ParseFault::Encoding},
        {"not well formed", [](xml::Document& d) { return d.LoadXML(QStringLiteral("<뿌리><가></뿌리>")); }, xml::ParseFault::NotWellFormed},
        {"undeclared element",
         [](xml::Document& d) { return d.LoadXML(QStringLiteral("<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\"><뿌리><다/></뿌리>")); },
         xml::ParseFault::Invalid},
        {"a DTD not to be read",
         [](xml::Document& d) { return d.LoadXML(QStringLiteral("<!DOCTYPE 뿌리 SYSTEM \"Other.dtd\"><뿌리/>")); },
         xml::ParseFault::DtdUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.load(doc_), c.fault == xml::ParseFault::None);
        EXPECT_EQ(xml::FaultOf(doc_.ParseErrorInfo()), c.fault) << doc_.ParseErrorInfo().reason.toStdString();
    }
}

// The root named for an assumed document type, without one of its own: checked against the assumed
// DTD, and given that document type when it passes. Other documents are left as they were.
TEST_F(XmlDocumentTest, AnAssumedDocumentTypeChecksTheRootWithoutOne)
{
    const QString typed = QStringLiteral("<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\">");
    struct Case {
        const char* name;
        QString text;
        bool validate;
        bool loads;
        bool typedAfter;  // the text of the document names Test.dtd
        int line;         // of the error
    };
    const std::vector<Case> cases{
        {"valid", QStringLiteral("<?xml version=\"1.0\"?>\n<뿌리><가>x</가><나 value=\"1\"/></뿌리>"), true, true, true, 0},
        // The check of the whole tree judges the root's content before the elements in it: the root's
        // line.
        {"an undeclared element", QStringLiteral("<?xml version=\"1.0\"?>\n<뿌리>\n<가>x</가>\n<다/></뿌리>"), true, false, false, 2},
        {"the wrong order", QStringLiteral("<뿌리><나/><가>x</가></뿌리>"), true, false, false, 1},
        {"not validated", QStringLiteral("<뿌리><다/></뿌리>"), false, true, false, 0},
        {"another root", QStringLiteral("<줄기><다/></줄기>"), true, true, false, 0},
        {"a document type of its own", QStringLiteral("<!DOCTYPE 뿌리 [<!ELEMENT 뿌리 ANY><!ELEMENT 다 EMPTY>]><뿌리><다/></뿌리>"),
         true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool fromFile : {false, true}) {
            xml::Document doc;
            doc.TrustDtd(QStringLiteral("Test.dtd"), dtdPath_);
            doc.AssumeDocumentType(QStringLiteral("뿌리"), QStringLiteral("Test.dtd"));
            doc.SetValidateOnParse(c.validate);
            const bool loaded =
                fromFile ? doc.Load(WriteFile(dir_, QStringLiteral("assumed.xml"), c.text.toUtf8())) : doc.LoadXML(c.text);
            EXPECT_EQ(loaded, c.loads) << doc.ParseErrorInfo().reason.toStdString();
            if (!loaded) {
                EXPECT_EQ(xml::FaultOf(doc.ParseErrorInfo()), xml::ParseFault::Invalid);
                EXPECT_EQ(doc.ParseErrorInfo().line, c.line);
                EXPECT_FALSE(doc.ParseErrorInfo().srcText.isEmpty());
                continue;
            }
            EXPECT_EQ(doc.Xml().contains(typed), c.typedAfter) << doc.Xml().toStdString();
            if (c.typedAfter) {
                // The type taken holds when the text is read again, validated.
                xml::Document again;
                again.TrustDtd(QStringLiteral("Test.dtd"), dtdPath_);
                EXPECT_TRUE(again.LoadXML(doc.Xml())) << again.ParseErrorInfo().reason.toStdString();
            }
        }
    }
    // An assumed DTD that cannot be read refuses the document, as a document type naming it would.
    xml::Document doc;
    doc.AssumeDocumentType(QStringLiteral("뿌리"), QStringLiteral("Test.dtd"));
    EXPECT_FALSE(doc.LoadXML(QStringLiteral("<뿌리/>")));
    EXPECT_EQ(xml::FaultOf(doc.ParseErrorInfo()), xml::ParseFault::DtdUnreadable);
    EXPECT_TRUE(doc.ParseErrorInfo().reason.contains(QStringLiteral("Test.dtd"))) << doc.ParseErrorInfo().reason.toStdString();
}

// libxml2 counts the position in characters: on a line of a million Korean characters the quote of a
// real parse error holds the faulty tag.
TEST_F(XmlDocumentTest, TheQuoteOfALongLineHoldsTheFault)
{
    const QString filler = QStringLiteral("가나다라 ").repeated(100000);
    const std::vector<std::pair<QString, QString>> faults = {
        {QStringLiteral("<가>x</나>"), QStringLiteral("</나>")},  // not well formed
        {QStringLiteral("<다/>"), QStringLiteral("<다/>")},       // not declared
    };
    for (const auto& [fault, shown] : faults) {
        SCOPED_TRACE(fault.toStdString());
        EXPECT_FALSE(doc_.LoadXML(QStringLiteral("<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\">\n<뿌리><가>") + filler +
                                  QStringLiteral("</가>") + fault + QStringLiteral("<가>") + filler +
                                  QStringLiteral("</가></뿌리>")));
        const xml::ParseError quoted = xml::Quoted(doc_.ParseErrorInfo());
        EXPECT_EQ(quoted.line, 2);
        EXPECT_TRUE(quoted.srcText.contains(shown)) << quoted.srcText.toStdString();
        EXPECT_EQ(quoted.srcText.size(), xml::kQuotedLineChars + 2);
    }
}

TEST_F(XmlDocumentTest, UndeclaredElementNamesItself)
{
    EXPECT_FALSE(doc_.LoadXML(
        QStringLiteral("<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\">\n<뿌리>\n<다/></뿌리>")));
    EXPECT_TRUE(doc_.ParseErrorInfo().reason.contains(QStringLiteral("다")))
        << doc_.ParseErrorInfo().reason.toStdString();
}

TEST_F(XmlDocumentTest, ValidationOffAcceptsUndeclaredElements)
{
    doc_.SetValidateOnParse(false);
    EXPECT_TRUE(doc_.LoadXML(QStringLiteral("<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\">\n<뿌리><다/></뿌리>")));
}

TEST_F(XmlDocumentTest, DocumentWithoutDocumentTypeLoadsUnvalidated)
{
    EXPECT_TRUE(doc_.LoadXML(QStringLiteral("<뿌리><다/></뿌리>")));
    EXPECT_EQ(doc_.DocumentElement().TagName(), QStringLiteral("뿌리"));
}

TEST_F(XmlDocumentTest, FailedLoadKeepsThePreviousContent)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<뿌리><가>x</가></뿌리>")));
    const xml::Element root = doc_.DocumentElement();
    EXPECT_FALSE(doc_.LoadXML(QStringLiteral("<뿌리>")));
    EXPECT_EQ(doc_.DocumentElement().Text(), QStringLiteral("x"));
    EXPECT_EQ(root.Text(), QStringLiteral("x"));  // handles stay valid
    EXPECT_TRUE(doc_.LoadXML(QStringLiteral("<뿌리/>")));
    EXPECT_THROW(root.Text(), xml::Error);  // the old content is gone
}

TEST_F(XmlDocumentTest, MissingAndOversizedFilesAreParseErrors)
{
    EXPECT_FALSE(doc_.Load(dir_.filePath(QStringLiteral("none.xml"))));
    EXPECT_NE(doc_.ParseErrorInfo().errorCode, 0);
    EXPECT_TRUE(doc_.ParseErrorInfo().reason.contains(QStringLiteral("none.xml")));
}

// Nothing to parse is an empty document (libxml2's code 4), said so, never the code of a lack of
// memory; the previous content stays.
TEST_F(XmlDocumentTest, AnEmptyFileOrTextIsReportedAsEmpty)
{
    constexpr int kDocumentEmpty = 4;
    const QString empty = WriteFile(dir_, QStringLiteral("empty.xml"), QByteArray());
    const QString blank = WriteFile(dir_, QStringLiteral("blank.xml"), QByteArray(" \r\n"));
    struct Case {
        const char* name;
        std::function<bool(xml::Document&)> load;
        QString reason;  // the reason holds it
    };
    const std::vector<Case> cases{
        {"empty file", [&](xml::Document& d) { return d.Load(empty); }, QStringLiteral("The file \"%1\" is empty.").arg(empty)},
        {"empty text", [](xml::Document& d) { return d.LoadXML(QString()); }, QStringLiteral("The document is empty.")},
        // White space only: libxml2's own code and message for it.
        {"blank file", [&](xml::Document& d) { return d.Load(blank); }, QStringLiteral("Start tag expected")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<뿌리><가>x</가></뿌리>")));
        EXPECT_FALSE(c.load(doc_));
        const xml::ParseError& error = doc_.ParseErrorInfo();
        EXPECT_EQ(error.errorCode, kDocumentEmpty);
        EXPECT_TRUE(error.reason.contains(c.reason, Qt::CaseInsensitive)) << error.reason.toStdString();
        EXPECT_EQ(error.srcText, QString());
        EXPECT_EQ(doc_.DocumentElement().Text(), QStringLiteral("x"));
    }
}

// A file is read whole whatever its size against the reading pieces, from a file of known size and
// from a pipe, whose size is known only at its end.
TEST_F(XmlDocumentTest, FilesOfEverySizeAndPipesReadWhole)
{
    const auto documentOf = [](int items) {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<뿌리>";
        for (int i = 0; i < items; ++i)
            text += "<가>" + QByteArray::number(i) + "</가>";
        return text + "</뿌리>\n";
    };
    for (const int items : {0, 1, 4000, 12000}) {  // up to some 180 KB: several pieces of 64 KB
        const QByteArray text = documentOf(items);
        ASSERT_TRUE(doc_.Load(WriteFile(dir_, QStringLiteral("size.xml"), text))) << items;
        const auto children = doc_.DocumentElement().ChildElements();
        EXPECT_EQ(children.size(), static_cast<std::size_t>(items));
        if (items > 0)
            EXPECT_EQ(children.back().Text(), QString::number(items - 1));
    }
    const QByteArray text = documentOf(2000);  // some 30 KB: the pipe holds it without a reader
    ASSERT_LT(text.size(), 60000);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], text.constData(), static_cast<std::size_t>(text.size())), text.size());
    close(ends[1]);
    const bool loaded = doc_.Load(QStringLiteral("/proc/self/fd/%1").arg(ends[0]));
    close(ends[0]);
    ASSERT_TRUE(loaded) << doc_.ParseErrorInfo().reason.toStdString();
    EXPECT_EQ(doc_.DocumentElement().ChildElements().size(), 2000u);
}

TEST_F(XmlDocumentTest, TextIsLiteralAndReplacesChildren)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<뿌리><가>old<b/>tail</가></뿌리>")));
    xml::Element ga = doc_.DocumentElement().ChildElements()[0];
    const xml::Node inner = ga.ChildElements()[0];
    ga.SetText(QStringLiteral("A & B <C>"));
    EXPECT_EQ(ga.Text(), QStringLiteral("A & B <C>"));
    EXPECT_TRUE(ga.ChildElements().empty());
    EXPECT_EQ(ga.FirstChild().Type(), xml::NodeType::Text);
    EXPECT_EQ(ga.FirstChild(), ga.LastChild());
    EXPECT_EQ(inner.NodeName(), QStringLiteral("b"));  // a replaced child stays usable
    EXPECT_TRUE(doc_.Xml().contains(QStringLiteral("<가>A &amp; B &lt;C&gt;</가>")));
    ga.SetText(QString());
    EXPECT_FALSE(ga.HasChildNodes());
}

TEST_F(XmlDocumentTest, TreeEditing)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<r><a><x/></a><c/></r>")));
    const xml::Element root = doc_.DocumentElement();
    const xml::Element b = doc_.CreateElement(QStringLiteral("b"));
    root.InsertBefore(b, root.ChildElements()[1]);
    const xml::Element d = doc_.CreateElement(QStringLiteral("x"));
    root.AppendChild(d);
    // Descendants in document order, not only children.
    const auto xs = root.GetElementsByTagName(QStringLiteral("x"));
    ASSERT_EQ(xs.size(), 2u);
    EXPECT_EQ(xs[1], d);
    EXPECT_EQ(xs[0].ParentNode().NodeName(), QStringLiteral("a"));
    EXPECT_EQ(root.GetElementsByTagName(QStringLiteral("*")).size(), 5u);
    // Only children can be removed.
    EXPECT_THROW(root.RemoveChild(xs[0]), xml::Error);
    root.RemoveChild(b);
    EXPECT_TRUE(b.ParentNode().IsNull());
    QStringList names;
    for (const auto& e : root.ChildElements())
        names << e.TagName();
    EXPECT_EQ(names.join(','), QStringLiteral("a,c,x"));
    // A removed element can go back in; an element cannot go into itself.
    root.AppendChild(b);
    EXPECT_EQ(root.LastChild(), b);
    EXPECT_THROW(xs[0].ParentNode().AsElement().AppendChild(root), xml::Error);
    EXPECT_THROW(doc_.CreateElement(QStringLiteral("1bad name")), xml::Error);
    EXPECT_THROW(xml::Element().Text(), xml::Error);
}

TEST_F(XmlDocumentTest, NodesOfAnotherDocumentAreRefused)
{
    xml::Document other;
    ASSERT_TRUE(other.LoadXML(QStringLiteral("<o/>")));
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<r/>")));
    EXPECT_THROW(doc_.DocumentElement().AppendChild(other.CreateElement(QStringLiteral("x"))), xml::Error);
}

TEST_F(XmlDocumentTest, Attributes)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<r><e/><f value=\"1\" other=\"2\"/></r>")));
    const auto children = doc_.DocumentElement().ChildElements();
    EXPECT_TRUE(children[0].FirstAttribute().IsNull());
    EXPECT_FALSE(children[0].HasAttribute(QStringLiteral("value")));
    const xml::Attribute made = children[0].SetAttribute(QStringLiteral("value"), QString());
    EXPECT_EQ(children[0].GetAttributeNode(QStringLiteral("value")), made);
    made.SetValue(QStringLiteral("a\"&<b"));
    EXPECT_EQ(children[0].GetAttribute(QStringLiteral("value")), QStringLiteral("a\"&<b"));
    EXPECT_EQ(made, children[0].GetAttributeNode(QStringLiteral("value")));  // the same node
    EXPECT_EQ(children[1].FirstAttribute().NodeName(), QStringLiteral("value"));
    EXPECT_EQ(children[1].FirstAttribute().Value(), QStringLiteral("1"));
}

TEST_F(XmlDocumentTest, SerialisedTextHasADeclarationWithoutEncoding)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n<!DOCTYPE 뿌리 SYSTEM "
                                            "\"Test.dtd\" [\n]>\n<뿌리><가>값</가></뿌리>")));
    const QString text = doc_.Xml();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\">")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<가>값</가>")));
    // The text parses again.
    xml::Document again;
    again.TrustDtd(QStringLiteral("Test.dtd"), dtdPath_);
    EXPECT_TRUE(again.LoadXML(text)) << again.ParseErrorInfo().reason.toStdString();

    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<뿌리/>")));
    EXPECT_TRUE(doc_.Xml().startsWith(QStringLiteral("<뿌리")));  // no declaration in, none out
}

TEST_F(XmlDocumentTest, SavesInTheDeclaredEncodingWithCharacterReferences)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n"
                                            "<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\" [\r\n]>\r\n<뿌리></뿌리>")));
    const xml::Element root = doc_.DocumentElement();
    for (const QString& text : {QStringLiteral("A & B <C>"), QStringLiteral("똠방각하")}) {
        const xml::Element e = doc_.CreateElement(QStringLiteral("가"));
        e.SetText(text);
        root.AppendChild(e);
    }
    const QString path = dir_.filePath(QStringLiteral("out.xml"));
    doc_.Save(path);
    const QByteArray bytes = ReadFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"euc-kr\"?>")) << bytes.toStdString();
    QByteArray utf8;
    ASSERT_TRUE(DecodeEucKr(bytes, &utf8));
    EXPECT_TRUE(utf8.contains("&#")) << "똠 is outside EUC-KR and is written as a character reference";

    xml::Document reloaded;
    reloaded.TrustDtd(QStringLiteral("Test.dtd"), dtdPath_);
    ASSERT_TRUE(reloaded.Load(path)) << reloaded.ParseErrorInfo().reason.toStdString();
    const auto items = reloaded.DocumentElement().ChildElements();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Text(), QStringLiteral("A & B <C>"));
    EXPECT_EQ(items[1].Text(), QStringLiteral("똠방각하"));
    EXPECT_EQ(reloaded.DeclaredEncoding().toLower(), QStringLiteral("euc-kr"));
}

TEST_F(XmlDocumentTest, FileErrorsNameTheLineInItsEncoding)
{
    QByteArray bytes;
    // Make the names 뿌리 and 다 in EUC-KR through iconv rather than by hand.
    iconv_t cd = iconv_open("EUC-KR", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    QByteArray src = QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\n<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\">\n"
                                    "<뿌리>\n<다/>\n</뿌리>\n").toUtf8();
    QByteArray out(src.size() * 2, '\0');
    char* in = src.data();
    char* o = out.data();
    size_t inLeft = static_cast<size_t>(src.size()), outLeft = static_cast<size_t>(out.size());
    ASSERT_NE(iconv(cd, &in, &inLeft, &o, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - static_cast<qsizetype>(outLeft));
    bytes = out;
    const QString path = WriteFile(dir_, QStringLiteral("bad.xml"), bytes);
    EXPECT_FALSE(doc_.Load(path));
    EXPECT_EQ(doc_.ParseErrorInfo().line, 4);
    EXPECT_EQ(doc_.ParseErrorInfo().srcText, QStringLiteral("<다/>"));
}

TEST_F(XmlDocumentTest, SaveThatCannotWriteLeavesTheFileAlone)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<뿌리><가>%1</가></뿌리>").arg(QString(4000, QChar('x')))));
    const QString path = WriteFile(dir_, QStringLiteral("keep.xml"), "old");
    {
        FileSizeLimit full(1024);
        ASSERT_TRUE(full.Active());
        EXPECT_THROW(doc_.Save(path), xml::Error);
    }
    EXPECT_EQ(ReadFile(path), QByteArray("old"));
    // No temporary file is left behind.
    QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, QStringList({QStringLiteral("Test.dtd"), QStringLiteral("keep.xml")}));
}

TEST_F(XmlDocumentTest, SaveStagesItsTextBesideTheTargetNotInTheWorkingFolder)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<뿌리/>")));
    QTemporaryDir working;
    ASSERT_TRUE(working.isValid());
    // A staged file of the same name in the working folder must not matter.
    const QString old = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    WriteFile(working, QStringLiteral(".~0.saved.xml"), "someone else's");
    const QString path = dir_.filePath(QStringLiteral("saved.xml"));
    EXPECT_NO_THROW(doc_.Save(path));
    QDir::setCurrent(old);
    EXPECT_TRUE(ReadFile(path).contains("<뿌리/>"));
    EXPECT_EQ(QDir(working.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral(".~0.saved.xml")}));
}

TEST_F(XmlDocumentTest, XmlTextKeepsOnlyTheCharactersXml10Allows)
{
    struct Case {
        const char* what;
        QString in;
        QString out;
    };
    const QChar high(char16_t(0xD835)), low(char16_t(0xDD38));  // together U+1D538
    const Case cases[] = {
        {"plain text stays", QStringLiteral("제목 A&B <C>"), QStringLiteral("제목 A&B <C>")},
        {"tab, line feed and carriage return stay", QStringLiteral("a\tb\nc\r\nd"), QStringLiteral("a\tb\nc\r\nd")},
        {"a vertical tab is a line break", QStringLiteral("줄1\v줄2"), QStringLiteral("줄1\r\n줄2")},
        {"a form feed is a line break", QStringLiteral("p1\fp2"), QStringLiteral("p1\r\np2")},
        {"U+0001 is dropped", QStringLiteral("a") + QChar(0x01) + QStringLiteral("b"), QStringLiteral("ab")},
        {"NUL does not end the text", QStringLiteral("a") + QChar(0x00) + QStringLiteral("b"), QStringLiteral("ab")},
        {"escape and delete-range controls", QStringLiteral("a\x1b\x1f") + QChar(0x7f) + QChar(0x85), QStringLiteral("a") + QChar(0x7f) + QChar(0x85)},
        {"U+FFFE and U+FFFF are dropped", QStringLiteral("x") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xFFFD), QStringLiteral("x") + QChar(0xFFFD)},
        {"a surrogate pair stays", QString(high) + low, QString(high) + low},
        {"a lone high surrogate is dropped", QStringLiteral("a") + high + QStringLiteral("b"), QStringLiteral("ab")},
        {"a lone low surrogate is dropped", QStringLiteral("a") + low + high, QStringLiteral("a")},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(xml::XmlText(c.in), c.out);
    }
}

TEST_F(XmlDocumentTest, TextAndAttributesHoldOnlyXmlCharactersAndTheSavedFileReadsBack)
{
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n"
                                            "<!DOCTYPE 뿌리 SYSTEM \"Test.dtd\" [\r\n]>\r\n<뿌리><가>x</가><나/></뿌리>")));
    const xml::Element ga = doc_.DocumentElement().ChildElements()[0];
    const xml::Element na = doc_.DocumentElement().ChildElements()[1];
    ga.SetText(QStringLiteral("붙여넣은\v줄") + QChar(0x01) + QStringLiteral("끝"));
    na.SetAttribute(QStringLiteral("value"), QStringLiteral("0") + QChar(0x02) + QStringLiteral("1"));
    EXPECT_EQ(ga.Text(), QStringLiteral("붙여넣은\r\n줄끝"));
    EXPECT_EQ(na.GetAttribute(QStringLiteral("value")), QStringLiteral("01"));
    na.GetAttributeNode(QStringLiteral("value")).SetValue(QStringLiteral("\f"));
    EXPECT_EQ(na.GetAttribute(QStringLiteral("value")), QStringLiteral("\r\n"));
    // The validating copy the editor makes of the text loads too.
    xml::Document copy;
    copy.TrustDtd(QStringLiteral("Test.dtd"), dtdPath_);
    EXPECT_TRUE(copy.LoadXML(doc_.Xml())) << copy.ParseErrorInfo().reason.toStdString();

    const QString path = dir_.filePath(QStringLiteral("chars.xml"));
    doc_.Save(path);
    xml::Document reloaded;
    reloaded.TrustDtd(QStringLiteral("Test.dtd"), dtdPath_);
    ASSERT_TRUE(reloaded.Load(path)) << reloaded.ParseErrorInfo().reason.toStdString();
    EXPECT_EQ(reloaded.DocumentElement().ChildElements()[0].Text(), QStringLiteral("붙여넣은\r\n줄끝"));
    EXPECT_EQ(reloaded.DocumentElement().ChildElements()[1].GetAttribute(QStringLiteral("value")), QStringLiteral("\r\n"));
}

TEST_F(XmlDocumentTest, SaveThatCannotBeReadBackLeavesTheFileAlone)
{
    // 똠 is outside EUC-KR: in text it becomes a character reference, in an element name it cannot, and
    // the serialiser writes a name no parser reads.
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<뿌리><가>x</가></뿌리>")));
    doc_.DocumentElement().AppendChild(doc_.CreateElement(QStringLiteral("똠")));
    const QString path = WriteFile(dir_, QStringLiteral("keep.xml"), "old");
    try {
        doc_.Save(path);
        ADD_FAILURE() << "a file that cannot be read back was saved";
    } catch (const xml::Error& error) {
        const QString reason = QString::fromUtf8(error.what());
        EXPECT_TRUE(reason.contains(QStringLiteral("cannot be read back"))) << error.what();
        EXPECT_TRUE(reason.contains(QStringLiteral("line 4, position"))) << error.what();
    }
    EXPECT_EQ(ReadFile(path), QByteArray("old"));
    QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    EXPECT_EQ(files, QStringList({QStringLiteral("Test.dtd"), QStringLiteral("keep.xml")}));
    // In UTF-8 the same document saves and reads back.
    ASSERT_TRUE(doc_.LoadXML(QStringLiteral("<?xml version=\"1.0\"?>\r\n<뿌리><똠/></뿌리>")));
    EXPECT_NO_THROW(doc_.Save(path));
    EXPECT_TRUE(ReadFile(path).contains("<\xeb\x98\xa0/>"));
}

}  // namespace
