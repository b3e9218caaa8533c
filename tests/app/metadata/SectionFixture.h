#pragma once

// A metadata section made on a plain host window over a fresh template document, with every dialog
// scripted.

#include "MetaDocFixture.h"

#include "platform/forms/Forms.h"
#include "tests/support/ScriptedInteraction.h"

#include <QRegularExpression>
#include <optional>

class frmSectionHost : public forms::Form {
public:
    frmSectionHost() : Form(QStringLiteral("frmSectionHost")) {}
};

template <class Section>
class SectionFixture : public MetaDocFixture {
protected:
    void SetUp() override
    {
        MetaDocFixture::SetUp();
        ui.emplace();
        host = std::make_unique<frmSectionHost>();
        section = std::make_unique<Section>(*host, QStringLiteral("section"), nullptr);
        section->UserControl_Init();
    }
    void TearDown() override
    {
        section.reset();
        host.reset();
        ui.reset();
        MetaDocFixture::TearDown();
    }
    // Loads a document body (the root's content) in place of the document, without validation.
    static void LoadBody(const QString& body)
    {
        ASSERT_TRUE(gMetaDoc->LoadXML("<?xml version=\"1.0\" encoding=\"UTF-8\"?><MD_메타데이터>" + body + "</MD_메타데이터>"))
            << gMetaDoc->ParseErrorInfo().reason.toStdString();
    }
    // The document's root content as text.
    static QString Body()
    {
        const QString xml = gMetaDoc->Xml();
        const qsizetype start = xml.indexOf(QStringLiteral("<MD_메타데이터>"));
        const qsizetype end = xml.lastIndexOf(QStringLiteral("</MD_메타데이터>"));
        if (start < 0 || end < 0)
            return QString();
        const qsizetype from = start + QStringLiteral("<MD_메타데이터>").size();
        return xml.mid(from, end - from).replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><")).trimmed();
    }

    std::optional<ScriptedInteraction::Guard> ui;
    std::unique_ptr<frmSectionHost> host;
    std::unique_ptr<Section> section;
};
