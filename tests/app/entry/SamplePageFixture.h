#pragma once

// The sample page's fixture: borehole CB001 with three stored samples, their results and pictures, and
// the user's ways of typing into the page.

#include "tests/app/entry/EntryFixture.h"

#include "platform/forms/TypedInput.h"
#include "tests/support/UserKeys.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/StoredRowChecks.h"
#include "tests/support/LayoutAudit.h"

#include "app/entry/frmSampleInfo.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/modGlobal.h"

#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QCloseEvent>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QWindow>
#include <functional>
#include <iterator>
#include <memory>


inline const QStringList kCoreBoreholeStored = {
    "P0142CB001UD01|UD01|0|1|M2|UD|~|~|~|~|~|~",
    "P0142CB001SS02|SS02|3|3.5|M1|SS|~|~|~|~|~|~",
    "P0142CB001CR03|CR03|12|12.8|M5|CR|CL|21.5|35|12|1.85|2.65",
};

// A count typed into the count box as a user does: the box clicked, its text chosen, the count typed, Enter.
inline void TypeCount(frmSampleInfo& page, const QString& count)
{
    QTest::mouseClick(&page.txtNum, Qt::LeftButton);
    QApplication::processEvents();
    PressKey(page.txtNum, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(page.txtNum, count);
    PressKey(page.txtNum, Qt::Key_Return);
}

// An entry picked from a cell's list as a user does: the cell opened, the entry's first letter typed.
inline void PickInList(grid::SpreadGrid& grid, long col, long row, const QString& letter)
{
    OpenCellForTyping(grid, col, row);
    QWidget* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    QTest::sendKeyEvent(QTest::Click, list, Qt::Key_unknown, letter, Qt::NoModifier);
    QCoreApplication::processEvents();
}

inline void ClickCell(grid::SpreadGrid& grid, long col, long row)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(col, row).center());
    QCoreApplication::processEvents();
}

// Depths typed into a row's cells, each closed with Enter.
inline void TypeDepths(grid::SpreadGrid& grid, long row, const QString& from, const QString& to)
{
    for (const auto& [col, text] : {std::pair{4L, from}, std::pair{5L, to}}) {
        OpenCellForTyping(grid, col, row);
        TypeKeys(grid, text);
        PressKey(grid, Qt::Key_Return);
    }
}

inline QStringList GridRow(grid::SpreadGrid& grid, long row)
{
    QStringList cells;
    for (long col = 1; col <= 5; ++col)
        cells << GetCellText(grid, col, row);
    return cells;
}

// A refusal the user reads is Korean: past the codes and table names it gives, no English word.
inline void ExpectKorean(const QString& told)
{
    QString words = told;
    words.remove(QRegularExpression(QStringLiteral(R"(\bGEO_\w+|[\w'.-]*\d[\w'.-]*)")));
    EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")))) << told.toStdString();
}

// A new sample of a kind: its first letter in the kind list, and the code it takes in the fourth row.
struct NewKind {
    const char* name;
    const char* letter;
    const char* code;
};
inline const NewKind kNewKinds[] = {{"암석코어", "암", "CR"}, {"블록시료", "블", "BS"}};

