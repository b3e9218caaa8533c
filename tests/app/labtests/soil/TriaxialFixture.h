#pragma once

// The triaxial page's fixture: the project of SoilProject with the triaxial test selected, stored test
// types and specimens, and the rows read back.
#include "tests/app/labtests/soil/SoilFixture.h"

#include "app/labtests/soil/frmTriaxialSand.h"
#include "platform/forms/TypedInput.h"
#include "tests/support/StoredRowChecks.h"
#include "tests/support/UserKeys.h"

#include <QApplication>

constexpr long kOrderRow = grid::SpreadHeader + 1;
constexpr long kTestCodeRow = grid::SpreadHeader + 2;


class TriaxialPage : public SoilProject {
protected:
    void SetUp() override
    {
        SoilProject::SetUp();
        Select({"SAND_TRIAXIAL"});
    }

    static void StoredType(const QString& sample, const QString& type, double phi)
    {
        Exec("insert into GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE, TRI_TYPEOFTEST, TRI_TYPEOFSAMPLE, "
             "TRI_TYPEOFCONTROLLEDTEST, TRI_NOSTRAIN, TRI_PHI_U, TRI_CU) values (?, ?, ?, 'UD', 'strain', 12, ?, 0.5)",
             {sample, sample + type, type, phi});
    }
    // A specimen of `type` with the order `order` whose first value is `first`, and its two pictures.
    static void StoredSpecimen(const QString& sample, const QString& type, int order, double first,
                               const QString& image1 = {}, const QString& image2 = {})
    {
        const QString prefix = type == "CU" ? "TRICU" : "TRIUU";
        const QString tri = sample + type;
        const QString code = tri + QString::number(order).rightJustified(2, '0');
        std::vector<db::Value> params{tri, code, order, first};
        auto picture = [](const QString& name) { return name.isEmpty() ? db::Value() : db::Value(name); };
        params.push_back(picture(image1));
        params.push_back(picture(image2));
        params.push_back(picture(image1.isEmpty() ? QString() : "C:/from/" + image1));
        params.push_back(picture(image2.isEmpty() ? QString() : "C:/from/" + image2));
        Exec(QString("insert into GEO_TRIAXIAL_%1 (TRI_CODE, %2_TESTCODE, %2_TESTORDER, %2_W0, GRAPH_IMAGE1, GRAPH_IMAGE2, "
                     "GRAPH_LOCAL1, GRAPH_LOCAL2) values (?, ?, ?, ?, ?, ?, ?, ?)")
                 .arg(type, prefix),
             params);
    }
    static QStringList Types(const QString& sample = "P0142BH001UD01")
    {
        return Rows("select TRI_CODE, TRI_TYPEOFTEST, TRI_TYPEOFSAMPLE, TRI_TYPEOFCONTROLLEDTEST, TRI_NOSTRAIN, TRI_PHI_U, "
                    "TRI_CU from GEO_TRIAXIAL_USUAL where SAMPLE_CODE = ? order by TRI_CODE",
                    {sample});
    }
    static QStringList Specimens(const QString& type)
    {
        const QString prefix = type == "CU" ? "TRICU" : "TRIUU";
        return Rows(QString("select TRI_CODE, %1_TESTCODE, %1_TESTORDER, %1_W0, GRAPH_IMAGE1, GRAPH_LOCAL1 from "
                            "GEO_TRIAXIAL_%2 order by %1_TESTCODE")
                        .arg(prefix, type));
    }
    // What the specimen tables must never hold: a test code that is not its test's code and number, and
    // whatever the triaxial rules every stored project keeps forbid (doubled numbers, gaps, specimens without
    // their test type).
    static QStringList SpecimenFaults()
    {
        // The fixture's samples CR01 and UD01 share a number, which the sample page would never store.
        QStringList faults = BrokenStoredRowRules(*gConn).filter(QStringLiteral("triaxial"));
        for (const char* type : {"CU", "UU"}) {
            const QString table = QString("GEO_TRIAXIAL_%1").arg(type);
            const QString prefix = QString("TRI%1").arg(type);
            faults << Rows(QString("select 'code', %1_TESTCODE from %2 where length(%1_TESTCODE) <> length(TRI_CODE) + 2 or "
                                   "substr(%1_TESTCODE, 1, length(TRI_CODE)) <> TRI_CODE or "
                                   "cast(substr(%1_TESTCODE, -2) as integer) <> %1_TESTORDER")
                               .arg(prefix, table));
        }
        return faults;
    }
    static QStringList Headers(grid::SpreadGrid& grid, long row)
    {
        QStringList headers;
        for (long c = 1; c <= grid.MaxCols(); ++c)
            headers << GetCellText(grid, c, row);
        return headers;
    }
    // UD01 with a CU and a UU summary, CU specimens 1 and 2, UU specimens stored as 2, then 1.
    static void StoredUD01()
    {
        StoredType("P0142BH001UD01", "CU", 30);
        StoredType("P0142BH001UD01", "UU", 25);
        StoredSpecimen("P0142BH001UD01", "CU", 1, 11, "P0142BH001UD01CU_I1.jpg", "P0142BH001UD01CU_I2.jpg");
        StoredSpecimen("P0142BH001UD01", "CU", 2, 12);
        StoredSpecimen("P0142BH001UD01", "UU", 2, 22, "", "P0142BH001UD01UU_I2.jpg");
        StoredSpecimen("P0142BH001UD01", "UU", 1, 21, "P0142BH001UD01UU_I1.jpg");
    }
};

// UD01 with a CU summary and CU specimens 1 to n whose first values are 10, 20, ... and whose pictures
// are named a1.jpg/a2.jpg, b1.jpg/b2.jpg, ... (told apart by name), on the CU tab.
class TriaxialSpecimens : public TriaxialPage {
protected:
    frmTriaxialSand& OpenWithSpecimens(int n)
    {
        StoredType("P0142BH001UD01", "CU", 30);
        for (int i = 1; i <= n; ++i) {
            const QString letter(QChar('a' + i - 1));
            StoredSpecimen("P0142BH001UD01", "CU", i, 10 * i, letter + "1.jpg", letter + "2.jpg");
        }
        frmTriaxialSand& page = Open<frmTriaxialSand>();
        page.SSTab.SetTab(1);
        return page;
    }
    static QStringList Pictures(const frmTriaxialSand& page) { return page.CUGraphImage().mid(1); }
    static QString Folder() { return gImagePath + "/SOIL_TRIAXIAL"; }
};

// The count typed over what a specimen box holds and left with Tab, as a user gives it.
inline void TypeSpecimenCount(frmTriaxialSand& page, int Index, const char* count)
{
    forms::TextBox& box = page.txtTestNum(Index);
    box.SetFocus();
    QApplication::processEvents();
    PressKey(box, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(box, count);
    PressKey(box, Qt::Key_Tab);
}

