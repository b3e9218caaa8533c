// XML files are outside input: no external DTD or entity is read except the trusted DTD, from files
// and from the network alike.

#include "platform/xml/Document.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Loads documents that name external DTDs and entities, and checks that no content of a local file
// surfaces and no connection reaches a local listener. The fixture plants the file and opens the
// listener, the entity tests build a text pointing at one of them, and ExpectNothingRead loads it
// in four ways. A refused load passes there as well as a harmless one. The last two tests call the
// parser directly and do depend on whether the load succeeds.
const QByteArray kSecret = "SECRET-CONTENT-7731";

class ExternalEntityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        secretPath_ = dir_.filePath(QStringLiteral("secret.txt"));
        QFile secret(secretPath_);
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write(kSecret);
        secret.close();
        ASSERT_TRUE(server_.listen(QHostAddress::LocalHost));
        // listen() was given no port and takes a free one, so the address can only be built after
        // it.
        url_ = QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort());
    }

    // Loads the text from memory and from a file beside the secret, with validation on and off; no
    // load may bring the secret into the document, nor reach the listener.
    void ExpectNothingRead(const QString& text)
    {
        const QString path = dir_.filePath(QStringLiteral("doc.xml"));
        QFile file(path);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        file.close();
        for (bool validate : {true, false}) {
            for (bool fromFile : {false, true}) {
                SCOPED_TRACE(testing::Message() << "validate " << validate << ", file " << fromFile);
                xml::Document doc;
                doc.SetValidateOnParse(validate);
                const bool loaded = fromFile ? doc.Load(path) : doc.LoadXML(text);
                if (loaded) {
                    EXPECT_FALSE(doc.Xml().contains(QString::fromLatin1(kSecret)));
                    EXPECT_FALSE(doc.DocumentElement().Text().contains(QString::fromLatin1(kSecret)));
                }
                // Checked after a refused load too, since an error message may quote the text
                // being parsed.
                EXPECT_FALSE(doc.ParseErrorInfo().reason.contains(QString::fromLatin1(kSecret)));
                EXPECT_FALSE(doc.ParseErrorInfo().srcText.contains(QString::fromLatin1(kSecret)));
                // Waits up to 50 ms for a late connection, so the four loads of one text take
                // about 200 ms.
                EXPECT_FALSE(server_.waitForNewConnection(50));
                EXPECT_FALSE(server_.hasPendingConnections());
            }
        }
    }

    QTemporaryDir dir_;
    QString secretPath_;
    QTcpServer server_;
    QString url_;
};

TEST_F(ExternalEntityTest, GeneralEntityOnALocalFile)
{
    // The bare name can only be found relative to the document's folder, which is why doc.xml is
    // written beside the secret.
    for (const QString& system : {QStringLiteral("file://") + secretPath_, secretPath_, QStringLiteral("secret.txt")}) {
        SCOPED_TRACE(system.toStdString());
        ExpectNothingRead(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ELEMENT r (#PCDATA)>\n"
                                         "<!ENTITY x SYSTEM \"%1\">\n]>\n<r>&x;</r>")
                              .arg(system));
    }
}

TEST_F(ExternalEntityTest, ParameterEntityOnALocalFile)
{
    // %p; is expanded while the DTD is read, so the body needs no entity reference.
    ExpectNothingRead(QStringLiteral("<!DOCTYPE r [\n<!ENTITY % p SYSTEM \"file://%1\">\n%p;\n"
                                     "<!ELEMENT r (#PCDATA)>\n]>\n<r/>")
                          .arg(secretPath_));
}

TEST_F(ExternalEntityTest, DocumentTypeNamingAnHttpDtd)
{
    ExpectNothingRead(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"%1x.dtd\">\n<r/>").arg(url_));
}

TEST_F(ExternalEntityTest, HttpEntitiesInTheInternalSubset)
{
    // arg() fills both %1 and leaves "% p" and "%p;" alone, as a placeholder needs a digit.
    ExpectNothingRead(QStringLiteral("<!DOCTYPE r [\n<!ELEMENT r (#PCDATA)>\n<!ENTITY x SYSTEM \"%1e.txt\">\n"
                                     "<!ENTITY % p SYSTEM \"%1p.dtd\">\n%p;\n]>\n<r>&x;</r>")
                          .arg(url_));
}

TEST_F(ExternalEntityTest, ATrustedNameIsAnsweredOnlyWithItsOwnFile)
{
    // The trusted DTD of one document is no licence for another, nor for a name that merely ends alike.
    const QString dtd = dir_.filePath(QStringLiteral("Sample.dtd"));
    QFile file(dtd);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!ELEMENT r EMPTY>");
    file.close();
    xml::Document trusted;
    trusted.TrustDtd(QStringLiteral("Sample.dtd"), dtd);
    EXPECT_TRUE(trusted.LoadXML(QStringLiteral("<!DOCTYPE r SYSTEM \"Sample.dtd\"><r/>")))
        << trusted.ParseErrorInfo().reason.toStdString();
    // Same document object and same file name, but the identifier differs from the registered one.
    EXPECT_FALSE(trusted.LoadXML(QStringLiteral("<!DOCTYPE r SYSTEM \"./Sample.dtd\"><r/>")));

    xml::Document untrusted;
    EXPECT_FALSE(untrusted.LoadXML(QStringLiteral("<!DOCTYPE r SYSTEM \"Sample.dtd\"><r/>")));
}

TEST_F(ExternalEntityTest, EntityExpansionStaysLimited)
{
    // A "billion laughs" document is refused rather than expanded.
    QString subset = QStringLiteral("<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">\n");
    // Each level names the one below ten times, so a11 stands for 10^11 copies of a0.
    for (int i = 1; i < 12; ++i)
        subset += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">\n").arg(i).arg(i - 1);
    xml::Document doc;
    // r is not declared, so validation could refuse the document for that reason instead.
    doc.SetValidateOnParse(false);
    EXPECT_FALSE(doc.LoadXML(QStringLiteral("<!DOCTYPE r [\n%1]>\n<r>&a11;</r>").arg(subset)));
}

}  // namespace
