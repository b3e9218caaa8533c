#pragma once

// The metadata document and its code lists: the one XML document every metadata section edits in
// place, the element paths through which the sections address it, the child order read from
// "ElmOrders.code" that new elements are inserted in, the code lists of the program's code folder,
// three date operations and two list-view helpers.
//
// Errors: the document operations show nothing and log nothing; an error reaches the caller as an
// exception (xml::Error for a misused node, vb::VbError 91 for a walk without a document or through
// a step that found nothing, CodeFileError for a code or order file that cannot be read).

#include "platform/xml/Document.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace forms {
class ListView;
}

// One step of an element path: the name to look for below the previous step's element, and the
// 0-based position among the elements of that name found there.
struct clsElmDesc {
    QString TagName;
    short Index = 0;
};

// One entry of a code list: the code and the text shown for it.
struct clsCode {
    QString KEY;
    QString VALUE;
};

// A code or order file that is missing, unreadable or repeats a key.
class CodeFileError : public std::runtime_error {
public:
    explicit CodeFileError(const QString& description) : std::runtime_error(description.toStdString()) {}
};

// A code list: entries in file order, keyed by KEY; keys are compared without regard to letter case
// and occur once.
class CodeList {
public:
    // CodeFileError when the key is already in the list.
    void Add(const clsCode& code);
    int Count() const { return static_cast<int>(entries_.size()); }
    // Entry `position` (1-based); VbError 9 outside 1..Count().
    const clsCode& Item(int position) const;
    const std::vector<clsCode>& Entries() const { return entries_; }
    bool Contains(const QString& key) const;

private:
    std::vector<clsCode> entries_;
};

// The numbers by which combo boxes (their Tag) and the lookups name the code lists.
enum CodeListNumber : short {
    kLangCodes = 1,       // "lang.code"
    kCharsetCodes = 2,    // "charset.code"
    kScopeCodes = 3,      // "scope.code"
    kRoleCodes = 4,       // "role.code"
    kCountryCodes = 5,    // "country.code"
    kFuncCodes = 6,       // "func.code"
    kEllipCodes = 7,      // "ellip.code"
    kGstCodes = 8,        // "gst.code"
    kTmBasicPtCodes = 9,  // "tmbasicpt.code"
    kTopicCatCodes = 10,  // "topiccat.code"
    kRtCodes = 11,        // "rt.code"
    kDateTypeCodes = 12,  // "datetype.code"
    kClassCodes = 13,     // "class.code"
    kDetailClassCodes = 14,  // "Detailclass.code"
};

// The fifteen code lists: the fourteen numbered ones and "utmbasicpt.code", which has no number.
struct CodeListSet {
    std::array<CodeList, 14> numbered;
    CodeList utmBasicPt;
    // List n (1 to 14); nullptr for any other number.
    const CodeList* ByNumber(int n) const;
    CodeList* ByNumber(int n);
};

// Names compared without regard to letter case.
struct CaseInsensitiveLess {
    bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};
// Child name -> 0-based position in its parent's order line.
using ElementOrder = std::map<QString, int, CaseInsensitiveLess>;
// Parent name -> the order of its children.
using ElementOrders = std::map<QString, ElementOrder, CaseInsensitiveLess>;

// The metadata document being edited; created once by the editor window (NewMetaDocument).
extern std::unique_ptr<xml::Document> gMetaDoc;
// The document that validates a copy of gMetaDoc before a save; created on first use.
extern std::unique_ptr<xml::Document> gCheckDoc;
// The text of a new, empty document (MetaTemplateText()), built when the editor window loads.
extern QString gMetaTemplate;
// The element path the next GetElementByPath walks; empty between two writers.
extern std::vector<clsElmDesc> gElmPath;
// The child order read from "ElmOrders.code".
extern ElementOrders gElmOrders;
// Current record (1-based) and record count of the repeated identification block.
extern short gIDInfoIdx;
extern short gIDInfoCnt;
// The code lists, read by LoadCodeLists.
extern CodeListSet gCodeLists;

// The document root's name, the DTD file every metadata document names, and the code folder.
inline const QString kMetaRootName = QStringLiteral("MD_메타데이터");
inline const QString kMetaDtdName = QStringLiteral("Sample.dtd");
QString CodeFolder();

