// XML documents as the metadata editor reads them: from a file in its declared encoding or from text,
// validated against the program's DTD or not (the first byte chooses), the metadata root without a
// document type checked against that DTD. A document that loads must give a text that loads again; one
// that does not must give an error that a message can quote without raw bytes.
#include "FuzzInput.h"
#include "platform/xml/Document.h"
#include "platform/xml/ErrorQuote.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#ifndef BORVANE_SAMPLE_DTD
#error "BORVANE_SAMPLE_DTD names the program's DTD"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    const std::uint8_t mode = data[0];
    ++data;
    --size;

    xml::Document doc;
    doc.SetValidateOnParse(mode & 1);
    doc.TrustDtd(QStringLiteral("Sample.dtd"), QStringLiteral(BORVANE_SAMPLE_DTD));
    doc.AssumeDocumentType(QStringLiteral("MD_메타데이터"), QStringLiteral("Sample.dtd"));
    bool loaded;
    if (mode & 2) {
        loaded = doc.LoadXML(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    } else {
        const MemoryFile file(data, size);
        loaded = doc.Load(QString::fromStdString(file.Path()));
    }
    if (!loaded) {
        const xml::ParseError quoted = xml::Quoted(doc.ParseErrorInfo());
        for (const QString& text : {quoted.reason, quoted.srcText})
            for (const char32_t c : text.toUcs4())  // a lone half of a pair gives the stand-in
                if (!QChar::isPrint(c) || c == QChar::ReplacementCharacter)
                    std::abort();  // a byte of the input would reach the message raw
        return 0;
    }
    xml::Document again;
    again.SetValidateOnParse(false);
    again.TrustDtd(QStringLiteral("Sample.dtd"), QStringLiteral(BORVANE_SAMPLE_DTD));
    if (!again.LoadXML(doc.Xml()))
        std::abort();  // the text of a loaded document must load
    return 0;
}
