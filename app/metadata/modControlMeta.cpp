/*
 * Holds the code lists, the element-path walk and the child-order rules through which the one
 * shared metadata document is read and edited. Code files are parsed into lists that callers
 * search by KEY or VALUE. The same parser feeds the order table, and every new element takes its
 * place among its siblings from that table. The order table and the code lists therefore have to
 * be loaded, and gMetaDoc set, before sections write. Failures travel as exceptions up to
 * RunMetaCommand, which shows them or leaves the first one with the innermost hold.
 */
#include "app/metadata/modControlMeta.h"

#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/shell/MainMDI.h"
#include "platform/forms/Interaction.h"
#include "platform/fs/CappedFile.h"
#include "platform/forms/ListView.h"
#include "platform/vb/VbRuntime.h"

#include <QStringDecoder>

#include <set>

namespace {

const QString kValueAttribute = QStringLiteral("value");
const QString kCreationDate = QStringLiteral("메타데이터생성일자");

// Stands in for following a null element, so a misuse ends as a catchable error 91 before anything
// is read through it.
[[noreturn]] void ObjectNotSet() { throw vb::VbError(91, QStringLiteral("Object variable or With block variable not set")); }

// VB's Trim, LTrim and RTrim: spaces only.
QString TrimSpaces(const QString& text, bool left, bool right)
{
    // start and end bound a half-open range. "  a b " gives start 2 and end 5, so three
    // characters, "a b", are kept. Text of spaces alone moves start up to end, and the second loop
    // then has nothing to do. Tabs are kept.
    qsizetype start = 0;
    qsizetype end = text.size();
    if (left)
        while (start < end && text.at(start) == QLatin1Char(' '))
            ++start;
    if (right)
        while (end > start && text.at(end - 1) == QLatin1Char(' '))
            --end;
    return text.mid(start, end - start);
}

QString Trim(const QString& text) { return TrimSpaces(text, true, true); }

}  // namespace

// --- code lists -----------------------------------------------------------------------------------

void CodeList::Add(const clsCode& code)
{
    // Keys that differ only in case count as the same here, although FindCodeIndex tells them
    // apart: a file with both "KR" and "kr" is refused, and a search for "kr" does not find "KR".
    if (Contains(code.KEY))
        throw CodeFileError(QStringLiteral("The key \"%1\" occurs twice.").arg(code.KEY));
    entries_.push_back(code);
}

const clsCode& CodeList::Item(int position) const
{
    // Positions run from 1 to Count(), one more than the index in entries_. A caller holding a
    // result of FindCodeIndex has to add 1.
    if (position < 1 || position > Count())
        throw vb::VbError(9, QStringLiteral("Subscript out of range"));
    return entries_[static_cast<size_t>(position - 1)];
}

