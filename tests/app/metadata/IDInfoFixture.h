#pragma once

// The identification section on a plain host over a fresh document, with both record counters at 0
// before and after each test.

#include "SectionFixture.h"

#include "app/metadata/MetaSectionPaths.h"
#include "app/metadata/identification/UctrlIDInfo.h"

class IDInfoFixture : public SectionFixture<UctrlIDInfo> {
protected:
    void SetUp() override
    {
        gIDInfoIdx = 0;
        gIDInfoCnt = 0;
        SectionFixture::SetUp();
    }
    void TearDown() override
    {
        SectionFixture::TearDown();
        gIDInfoIdx = 0;
        gIDInfoCnt = 0;
    }
    // The editor's refresh after opening a file.
    void Open(const QString& body)
    {
        LoadBody(body);
        section->ClearControls();
        section->XMLIDToMetaUI();
    }
    static xml::Element Record(int n) { return Root().GetElementsByTagName("식별정보").at(static_cast<size_t>(n)); }
    // A list view's rows, each its cells joined by "|".
    static QStringList Rows(const forms::ListView& view)
    {
        QStringList rows;
        for (int n = 1; n <= view.ListItems.Count(); ++n) {
            QStringList cells{view.ListItems(n).Text()};
            for (int c = 1; c < view.ColumnHeaders.Count(); ++c)
                cells << view.ListItems(n).SubItems(c);
            rows << cells.join('|');
        }
        return rows;
    }
};
