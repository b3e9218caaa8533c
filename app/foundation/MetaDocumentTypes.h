#pragma once

// The value types of the metadata editor's session state (modGlobal.h): element paths, code lists
// and the child order of the metadata document.

#include <QString>
#include <array>
#include <map>
#include <stdexcept>
#include <vector>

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