// The three stored samples of CB001: two undisturbed samples and a standard penetration sample, each
// with a classification result (its sand content tells whose it is) and its graph picture.
class SamplePage : public EntryProject {
protected:
    void SetUp() override
    {
        EntryProject::SetUp();
        QDir(gImagePath + "/SOIL_CLASSIFICATION").removeRecursively();
        StoredProject({2});
        LoadProjectTree("None");
        gProjectName = "Site";
        SetCurrentHole("P0142CB001", "BH-1");
        const char* const codes[] = {"P0142CB001UD01", "P0142CB001UD02", "P0142CB001SS03"};
        for (int i = 0; i < 3; ++i) {
            const QString code = QString::fromLatin1(codes[i]);
            Exec("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_NUMBER, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, "
                 "SAMPLE_SAMPLING_METHOD, SAMPLE_SHAPE) values ('P0142CB001', ?, ?, ?, ?, 'M2', ?)",
                 {code, code.right(4), i * 2.0, i * 2.0 + 1, code.mid(10, 2)});
            Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, CLASSI_SAND, GRAPH_IMAGE) values (?, ?, ?)",
                 {code, (i + 1) * 10, code + ".jpg"});
            PutPicture("SOIL_CLASSIFICATION", code + ".jpg", QByteArray::number((i + 1) * 10));
        }
        Exec("insert into GEO_SITETEST (HOLE_CODE, SAMPLE_NUM) values ('P0142CB001', 3)");
    }

    static frmSampleInfo& Load()
    {
        frmSampleInfo& page = forms::Instance<frmSampleInfo>();
        page.SettingSampleInfo();
        page.Show();
        return page;
    }

    static QStringList Samples()
    {
        return Rows("select SAMPLE_CODE, SAMPLE_NUMBER, SAMPLE_SHAPE from GEO_SAMPLE_INFO order by SAMPLE_CODE");
    }
    static QStringList Results()
    {
        return Rows("select SAMPLE_CODE, CLASSI_SAND, GRAPH_IMAGE from GEO_CLASSIFICATION order by SAMPLE_CODE");
    }
    static QStringList Codes(frmSampleInfo& page)
    {
        QStringList codes;
        for (long r = 1; r <= page.fpSpread.MaxRows(); ++r)
            codes << GetCellText(page.fpSpread, 1, r);
        return codes;
    }
    static QString SampleNum() { return Rows("select SAMPLE_NUM from GEO_SITETEST").join(','); }
    // The borehole of UD01, SS02 and CR03, CR03 with the basic properties the material page saved for it.
    static void StoreCoreBorehole()
    {
        Exec("delete from GEO_SAMPLE_INFO");
        Exec("delete from GEO_CLASSIFICATION");
        Exec("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_NUMBER, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, "
             "SAMPLE_SAMPLING_METHOD, SAMPLE_SHAPE, SAMPLE_USCS, SAMPLE_WC, SAMPLE_LL, SAMPLE_PI, SAMPLE_RD, SAMPLE_GS) "
             "values ('P0142CB001', 'P0142CB001UD01', 'UD01', 0, 1, 'M2', 'UD', null, null, null, null, null, null), "
             "('P0142CB001', 'P0142CB001SS02', 'SS02', 3, 3.5, 'M1', 'SS', null, null, null, null, null, null), "
             "('P0142CB001', 'P0142CB001CR03', 'CR03', 12, 12.8, 'M5', 'CR', 'CL', 21.5, 35, 12, 1.85, 2.65)");
    }

    // The borehole of UD01, CR03 and BS05, numbers with gaps as older files and other programs leave them; CR03
    // with its basic properties and a classification result.
    static void StoreGapBorehole()
    {
        Exec("delete from GEO_SAMPLE_INFO");
        Exec("delete from GEO_CLASSIFICATION");
        Exec("insert into GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE, SAMPLE_NUMBER, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, "
             "SAMPLE_SAMPLING_METHOD, SAMPLE_SHAPE, SAMPLE_USCS, SAMPLE_WC, SAMPLE_LL, SAMPLE_PI, SAMPLE_RD, SAMPLE_GS) "
             "values ('P0142CB001', 'P0142CB001UD01', 'UD01', 0, 1, 'M2', 'UD', null, null, null, null, null, null), "
             "('P0142CB001', 'P0142CB001CR03', 'CR03', 12, 12.8, 'M5', 'CR', 'CL', 21.5, 35, 12, 1.85, 2.65), "
             "('P0142CB001', 'P0142CB001BS05', 'BS05', 20, 20.5, 'M7', 'BS', null, null, null, null, null, null)");
        Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, CLASSI_SAND) values ('P0142CB001CR03', 30)");
    }

    // Every sample row of the borehole by number: code, number, depths, method, kind and basic properties.
    static QStringList CoreBoreholeRows()
    {
        return Rows("select SAMPLE_CODE, SAMPLE_NUMBER, SAMPLE_DEPTH_FROM, SAMPLE_DEPTH_TO, SAMPLE_SAMPLING_METHOD, "
                    "SAMPLE_SHAPE, SAMPLE_USCS, SAMPLE_WC, SAMPLE_LL, SAMPLE_PI, SAMPLE_RD, SAMPLE_GS from GEO_SAMPLE_INFO "
                    "where HOLE_CODE = 'P0142CB001' order by substr(SAMPLE_CODE, 13), SAMPLE_CODE");
    }
    // The page of that borehole, active, its count lowered to 2 with the keys: CR03 leaves the grid, its table
    // row stays.
    static frmSampleInfo& CoreBoreholeLoweredToTwo()
    {
        StoreCoreBorehole();
        frmSampleInfo& page = ActivePage<frmSampleInfo>();
        page.SettingSampleInfo();
        TypeCount(page, "2");
        EXPECT_EQ(page.fpSpread.MaxRows(), 2);
        EXPECT_EQ(CoreBoreholeRows(), kCoreBoreholeStored);
        return page;
    }
    // Every picture's content, in name order: "name=content".
    static QStringList PictureContents()
    {
        QStringList out;
        const QDir folder(gImagePath + "/SOIL_CLASSIFICATION");
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            out << name + "=" + QString::fromLatin1(f.readAll());
        }
        return out;
    }
};
