#pragma once

#include "platform/xml/Node.h"
#include "platform/xml/ParseError.h"

#include <QString>
#include <map>
#include <memory>

namespace xml {

// An XML document in memory.
//
// Parsing: LoadXML reads characters (any encoding named by the declaration is kept for saving but
// not applied); Load reads a file in the encoding its declaration names. With validation on
// (the default), a document with a document type is validated against its DTD while it is parsed;
// one without a document type loads unvalidated. No network is used, and every external DTD or
// entity is refused except the DTD files made known with TrustDtd. libxml2's limits on entity
// expansion stay in force. Text nodes that hold only white space are dropped.
//
// A parse that fails keeps the previous content and fills ParseErrorInfo(); a parse that succeeds
// replaces the content (handles to the old content become outdated) and clears it. An empty file or
// text fails with libxml2's code for an empty document (XML_ERR_DOCUMENT_EMPTY) and a reason that says
// it is empty.
class Document {
public:
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    bool ValidateOnParse() const { return validate_; }
    void SetValidateOnParse(bool validate) { validate_ = validate; }

    // Answers the system identifier `systemId`, exactly as a document type names it, with the file at
    // `path`. Only such DTDs are ever read.
    void TrustDtd(const QString& systemId, const QString& path);
    // A validated parse of a document without a document type whose root element is `root` validates
    // it against the trusted DTD `systemId` all the same, and a document that passes takes the document
    // type <!DOCTYPE root SYSTEM "systemId">; one that fails is a parse error like any invalid document.
    void AssumeDocumentType(const QString& root, const QString& systemId);

    bool LoadXML(const QString& text);
    bool Load(const QString& path);
    const ParseError& ParseErrorInfo() const { return parseError_; }

    // The root element; null when the document has none.
    Element DocumentElement() const;
    // A new element, not yet in the tree. Error for a name that is no XML name.
    Element CreateElement(const QString& name);

    // The encoding named by the declaration of the loaded text or file; empty when none was named.
    QString DeclaredEncoding() const;
    // The document as text: the declaration (when the source had one) without an encoding, then the
    // document type and the elements.
    QString Xml() const;
    // Writes the document in its declared encoding (UTF-8 when none) to a temporary file beside `path`,
    // reads that file back (well-formed in its encoding; not validated) and only then renames it into
    // place; characters the encoding cannot hold in text are written as character references. Error
    // when the file cannot be written or what was written cannot be read back (the reason names the
    // line, the position and the parser's message); the file on disk is then unchanged and no
    // temporary file is left.
    void Save(const QString& path) const;

private:
    bool Parse(const QByteArray& bytes, bool fromText);

    std::shared_ptr<detail::DocState> state_;
    bool validate_ = true;
    std::map<std::string, std::string> trustedDtds_;
    QByteArray assumedRoot_;      // UTF-8; empty: none assumed
    QByteArray assumedSystemId_;  // UTF-8
    ParseError parseError_;
};

}  // namespace xml
