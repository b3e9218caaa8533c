#include "platform/xml/Document.h"

#include "platform/fs/AtomicFile.h"
#include "platform/xml/DocState.h"
#include "platform/xml/ErrorQuote.h"
#include "platform/xml/TextCodec.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <mutex>

namespace xml {

namespace {

// Files larger than this are refused before they are read.
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

const xmlChar* Utf8(const QByteArray& bytes) { return reinterpret_cast<const xmlChar*>(bytes.constData()); }

// The DTDs the parse running on this thread may read; null while none runs.
thread_local const std::map<std::string, std::string>* tTrustedDtds = nullptr;

// The one external entity loader of the process: it answers a trusted system identifier of the parse
// that runs, and refuses every other DTD or entity, from files and from the network alike.
xmlParserInputPtr TrustedOnlyLoader(const char* url, const char* /*publicId*/, xmlParserCtxtPtr ctxt)
{
    if (url && tTrustedDtds) {
        const auto it = tTrustedDtds->find(url);
        if (it != tTrustedDtds->end())
            return xmlNewInputFromFile(ctxt, it->second.c_str());
    }
    return nullptr;
}

void InstallLoader()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(TrustedOnlyLoader);
    });
}

void IgnoreGenericError(void*, const char*, ...) {}

// Collects the first error of a parse and keeps libxml2 from printing anything, for as long as it lives.
class ErrorCollector {
public:
    explicit ErrorCollector(const std::map<std::string, std::string>& trusted)
        : previousStructured_(xmlStructuredError),
          previousStructuredContext_(xmlStructuredErrorContext),
          previousGeneric_(xmlGenericError),
          previousGenericContext_(xmlGenericErrorContext),
          previousTrusted_(tTrustedDtds)
    {
        xmlSetStructuredErrorFunc(this, &ErrorCollector::OnError);
        xmlSetGenericErrorFunc(nullptr, &IgnoreGenericError);
        tTrustedDtds = &trusted;
    }
    ~ErrorCollector()
    {
        xmlSetStructuredErrorFunc(previousStructuredContext_, previousStructured_);
        xmlSetGenericErrorFunc(previousGenericContext_, previousGeneric_);
        tTrustedDtds = previousTrusted_;
    }
    ErrorCollector(const ErrorCollector&) = delete;
    ErrorCollector& operator=(const ErrorCollector&) = delete;

    bool HasError() const { return hasError_; }
    const xmlError& First() const { return first_; }
    const QString& Message() const { return message_; }

private:
    static void OnError(void* self, xmlErrorPtr error)
    {
        auto* collector = static_cast<ErrorCollector*>(self);
        if (!error || error->level < XML_ERR_ERROR || collector->hasError_)
            return;
        // Validation found no declarations: kept aside, since a document without a document type loads
        // unvalidated, while one whose DTD could not be read has failed (see Missing DTD).
        if (error->code == XML_DTD_NO_DTD) {
            if (!collector->hasNoDtd_)
                Keep(*error, collector->noDtd_, collector->noDtdMessage_);
            collector->hasNoDtd_ = true;
            return;
        }
        collector->hasError_ = true;
        Keep(*error, collector->first_, collector->message_);
    }

    static void Keep(const xmlError& error, xmlError& into, QString& message)
    {
        into = error;
        message = QString::fromUtf8(error.message ? error.message : "").trimmed();
        into.message = nullptr;
        into.file = nullptr;
        into.str1 = into.str2 = into.str3 = nullptr;
        into.ctxt = into.node = nullptr;
    }

public:
    // The document has a document type, yet validation found no declarations: its DTD was not read.
    void MissingDtd()
    {
        if (hasError_ || !hasNoDtd_)
            return;
        hasError_ = true;
        first_ = noDtd_;
        message_ = noDtdMessage_ + QStringLiteral(" (the DTD the document type names cannot be read)");
    }

private:

    xmlStructuredErrorFunc previousStructured_;
    void* previousStructuredContext_;
    xmlGenericErrorFunc previousGeneric_;
    void* previousGenericContext_;
    const std::map<std::string, std::string>* previousTrusted_;
    bool hasError_ = false;
    xmlError first_{};
    QString message_;
    bool hasNoDtd_ = false;
    xmlError noDtd_{};
    QString noDtdMessage_;
};

