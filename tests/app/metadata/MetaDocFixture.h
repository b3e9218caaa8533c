#pragma once

// A fresh metadata document made from the template, with the program folder's element order and code
// lists, as the editor window has them after it loaded.

#include "app/metadata/modControlMeta.h"

#include <QStringList>
#include <gtest/gtest.h>

class MetaDocFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_THROW(LoadElementOrders());
        ASSERT_TRUE(LoadCodeLists());
        gMetaDoc = NewMetaDocument();
        gMetaDoc->SetValidateOnParse(false);
        ASSERT_TRUE(gMetaDoc->LoadXML(MetaTemplateText())) << gMetaDoc->ParseErrorInfo().reason.toStdString();
        ClearPathCollection();
    }
    void TearDown() override
    {
        ClearPathCollection();
        gMetaDoc.reset();
        gCheckDoc.reset();
    }

    static xml::Element Root() { return gMetaDoc->DocumentElement(); }

    // The names of an element's children, in order.
    static QStringList Children(const xml::Element& parent)
    {
        QStringList names;
        for (const xml::Element& child : parent.ChildElements())
            names << child.TagName();
        return names;
    }

    // The writers' calling pattern: empty the path, add the steps, walk it, empty it again.
    static xml::Element Walk(const std::vector<clsElmDesc>& steps)
    {
        ClearPathCollection();
        for (const clsElmDesc& step : steps)
            gElmPath.push_back(step);
        xml::Element element = GetElementByPath(gElmPath);
        ClearPathCollection();
        return element;
    }
};
