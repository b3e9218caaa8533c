#pragma once

// The metadata document and its code lists: the one XML document every metadata section edits in
// place, the element paths through which the sections address it, the child order read from
// "ElmOrders.code" that new elements are inserted in, the code lists of the program's code folder,
// three date operations and two list-view helpers.
//
// The document, its paths, orders and code lists are session state (modGlobal.h).
//
// Errors: the document operations show nothing and log nothing; an error reaches the caller as an
// exception (xml::Error for a misused node, vb::VbError 91 for a walk without a document or through
// a step that found nothing, CodeFileError for a code or order file that cannot be read).

#include "app/foundation/modGlobal.h"
#include "platform/xml/Document.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace forms {
class ListView;
}

// The document root's name, the DTD file every metadata document names, and the code folder.
inline const QString kMetaRootName = QStringLiteral("MD_메타데이터");
inline const QString kMetaDtdName = QStringLiteral("Sample.dtd");
QString CodeFolder();

// A new document as the metadata editor uses them: validation on, and the DTD "Sample.dtd" read from
// the program folder's copy (the one external definition a metadata document may name); a document with
// the root MD_메타데이터 and no document type is checked against that DTD too, and takes its type.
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

// A command that needs the project database while none is open: "지반정보파일이 생성되어 있지 않습니다."
// and "파일 생성 또는 열기를 하세요." on the next line (title "정보").
void TellNoProjectFile();

// A command of the metadata editor whose steps may fail: an exception ends it with "메타데이터 입력
// 화면에서 오류가 발생했습니다." and its reason on the next line (title "오류"); what the steps did before
// it stays. Under a MetaFailureHold the reason is kept there instead, and nothing is shown.
void RunMetaCommand(const std::function<void()>& body);

// While one lives, the commands RunMetaCommand runs (the window's and those of the sections' handlers
// that a step sets off) tell nothing: the first reason is kept for whoever holds it, to undo the step
// and tell once. Holds nest; the innermost keeps the reasons.
class MetaFailureHold {
public:
    MetaFailureHold();
    ~MetaFailureHold();
    MetaFailureHold(const MetaFailureHold&) = delete;
    MetaFailureHold& operator=(const MetaFailureHold&) = delete;

    // The reason of the first failure met; empty when nothing failed.
    const QString& First() const { return first_; }

private:
    friend void RunMetaCommand(const std::function<void()>& body);
    MetaFailureHold* outer_;
    QString first_;
};

// Adds a column of width element - 50 twips for every element of the array but the last, hides the
// column headers, makes label editing manual and switches to report view.
void InitListViewColumns(forms::ListView& view, const std::vector<short>& widths);
// Adds a row: text element 0, sub-item i element i for i = 1 to count - 2 (the last is not shown).
void AddListViewRow(forms::ListView& view, const QStringList& texts);