// Drops the text nodes that hold nothing but white space, as a DOM that does not preserve white space.
void DropBlankText(xmlNodePtr parent)
{
    xmlNodePtr child = parent->children;
    while (child) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && xmlIsBlankNode(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            DropBlankText(child);
        }
        child = next;
    }
}

// Line `line` (1-based) of the source.
QByteArray SourceLine(const QByteArray& bytes, int line)
{
    if (line < 1)
        return {};
    qsizetype start = 0;
    for (int i = 1; i < line; ++i) {
        start = bytes.indexOf('\n', start);
        if (start < 0)
            return {};
        ++start;
    }
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0)
        end = bytes.size();
    QByteArray text = bytes.mid(start, end - start);
    if (text.endsWith('\r'))
        text.chop(1);
    return text;
}

// A document without a document type whose root is `root`: validated against the DTD `systemId` (the
// trusted loader answers it, as for a document that names it), and given that document type when it
// passes. The validity errors go to the collector of the running parse. False when the DTD cannot be
// read.
bool ApplyAssumedType(xmlDocPtr doc, const QByteArray& root, const QByteArray& systemId)
{
    xmlNodePtr element = xmlDocGetRootElement(doc);
    if (root.isEmpty() || doc->intSubset || doc->extSubset || !element || !xmlStrEqual(element->name, Utf8(root)))
        return true;
    xmlDtdPtr dtd = xmlParseDTD(nullptr, Utf8(systemId));
    if (!dtd)
        return false;
    xmlValidCtxtPtr check = xmlNewValidCtxt();
    const bool valid = check && xmlValidateDtd(check, doc, dtd) == 1;
    if (check)
        xmlFreeValidCtxt(check);
    xmlFreeDtd(dtd);
    if (valid)
        xmlCreateIntSubset(doc, element->name, nullptr, Utf8(systemId));
    return true;
}

}  // namespace

Document::Document() : state_(std::make_shared<detail::DocState>())
{
    InstallLoader();
    state_->doc = xmlNewDoc(Utf8("1.0"));
}

Document::~Document() { state_->Replace(nullptr); }

void Document::TrustDtd(const QString& systemId, const QString& path)
{
    trustedDtds_[systemId.toStdString()] = QFile::encodeName(path).toStdString();
}

ParseFault FaultOf(const ParseError& error)
{
    const int code = error.errorCode;
    if (code == 0)
        return ParseFault::None;
    if (code == XML_IO_LOAD_ERROR)
        return ParseFault::Unreadable;
    if (code == XML_ERR_DOCUMENT_EMPTY)
        return error.line == 0 ? ParseFault::Empty : ParseFault::NoElement;
    if (code == XML_DTD_NO_DTD)
        return ParseFault::DtdUnreadable;
    if (code >= XML_DTD_ATTRIBUTE_DEFAULT && code <= XML_DTD_DUP_TOKEN)
        return ParseFault::Invalid;
    if (code == XML_ERR_INVALID_CHAR || code == XML_ERR_UNKNOWN_ENCODING || code == XML_ERR_UNSUPPORTED_ENCODING ||
        code == XML_ERR_INVALID_ENCODING || code == XML_ERR_INVALID_CHARREF ||
        (code >= XML_I18N_NO_NAME && code <= XML_I18N_NO_OUTPUT))
        return ParseFault::Encoding;
    return ParseFault::NotWellFormed;
}

void Document::AssumeDocumentType(const QString& root, const QString& systemId)
{
    assumedRoot_ = root.toUtf8();
    assumedSystemId_ = systemId.toUtf8();
}

bool Document::LoadXML(const QString& text) { return Parse(text.toUtf8(), true); }