// A new document as the metadata editor uses them: validation on, and the DTD "Sample.dtd" read from
// the program folder's copy (the one external definition a metadata document may name).
std::unique_ptr<xml::Document> NewMetaDocument();
// The template of a new document: five lines joined by CR LF, without a line break after the last.
QString MetaTemplateText();

// The element the path leads to, creating missing elements in element order; the document element for
// an empty path. A step with a negative Index finds nothing: the result is null, and a further step is
// VbError 91, as is any walk of a non-empty path without a document or a document element.
xml::Element GetElementByPath(const std::vector<clsElmDesc>& path);
// The element of that name at that index among all elements of that name below the parent (all
// descendants, in document order), created first (as children) when there are fewer; null for a
// negative index.
xml::Element GetOrCreateElement(const xml::Element& parent, const QString& tagName, short index);
// A new element with the text, inserted in element order below the parent.
xml::Element AppendElement(const xml::Element& parent, const QString& tagName, const QString& text);
// Inserts the child before the first child of the parent whose name comes later in the parent's
// order line; last when there is none, when the parent has no order line, when the child's name is
// not in it, or when a child examined before the place is found is no element or not in the line.
void InsertChildInOrder(const xml::Element& parent, const xml::Element& child);
// Without removeAll and with index >= 0: removes the index-th element of that name below the parent;
// with removeAll and index -1: removes all of them, last first; otherwise nothing. Only children can
// be removed: a match that is a deeper descendant, or an index beyond the matches, is an error.
void RemoveElementsByTag(short index, const xml::Element& parent, const QString& tagName, bool removeAll);
// Removes the node from its parent; an error for a node without a parent element.
void RemoveNode(const xml::Node& node);
// The element's attribute "value", created empty when absent.
xml::Attribute GetValueAttribute(const xml::Element& element);
void ClearPathCollection();
// Fills gElmOrders from "ElmOrders.code" in the code folder: a line "A/B/C=P" gives parent P the
// child order A, B, C. CodeFileError (gElmOrders unchanged) for a missing or unreadable file, a
// parent given twice or a child listed twice in one line.
void LoadElementOrders();
void ClearElementOrders();

// "2005" -> "2005-06-15", "2005-03" -> "2005-03-15", "##" month -> "06" and day -> "15" in a
// three-part date; empty text or four parts and more -> "".
QString CompleteDate(const QString& text);
// "20050315" -> "2005-03-15"; characters past the eighth are ignored, missing ones shorten the parts.
QString FormatDate8(const QString& text);
// Writes the creation date (every "-" removed) into 메타데이터생성일자 below the root, created in element
// order; an empty text removes that element.
void SetMetadataDate(const QString& text);

// Reads a code file (UTF-8): a line counts when, trimmed of spaces, it holds exactly one "=" and does
// not begin with "#"; VALUE is the part before "=" without leading spaces, KEY the part after it without
// trailing spaces. CodeFileError for a missing or unreadable file or a repeated KEY.
CodeList LoadCodeFile(const QString& path);
// 0-based position of the first entry whose trimmed KEY equals the trimmed key (case counts); -1.
int FindCodeIndex(const CodeList& list, const QString& key);
// FindCodeIndex in list 1 to 14; -1 for another number.
int GetCodeIndex(short listNo, const QString& key);
// The VALUE of the key in list 1 to 12; "" when absent or for another number.
QString GetCodeValue(short listNo, const QString& key);
// The KEY (untrimmed) of the first entry whose trimmed VALUE equals the trimmed text; "" when none.
QString GetCodeKeyByValue(const CodeList& list, const QString& value);

// Reads the fifteen code lists from the code folder, each replacing its global. The first failure
// shows "코드 파일을 읽는 중에 오류가 발생했습니다." (critical, "오류"), ends the program and gives false.
bool LoadCodeLists();
// The code-file message and the end of the program, for a failed LoadElementOrders too.
void ShowCodeFileErrorAndEnd();

// Adds a column of width element - 50 twips for every element of the array but the last, hides the
// column headers, makes label editing manual and switches to report view.
void InitListViewColumns(forms::ListView& view, const std::vector<short>& widths);
// Adds a row: text element 0, sub-item i element i for i = 1 to count - 2 (the last is not shown).
void AddListViewRow(forms::ListView& view, const QStringList& texts);