bool CodeList::Contains(const QString& key) const
{
    for (const clsCode& code : entries_)
        if (code.KEY.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const CodeList* CodeListSet::ByNumber(int n) const
{
    // List numbers start at 1, so list 1 sits in slot 0. The UTM base point list has no number and
    // is reached only through its own member.
    return n >= 1 && n <= static_cast<int>(numbered.size()) ? &numbered[static_cast<size_t>(n - 1)] : nullptr;
}

CodeList* CodeListSet::ByNumber(int n)
{
    return n >= 1 && n <= static_cast<int>(numbered.size()) ? &numbered[static_cast<size_t>(n - 1)] : nullptr;
}

QString CodeFolder() { return ProgramFolder() + QStringLiteral("/code"); }

CodeList LoadCodeFile(const QString& path)
{
    QString why;
    const std::optional<QByteArray> bytes = fs::ReadCappedFile(path, fs::MaxTextFileBytes, &why);
    if (!bytes)
        throw CodeFileError(QStringLiteral("The code file \"%1\" cannot be read: %2").arg(path, why));
    // Decoding is strict: one invalid byte sequence refuses the whole file, so no replacement
    // characters end up in keys or values.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        throw CodeFileError(QStringLiteral("The code file \"%1\" is not UTF-8 text.").arg(path));

    CodeList list;
    QString normalised = text;
    // All three line-end styles become LF. Trim removes spaces only, so a CR left at the end of a
    // line would become part of KEY and no search would match it.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& raw : normalised.split(QLatin1Char('\n'))) {
        const QString line = Trim(raw);
        const QStringList parts = line.split(QLatin1Char('='));
        // "a=b=c" splits into three parts and is passed over without an error, so neither a key
        // nor a value can contain "=". A line "=x" does count and has an empty VALUE.
        if (parts.size() != 2 || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the outer ends are trimmed: "English = eng" gives VALUE "English " and KEY " eng".
        // The searches below trim both sides for this reason. A repeated KEY throws out of Add,
        // and the partly built list is dropped.
        list.Add(clsCode{TrimSpaces(parts[1], false, true), TrimSpaces(parts[0], true, false)});
    }
    return list;
}

int FindCodeIndex(const CodeList& list, const QString& key)
{
    // The first match wins. The result counts from 0, as a combo box's list index does, unlike
    // CodeList::Item.
    const QString wanted = Trim(key);
    for (int i = 0; i < list.Count(); ++i)
        if (Trim(list.Entries()[static_cast<size_t>(i)].KEY) == wanted)
            return i;
    return -1;
}

int GetCodeIndex(short listNo, const QString& key)
{
    // The wizard hands this position straight to a combo box, so the combo's rows must stand in
    // the same order as the list's entries.
    const CodeList* list = gCodeLists.ByNumber(listNo);
    return list ? FindCodeIndex(*list, key) : -1;
}

QString GetCodeValue(short listNo, const QString& key)
{
    // This check has to come before the dereference below, because ByNumber gives null for a
    // number outside the lists.
    if (listNo < 1 || listNo > 12)
        return QString();
    const CodeList& list = *gCodeLists.ByNumber(listNo);
    const int position = FindCodeIndex(list, key);
    // Converts the 0-based position to Item's 1-based one: position 0 reads Item(1).
    return position < 0 ? QString() : list.Item(position + 1).VALUE;
}

QString GetCodeKeyByValue(const CodeList& list, const QString& value)
{
    // Add checks only KEY for repeats, so two entries may share a VALUE; the earlier one in the
    // file decides.
    const QString wanted = Trim(value);
    for (const clsCode& code : list.Entries())
        if (Trim(code.VALUE) == wanted)
            return code.KEY;
    return QString();
}

void ShowCodeFileErrorAndEnd()
{
    forms::MsgBox(QStringLiteral("코드 파일을 읽는 중에 오류가 발생했습니다."), forms::vbCritical, QStringLiteral("오류"));
    // EndProgram() yields a callable that may be unset, hence the test and the second pair of
    // parentheses. When control comes back from here, the caller still has to stop its own work,
    // which LoadCodeLists signals with false.
    if (MainMDI::EndProgram())
        MainMDI::EndProgram()();
}

void TellNoProjectFile()
{
    Inform(QStringLiteral("지반정보파일이 생성되어 있지 않습니다.\r\n파일 생성 또는 열기를 하세요."));
}

namespace {

// Returns a reference to the pointer itself, so that the constructor and destructor of a hold can
// replace it. The holds form a chain through outer_, with the innermost at the head.
MetaFailureHold*& innermostHold()
{
    static MetaFailureHold* hold = nullptr;
    return hold;
}

}  // namespace

// The previous head is read in the initialiser, before the body replaces it.
MetaFailureHold::MetaFailureHold() : outer_(innermostHold()) { innermostHold() = this; }

// Puts the enclosing hold back. This is right only when holds end in the reverse order of their
// creation, as local variables do.
MetaFailureHold::~MetaFailureHold() { innermostHold() = outer_; }

// Only exceptions derived from std::exception are caught; others pass through to the caller.
// Callers get no result, so one that must know of a failure needs a MetaFailureHold around the
// call.
void RunMetaCommand(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& error) {
        const QString reason = QString::fromUtf8(error.what());
        if (MetaFailureHold* hold = innermostHold()) {
            // Later failures are often consequences of the first, which is therefore never
            // overwritten. An empty reason is stored as "?", because an empty First() means that
            // nothing failed.
            if (hold->first_.isEmpty())
                hold->first_ = reason.isEmpty() ? QStringLiteral("?") : reason;
            return;
        }
        TellFailure(QStringLiteral("메타데이터 입력 화면에서 오류가 발생했습니다."), reason);
    }
}

bool LoadCodeLists()
{
    struct Source {
        const char* file;
        CodeList* list;
    };
    // Pairs each file with the global it fills. A new list needs a line here as well as its
    // number, or it stays empty.
    const Source sources[] = {
        {"lang.code", gCodeLists.ByNumber(kLangCodes)},
        {"charset.code", gCodeLists.ByNumber(kCharsetCodes)},
        {"scope.code", gCodeLists.ByNumber(kScopeCodes)},
        {"ellip.code", gCodeLists.ByNumber(kEllipCodes)},
        {"gst.code", gCodeLists.ByNumber(kGstCodes)},
        {"tmbasicpt.code", gCodeLists.ByNumber(kTmBasicPtCodes)},
        {"utmbasicpt.code", &gCodeLists.utmBasicPt},
        {"role.code", gCodeLists.ByNumber(kRoleCodes)},
        {"country.code", gCodeLists.ByNumber(kCountryCodes)},
        {"func.code", gCodeLists.ByNumber(kFuncCodes)},
        {"datetype.code", gCodeLists.ByNumber(kDateTypeCodes)},
        {"topiccat.code", gCodeLists.ByNumber(kTopicCatCodes)},
        {"rt.code", gCodeLists.ByNumber(kRtCodes)},
        {"Detailclass.code", gCodeLists.ByNumber(kDetailClassCodes)},
        {"class.code", gCodeLists.ByNumber(kClassCodes)},
    };
    try {
        // A file is parsed completely before its list is assigned, so a failing file leaves its
        // own list as it was. The lists before it in the table have already been replaced.
        for (const Source& source : sources)
            *source.list = LoadCodeFile(CodeFolder() + QLatin1Char('/') + QString::fromLatin1(source.file));
    } catch (...) {
        ShowCodeFileErrorAndEnd();
        return false;
    }
    return true;
}

void InitListViewColumns(forms::ListView& view, const std::vector<short>& widths)
{
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty vector. Widths
    // {1000, 2000, 0} give two columns, 950 and 1950 wide.
    for (size_t i = 0; i + 1 < widths.size(); ++i)
        view.ColumnHeaders.Add(-1, QString(), QString(), widths[i] - 50);
    view.SetHideColumnHeaders(true);
    view.SetLabelEdit(forms::lvwManual);
    view.SetView(forms::lvwReport);
}

void AddListViewRow(forms::ListView& view, const QStringList& texts)
{
    // The row's own text comes from element 0, so an empty list cannot make a row.
    if (texts.isEmpty())
        throw vb::VbError(9, QStringLiteral("Subscript out of range"));
    forms::ListItem item = view.ListItems.Add(-1, QString(), texts[0]);
    // Stops before the last element to match InitListViewColumns: three texts and three widths
    // give two columns, showing elements 0 and 1.
    for (qsizetype i = 1; i + 1 < texts.size(); ++i)
        item.SetSubItems(static_cast<int>(i), texts[i]);
}

// --- the document -----------------------------------------------------------------------------------

std::unique_ptr<xml::Document> NewMetaDocument()
{
    // The document is handed to the caller and does not become gMetaDoc here. The DTD is taken
    // from the program folder, whatever folder a metadata file lies in.
    auto doc = std::make_unique<xml::Document>();
    doc->TrustDtd(kMetaDtdName, ProgramFolder() + QLatin1Char('/') + kMetaDtdName);
    // Other programs write metadata without a document type: checked against the same DTD, and taken
    // with its document type when they pass.
    doc->AssumeDocumentType(kMetaRootName, kMetaDtdName);
    return doc;
}

QString MetaTemplateText()
{
    // The root and DTD names are spelled out here and must stay equal to kMetaRootName and
    // kMetaDtdName.
    return QStringList{QStringLiteral("<?xml version=\"1.0\" encoding=\"euc-kr\"?>"),
                       QStringLiteral("<!DOCTYPE MD_메타데이터 SYSTEM \"Sample.dtd\" ["), QStringLiteral("]>"),
                       QStringLiteral("<MD_메타데이터>"), QStringLiteral("</MD_메타데이터>")}
        .join(QStringLiteral("\r\n"));
}

xml::Element GetOrCreateElement(const xml::Element& parent, const QString& tagName, short index)
{
    if (!gMetaDoc || parent.IsNull())
        ObjectNotSet();
    // Comes after the null check, so a negative index below a null parent still throws.
    if (index < 0)
        return xml::Element();
    std::vector<xml::Element> found = parent.GetElementsByTagName(tagName);
    if (static_cast<size_t>(index) >= found.size()) {
        // Fills the gap up to the index: with one match and index 2, n runs through 1 and 2 and
        // two elements are added.
        for (size_t n = found.size(); n <= static_cast<size_t>(index); ++n)
            InsertChildInOrder(parent, gMetaDoc->CreateElement(tagName));
        // Searched again because the first result does not contain the new elements, and their
        // place in document order depends on where they were inserted.
        found = parent.GetElementsByTagName(tagName);
    }
    return found[static_cast<size_t>(index)];
}

xml::Element GetElementByPath(const std::vector<clsElmDesc>& path)
{
    if (!gMetaDoc)
        ObjectNotSet();
    // Walking a path also writes: each missing step is created, so even a lookup can add empty
    // elements. If a later step throws, those made by earlier steps stay in the document.
    xml::Element current = gMetaDoc->DocumentElement();
    for (const clsElmDesc& step : path)
        current = GetOrCreateElement(current, step.TagName, step.Index);
    return current;
}

void InsertChildInOrder(const xml::Element& parent, const xml::Element& child)
{
    const auto order = gElmOrders.find(parent.TagName());
    if (order != gElmOrders.end()) {
        const auto own = order->second.find(child.TagName());
        if (own != order->second.end()) {
            for (xml::Node node = parent.FirstChild(); !node.IsNull(); node = node.NextSibling()) {
                if (!node.IsElement())
                    break;
                const auto position = order->second.find(node.NodeName());
                if (position == order->second.end())
                    break;
                // With the order A, B, C and children A and C, a new B passes A (0) and goes
                // before C (2), its own position being 1. The comparison is strict, so a second B
                // lands after the first and repeated elements keep the order of their insertion.
                if (position->second > own->second) {
                    parent.InsertBefore(child, node);
                    return;
                }
            }
        }
    }
    parent.AppendChild(child);
}

xml::Element AppendElement(const xml::Element& parent, const QString& tagName, const QString& text)
{
    if (!gMetaDoc || parent.IsNull())
        ObjectNotSet();
    xml::Element element = gMetaDoc->CreateElement(tagName);
    // The element is created by gMetaDoc, so the parent must belong to that document too.
    element.SetText(text);
    InsertChildInOrder(parent, element);
    return element;
}

void RemoveElementsByTag(short index, const xml::Element& parent, const QString& tagName, bool removeAll)
{
    if (parent.IsNull())
        ObjectNotSet();
    if (!removeAll && index >= 0) {
        const std::vector<xml::Element> found = parent.GetElementsByTagName(tagName);
        parent.RemoveChild(static_cast<size_t>(index) < found.size() ? found[static_cast<size_t>(index)] : xml::Element());
    } else if (removeAll && index == -1) {
        // The matches are collected before the first removal, so removing one does not shift the
        // others. An error part way leaves those already removed out of the document.
        const std::vector<xml::Element> found = parent.GetElementsByTagName(tagName);
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            parent.RemoveChild(*it);
    }
}

void RemoveNode(const xml::Node& node)
{
    const xml::Element parent = node.ParentNode().AsElement();
    if (parent.IsNull())
        ObjectNotSet();
    parent.RemoveChild(node);
}

xml::Attribute GetValueAttribute(const xml::Element& element)
{
    // Reading can change the document: an element without the attribute has an empty one
    // afterwards, and callers can use the result without a null test.
    xml::Attribute attribute = element.GetAttributeNode(kValueAttribute);
    if (attribute.IsNull())
        attribute = element.SetAttribute(kValueAttribute, QString());
    return attribute;
}

void ClearPathCollection() { gElmPath.clear(); }

void LoadElementOrders()
{
    // The parser is the one for code files, so "A/B/C=P" arrives with KEY "P" and VALUE "A/B/C",
    // and a parent given twice is refused in Add.
    const CodeList lines = LoadCodeFile(CodeFolder() + QStringLiteral("/ElmOrders.code"));
    ElementOrders orders;
    for (const clsCode& line : lines.Entries()) {
        ElementOrder& order = orders[line.KEY];
        // Names are not trimmed here, so spaces around "/" or after "=" would become part of a
        // name and keep it from matching a tag. "A/B/C" gives A 0, B 1 and C 2.
        const QStringList children = line.VALUE.split(QLatin1Char('/'));
        for (int position = 0; position < children.size(); ++position) {
            if (!order.emplace(children[position], position).second)
                throw CodeFileError(QStringLiteral("\"%1\" is listed twice for \"%2\" in ElmOrders.code.")
                                        .arg(children[position], line.KEY));
        }
    }
    // The table is built in a local and moved in last, so an exception above leaves the orders in
    // use as they were.
    gElmOrders = std::move(orders);
}

void ClearElementOrders() { gElmOrders.clear(); }

// --- dates -------------------------------------------------------------------------------------------

QString CompleteDate(const QString& text)
{
    if (text.isEmpty())
        return QString();
    // Unknown parts are filled with the middle of the year or month. Parts are not checked to be
    // numbers; the wizard catches the picker's VbError for a text that is no date.
    QStringList parts = text.split(QLatin1Char('-'));
    switch (parts.size()) {
    case 1:
        return text + QStringLiteral("-06-15");
    case 2:
        return parts[0] + QLatin1Char('-') + parts[1] + QStringLiteral("-15");
    case 3:
        // Month and day are replaced independently: "2005-##-20" becomes "2005-06-20", and
        // "2005-##-##" becomes "2005-06-15".
        if (parts[1] == QLatin1String("##"))
            parts[1] = QStringLiteral("06");
        if (parts[2] == QLatin1String("##"))
            parts[2] = QStringLiteral("15");
        return parts.join(QLatin1Char('-'));
    default:
        return QString();
    }
}

QString FormatDate8(const QString& text)
{
    // Both hyphens are written whatever the length: "2005" gives "2005--", and an empty text gives
    // "--".
    return text.mid(0, 4) + QLatin1Char('-') + text.mid(4, 2) + QLatin1Char('-') + text.mid(6, 2);
}

void SetMetadataDate(const QString& text)
{
    // A path of its own: a writer's path being built in gElmPath is left alone.
    const xml::Element element = GetElementByPath({clsElmDesc{kCreationDate, 0}});
    // Stored as "20050315" for "2005-03-15", the form FormatDate8 turns back. For an empty text
    // the walk above has already created the element if it was absent, so RemoveNode has one to
    // remove.
    if (!text.isEmpty())
        element.SetText(QString(text).remove(QLatin1Char('-')));
    else
        RemoveNode(element);
}