bool Document::Load(const QString& path)
{
    QFile file(path);
    const auto fail = [&](const QString& reason) {
        parseError_ = ParseError{XML_IO_LOAD_ERROR, reason, QString(), 0, 0};
        return false;
    };
    const auto unreadable = [&] {
        return fail(QStringLiteral("The file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    };
    const auto tooLarge = [&] {
        return fail(QStringLiteral("The file \"%1\" is larger than %2 bytes.").arg(path).arg(kMaxFileBytes));
    };
    // Unbuffered: the pieces read are large, a buffer of the device's own would only copy them.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return unreadable();
    if (file.size() > kMaxFileBytes)
        return tooLarge();
    // Read in pieces up to the limit: one read of the limit's size would take a buffer that large. The
    // pieces go straight into the text, which has room for the whole file when its size is known.
    constexpr qint64 kPiece = 1 << 16;
    const qint64 known = file.isSequential() ? 0 : file.size();
    QByteArray bytes;
    bytes.reserve(known + 1);  // one byte more to see the end
    while (bytes.size() <= kMaxFileBytes) {
        const qsizetype had = bytes.size();
        const qint64 want = known > 0 && had <= known ? known - had + 1 : kPiece;
        bytes.resize(had + want);
        const qint64 got = file.read(bytes.data() + had, want);
        bytes.resize(had + std::max<qint64>(got, 0));
        if (got <= 0)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        return unreadable();
    if (bytes.size() > kMaxFileBytes)
        return tooLarge();
    if (bytes.isEmpty()) {
        parseError_ = ParseError{XML_ERR_DOCUMENT_EMPTY, QStringLiteral("The file \"%1\" is empty.").arg(path), QString(), 0, 0};
        return false;
    }
    return Parse(bytes, false);
}

bool Document::Parse(const QByteArray& bytes, bool fromText)
{
    const detail::Declaration declaration = detail::ScanDeclaration(bytes);
    // libxml2 makes no parser for nothing at all: that is an empty document, not a lack of memory.
    if (bytes.isEmpty()) {
        parseError_ = ParseError{XML_ERR_DOCUMENT_EMPTY, QStringLiteral("The document is empty."), QString(), 0, 0};
        return false;
    }
    ErrorCollector errors(trustedDtds_);
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.constData(), static_cast<int>(bytes.size()));
    if (!ctxt) {
        parseError_ = ParseError{XML_ERR_NO_MEMORY, QStringLiteral("The parser cannot be created."), {}, 0, 0};
        return false;
    }
    int options = XML_PARSE_NONET | XML_PARSE_NOWARNING;
    if (validate_)
        options |= XML_PARSE_DTDVALID;
    if (fromText)
        options |= XML_PARSE_IGNORE_ENC;  // characters, whatever the declaration says
    xmlCtxtUseOptions(ctxt, options);
    const int rc = xmlParseDocument(ctxt);
    xmlDocPtr doc = ctxt->myDoc;
    ctxt->myDoc = nullptr;
    const bool wellFormed = ctxt->wellFormed != 0;
    xmlFreeParserCtxt(ctxt);
    if (doc && doc->intSubset)
        errors.MissingDtd();
    bool assumedDtdRead = true;
    if (doc && !doc->intSubset && validate_ && rc == 0 && wellFormed && !errors.HasError())
        assumedDtdRead = ApplyAssumedType(doc, assumedRoot_, assumedSystemId_);

    // Every validity error is collected (the missing document type is none), so no error means valid.
    const bool ok = rc == 0 && doc && wellFormed && !errors.HasError() && assumedDtdRead && xmlDocGetRootElement(doc);
    if (!ok) {
        if (doc)
            xmlFreeDoc(doc);
        ParseError error;
        if (!assumedDtdRead) {
            error.errorCode = XML_DTD_NO_DTD;
            error.reason = QStringLiteral("The DTD \"%1\" the document is checked against cannot be read.")
                               .arg(QString::fromUtf8(assumedSystemId_));
        } else if (errors.HasError()) {
            error.errorCode = errors.First().code;
            error.reason = errors.Message();
            error.line = errors.First().line;
            error.linepos = errors.First().int2;
        } else {
            error.errorCode = XML_ERR_DOCUMENT_EMPTY;
            error.reason = QStringLiteral("The document has no document element.");
        }
        const QByteArray encoding = fromText ? QByteArray("UTF-8") : declaration.encoding;
        error.srcText = detail::Decode(SourceLine(bytes, error.line), encoding);
        parseError_ = error;
        return false;
    }

    DropBlankText(reinterpret_cast<xmlNodePtr>(doc));
    if (fromText) {
        if (doc->encoding)
            xmlFree(const_cast<xmlChar*>(doc->encoding));
        doc->encoding = declaration.encoding.isEmpty() ? nullptr : xmlStrdup(Utf8(declaration.encoding));
    }
    state_->Replace(doc);
    state_->hasDeclaration = declaration.present;
    parseError_ = ParseError{};
    return true;
}

Element Document::DocumentElement() const
{
    xmlNodePtr root = state_->doc ? xmlDocGetRootElement(state_->doc) : nullptr;
    return root ? Element(state_, root) : Element();
}

Element Document::CreateElement(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    if (xmlValidateName(Utf8(utf8), 0) != 0)
        throw Error(QStringLiteral("\"%1\" is not an XML name.").arg(name));
    xmlNodePtr node = xmlNewDocNode(state_->doc, nullptr, Utf8(utf8), nullptr);
    if (!node)
        throw Error(QStringLiteral("Out of memory."));
    state_->detached.insert(node);
    return Element(state_, node);
}

QString Document::DeclaredEncoding() const
{
    return state_->doc && state_->doc->encoding ? QString::fromUtf8(reinterpret_cast<const char*>(state_->doc->encoding))
                                                : QString();
}

namespace {

QByteArray Serialise(xmlDocPtr doc, const char* encoding, int options)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        throw Error(QStringLiteral("Out of memory."));
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, encoding, options);
    if (!save) {
        xmlBufferFree(buffer);
        throw Error(QStringLiteral("The encoding \"%1\" cannot be written.").arg(QString::fromUtf8(encoding)));
    }
    const long written = xmlSaveDoc(save, doc);
    const int closed = xmlSaveClose(save);
    QByteArray bytes(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    if (written < 0 || closed < 0)
        throw Error(QStringLiteral("The document cannot be written in the encoding \"%1\".").arg(QString::fromUtf8(encoding)));
    return bytes;
}

// Writes the bytes through the atomic writer, has `check` read the synced temporary file back, and
// only then puts it in place of `path`: the file is at every moment either what it was or the whole new
// text, and a failure (of the writing or of the check, which throws) leaves no temporary file.
void WriteInPlace(const QString& path, const QByteArray& bytes, const std::function<void(const QString&)>& check)
{
    io::AtomicFile file(std::filesystem::path(QFileInfo(path).absoluteFilePath().toStdU16String()));
    const auto fail = [&] {
        throw Error(QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, QString::fromStdString(file.Error())));
    };
    if (!file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !file.Sync())
        fail();
    check(QString::fromStdU16String(file.TemporaryPath().u16string()));  // throws; the file goes with `file`
    if (!file.Commit())
        fail();
}

}  // namespace

QString Document::Xml() const
{
    if (!state_->doc || !xmlDocGetRootElement(state_->doc))
        return QString();
    QByteArray text;
    if (state_->hasDeclaration) {
        text = "<?xml version=\"1.0\"";
        if (state_->doc->standalone == 1)
            text += " standalone=\"yes\"";
        else if (state_->doc->standalone == 0)
            text += " standalone=\"no\"";
        text += "?>\n";
    }
    text += Serialise(state_->doc, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_FORMAT);
    return QString::fromUtf8(text);
}

void Document::Save(const QString& path) const
{
    if (!state_->doc || !xmlDocGetRootElement(state_->doc))
        throw Error(QStringLiteral("The document has no document element."));
    const QByteArray encoding = DeclaredEncoding().isEmpty() ? QByteArray("UTF-8") : DeclaredEncoding().toUtf8();
    const QByteArray bytes = Serialise(state_->doc, encoding.constData(), XML_SAVE_FORMAT);
    WriteInPlace(path, bytes, [this, &path](const QString& written) {
        // Read back as File, Open reads it, less the validation: a document that fails its DTD may
        // still be saved, one that is no XML or not in its encoding may not.
        Document back;
        back.trustedDtds_ = trustedDtds_;
        back.SetValidateOnParse(false);
        if (!back.Load(written)) {
            const ParseError& error = back.ParseErrorInfo();
            throw Error(QStringLiteral("The file \"%1\" was not replaced: the text written cannot be read back "
                                       "(line %2, position %3: %4).")
                            .arg(path)
                            .arg(error.line)
                            .arg(error.linepos)
                            .arg(Quoted(error).reason));
        }
    });
}

}  // namespace xml
