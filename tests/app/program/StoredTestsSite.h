#pragma once

// The site of the program tests with CB001's tests stored as the pages keep them, each page showing three
// stored lines, some with picture files: the fixture of the tests that drive every grid page.
#include "tests/app/program/ProgramFixture.h"
#include "tests/app/program/SiteSnapshot.h"
#include "tests/support/UserKeys.h"
#include "tests/support/StoredRowChecks.h"

#include "app/foundation/DataPages.h"
#include "platform/db/Connection.h"
#include "platform/forms/Form.h"
#include "platform/forms/SSTab.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

inline const QString kSiteHole = QStringLiteral("P0142CB001");

// The question about a page's unsaved input, as the page of that caption asks it.
inline QString UnsavedInputQuestion(const QString& caption)
{
    return "[" + caption + "] 창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?";
}

// A click on the caption of tab `tab` of `tabs`.
inline void ClickTab(forms::SSTab& tabs, int tab) { ClickTabCaption(*tabs.tabBar(), tab); }

// Where the stored picture names of a table live and what each must be: the folder, the name the row's
// own test gives it (an SQL expression over the row), and what owns the file (the rows of one owner
// share it by design: a rock sample code's tests, a triaxial test type's specimens).
struct PictureColumn {
    const char* table;
    const char* column;
    const char* folder;
    const char* ownName;
    const char* owner;
};

inline const std::vector<PictureColumn>& PictureColumns()
{
    static const std::vector<PictureColumn> columns{
        {"GEO_FIELD_WATERPRESSURE", "GRAPH_IMAGE", "FIELD_WATERPRESSURE", "WP_CODE || '.jpg'", "WP_CODE"},
        {"GEO_FIELD_PERMEABILITY", "GRAPH_IMAGE", "FIELD_PERMEABILITY", "FIELDPER_CODE || '.jpg'", "FIELDPER_CODE"},
        {"GEO_FIELD_PRESSUREMETER", "GRAPH_IMAGE", "FIELD_PRESSUREMETER", "FIELDPRES_CODE || '.jpg'", "FIELDPRES_CODE"},
        {"GEO_ROCK_UNIAXIAL", "GRAPH_IMAGE1", "ROCK_UNIAXIAL", "RUNI_CODE || '_' || TEST_ORDER || '_I1.jpg'",
         "RUNI_CODE || '_' || TEST_ORDER"},
        {"GEO_ROCK_UNIAXIAL", "GRAPH_IMAGE2", "ROCK_UNIAXIAL", "RUNI_CODE || '_' || TEST_ORDER || '_I2.jpg'",
         "RUNI_CODE || '_' || TEST_ORDER"},
        {"GEO_ROCK_POINTLOAD", "GRAPH_IMAGE", "ROCK_POINTLOAD", "ROCK_POINT_CODE || '.jpg'", "ROCK_POINT_CODE"},
        {"GEO_ROCK_TRIAXIAL", "GRAPH_IMAGE", "ROCK_TRIAXIAL", "RTRI_CODE || '.jpg'", "RTRI_CODE"},
        {"GEO_ROCK_JOINTSHEAR", "GRAPH_IMAGE", "ROCK_JOINTSHEAR", "RJOINT_CODE || '.jpg'", "RJOINT_CODE"},
        {"GEO_CONSOLIDATION_USUAL", "GRAPH_IMAGE", "SOIL_CONSOLIDATION", "SAMPLE_CODE || '.jpg'", "SAMPLE_CODE"},
        {"GEO_CLASSIFICATION", "GRAPH_IMAGE", "SOIL_CLASSIFICATION", "SAMPLE_CODE || '.jpg'", "SAMPLE_CODE"},
        {"GEO_UNCONFINED_USUAL", "GRAPH_IMAGE", "SOIL_UNCONFINED", "SAMPLE_CODE || '.jpg'", "SAMPLE_CODE"},
        {"GEO_CBR_COMPAC", "GRAPH_IMAGE1", "SOIL_CBR", "SAMPLE_CODE || '_I1.jpg'", "SAMPLE_CODE"},
        {"GEO_CBR_COMPAC", "GRAPH_IMAGE2", "SOIL_CBR", "SAMPLE_CODE || '_I2.jpg'", "SAMPLE_CODE"},
        {"GEO_TRIAXIAL_CU", "GRAPH_IMAGE1", "SOIL_TRIAXIAL", "TRI_CODE || '_I1.jpg'", "TRI_CODE"},
        {"GEO_TRIAXIAL_CU", "GRAPH_IMAGE2", "SOIL_TRIAXIAL", "TRI_CODE || '_I2.jpg'", "TRI_CODE"},
        {"GEO_TRIAXIAL_UU", "GRAPH_IMAGE1", "SOIL_TRIAXIAL", "TRI_CODE || '_I1.jpg'", "TRI_CODE"},
        {"GEO_TRIAXIAL_UU", "GRAPH_IMAGE2", "SOIL_TRIAXIAL", "TRI_CODE || '_I2.jpg'", "TRI_CODE"},
    };
    return columns;
}

// Every picture name stored in the project at `site` names its own test's file, which exists in its picture
// folder `images`, and no file is named by rows of two owners. One line for each offence.
inline QStringList StoredPictureFaults(const QString& site, const QString& images)
{
    QStringList faults;
    std::map<QString, QString> ownerOf;
    for (const PictureColumn& p : PictureColumns()) {
        const QStringList rows = sitesnapshot::SiteRows(
            site, QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE ifnull(%1, '') NOT IN ('', '0')").arg(p.column, p.ownName, p.owner, p.table));
        for (const QString& row : rows) {
            const QString name = row.section('|', 0, 0);
            const QString own = row.section('|', 1, 1);
            const QString owner = QString::fromLatin1(p.table) + " " + row.section('|', 2, 2);
            const QString file = QString::fromLatin1(p.folder) + "/" + name;
            const QString where = QStringLiteral("%1.%2 = '%3' (%4)").arg(p.table, p.column, name, owner);
            if (name.compare(own, Qt::CaseInsensitive) != 0)
                faults << where + ": not its own name " + own;
            if (!QFileInfo(images + "/" + file).isFile())
                faults << where + ": no such file";
            auto [it, fresh] = ownerOf.emplace(file.toLower(), owner);
            if (!fresh && it->second != owner)
                faults << where + ": the file of " + it->second + " too";
        }
    }
    return faults;
}

class StoredTestsSite : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        FillSite();
        images = QFileInfo(site).absolutePath() + "/Image";
        ASSERT_NO_FATAL_FAILURE(StoreTestsWithPictures());
        ASSERT_EQ(BrokenStoredRowRules(site), QStringList()) << "the fixture breaks a rule of stored rows";
    }

    static void MakePicture(const QString& path, Qt::GlobalColor colour)
    {
        ASSERT_TRUE(sitesnapshot::MakePicture(path, colour)) << path.toStdString();
    }

    // CB001's tests as the pages keep them: three tests (lines) on each page, the samples under codes
    // of the sample page's form, the field tests with two steps or readings each, the rock tests under
    // one sample code, the consolidation steps and triaxial specimens on the sample the page lists first;
    // the first and last test of each kind with a picture file (the rock and triaxial pictures shared as
    // their pages share them).
    void StoreTestsWithPictures()
    {
        for (const PictureColumn& p : PictureColumns())
            ExecOnSite(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(p.table, p.column));
        // Samples 01 to 03 under codes of the sample page's form (hole, shape, number), in every table.
        const QStringList samples{"UD01", "SS02", "DS03"};
        const QStringList filled{"UD-12", "SPT-3", "NX-10"};
        const QStringList methods{"M2", "M1", "M6"};
        for (const QString& table : SiteRows("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                                             "(SELECT m.name FROM sqlite_master m, pragma_table_info(m.name) c "
                                             "WHERE c.name = 'SAMPLE_CODE')"))
            for (int k = 0; k < 3; ++k)
                ExecOnSite(QStringLiteral("UPDATE %1 SET SAMPLE_CODE = ? WHERE SAMPLE_CODE = ?").arg(table),
                           {kSiteHole + samples[k], kSiteHole + filled[k]});
        for (int k = 0; k < 3; ++k)
            ExecOnSite("UPDATE GEO_SAMPLE_INFO SET SAMPLE_NUMBER = ?, SAMPLE_SHAPE = ?, SAMPLE_SAMPLING_METHOD = ? "
                       "WHERE SAMPLE_CODE = ?",
                       {samples[k], samples[k].left(2), methods[k], kSiteHole + samples[k]});
        // Field tests: W, E and D 01 to 03; steps and readings 1 and 2 of each.
        ExecOnSite("DELETE FROM GEO_WP_TEST");
        ExecOnSite("DELETE FROM GEO_FIELDPER_SUB");
        for (int k = 1; k <= 3; ++k) {
            const QString w = kSiteHole + QStringLiteral("W0%1").arg(k);
            const QString e = kSiteHole + QStringLiteral("E0%1").arg(k);
            for (int step = 1; step <= 2; ++step) {
                ExecOnSite("INSERT INTO GEO_WP_TEST VALUES (?, ?, ?, ?, 1, 1, 1, 1, 1, 1)", {kSiteHole, w, step, k + step});
                ExecOnSite("INSERT INTO GEO_FIELDPER_SUB VALUES (?, ?, ?, ?, 2, 3, 4, 5)", {kSiteHole, e, 10 * step, k + step});
            }
        }
        for (const char* column : {"WP_CODE", "FIELDPER_CODE", "FIELDPRES_CODE"}) {
            const QString table = QString::fromLatin1(column) == "WP_CODE"         ? "GEO_FIELD_WATERPRESSURE"
                                  : QString::fromLatin1(column) == "FIELDPER_CODE" ? "GEO_FIELD_PERMEABILITY"
                                                                                   : "GEO_FIELD_PRESSUREMETER";
            ExecOnSite(QStringLiteral("UPDATE %1 SET GRAPH_IMAGE = %2 || '.jpg', GRAPH_LOCAL = '/from/' || %2 || '.jpg' "
                                      "WHERE %2 LIKE '%01' OR %2 LIKE '%03'")
                           .arg(table, column));
        }
        // Rock tests: one sample code (hole, letter, 01) with tests 1 to 3.
        const struct {
            const char* table;
            const char* code;
            char letter;
        } rocks[] = {{"GEO_ROCK_UNIAXIAL", "RUNI_CODE", 'N'},
                     {"GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE", 'O'},
                     {"GEO_ROCK_TRIAXIAL", "RTRI_CODE", 'T'},
                     {"GEO_ROCK_JOINTSHEAR", "RJOINT_CODE", 'J'}};
        for (const auto& rock : rocks) {
            ExecOnSite(QStringLiteral("UPDATE %1 SET %2 = ? WHERE HOLE_CODE = ?").arg(rock.table, rock.code),
                       {kSiteHole + QLatin1Char(rock.letter) + "01", kSiteHole});
            if (QString::fromLatin1(rock.table) == "GEO_ROCK_UNIAXIAL")
                ExecOnSite("UPDATE GEO_ROCK_UNIAXIAL SET GRAPH_IMAGE1 = RUNI_CODE || '_' || TEST_ORDER || '_I1.jpg' "
                           "WHERE TEST_ORDER <> 2");
            else
                ExecOnSite(QStringLiteral("UPDATE %1 SET GRAPH_IMAGE = %2 || '.jpg'").arg(rock.table, rock.code));
        }
        // Consolidation: the first listed sample (UD01) with three load steps and its graph.
        const QString first = kSiteHole + "UD01";
        ExecOnSite("DELETE FROM GEO_CONSOLIDATION WHERE SAMPLE_CODE <> ?", {first});
        for (int k = 0; k < 2; ++k)
            ExecOnSite("INSERT INTO GEO_CONSOLIDATION SELECT * FROM GEO_CONSOLIDATION WHERE SAMPLE_CODE = ? LIMIT 1", {first});
        // The soil tests of samples 01 and 03 with their graphs.
        for (const char* table : {"GEO_CONSOLIDATION_USUAL", "GEO_CLASSIFICATION", "GEO_UNCONFINED_USUAL"})
            ExecOnSite(QStringLiteral("UPDATE %1 SET GRAPH_IMAGE = SAMPLE_CODE || '.jpg' WHERE SAMPLE_CODE IN (?, ?)").arg(table),
                       {kSiteHole + samples[0], kSiteHole + samples[2]});
        ExecOnSite("UPDATE GEO_CBR_COMPAC SET GRAPH_IMAGE1 = SAMPLE_CODE || '_I1.jpg' WHERE SAMPLE_CODE IN (?, ?)",
                   {kSiteHole + samples[0], kSiteHole + samples[2]});
        // Triaxial: CU and UU on every sample, three specimens of each on the first listed sample, the CU
        // specimens with their type's first graph.
        ExecOnSite("DELETE FROM GEO_TRIAXIAL_USUAL");
        ExecOnSite("DELETE FROM GEO_TRIAXIAL_CU");
        ExecOnSite("DELETE FROM GEO_TRIAXIAL_UU");
        for (const char* type : {"CU", "UU"}) {
            ExecOnSite("INSERT INTO GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE, TRI_TYPEOFTEST, TRI_TYPEOFSAMPLE, "
                       "TRI_TYPEOFCONTROLLEDTEST, TRI_NOSTRAIN, TRI_PHI_U, TRI_CU) "
                       "SELECT SAMPLE_CODE, SAMPLE_CODE || ?, ?, 'UD', 'strain', 12, 30, 0.5 FROM GEO_SAMPLE_INFO "
                       "WHERE HOLE_CODE = ?",
                       {QString::fromLatin1(type), QString::fromLatin1(type), kSiteHole});
            const QString prefix = QStringLiteral("TRI") + type;
            const QString tri = first + type;
            for (int order = 1; order <= 3; ++order)
                ExecOnSite(QStringLiteral("INSERT INTO GEO_TRIAXIAL_%1 (TRI_CODE, %2_TESTCODE, %2_TESTORDER, %2_W0) "
                                          "VALUES (?, ?, ?, ?)")
                               .arg(type, prefix),
                           {tri, tri + QStringLiteral("0%1").arg(order), order, 10.0 + order});
        }
        ExecOnSite("UPDATE GEO_TRIAXIAL_CU SET GRAPH_IMAGE1 = TRI_CODE || '_I1.jpg'");
        // The files of every picture name stored.
        for (const QString& file : StoredPictureFiles())
            ASSERT_NO_FATAL_FAILURE(MakePicture(images + "/" + file, Qt::darkRed));
        ASSERT_FALSE(StoredPictureFiles().isEmpty());
    }

    // "<folder>/<name>" of every picture name stored, once each.
    QStringList StoredPictureFiles() const
    {
        QStringList files;
        for (const PictureColumn& p : PictureColumns())
            for (const QString& name :
                 SiteRows(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE ifnull(%1, '') NOT IN ('', '0')").arg(p.column, p.table)))
                files << QString::fromLatin1(p.folder) + "/" + name;
        files.removeDuplicates();
        return files;
    }

    // The rows of a query on the site, read outside the program, columns joined with "|".
    QStringList SiteRows(const QString& query) const { return sitesnapshot::SiteRows(site, query); }
    // StoredPictureFaults of the site.
    QStringList PictureFaults() const { return StoredPictureFaults(site, images); }

    // The data page `pageName` opened by a double click on its tree node, active, with nothing typed yet;
    // `arrive` (may be empty) then goes where the test types, as a user does.
    static forms::Form* OpenFromTree(const QString& node, const QString& pageName,
                                     const std::function<void(forms::Form&)>& arrive)
    {
        DoubleClickNode(node);
        forms::Form* page = LoadedDataPage(pageName);
        EXPECT_TRUE(page && page->Visible()) << pageName.toStdString() << " did not open from " << node.toStdString();
        if (!page || !page->Visible())
            return nullptr;
        QApplication::setActiveWindow(&page->Outer());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page->Outer()));
        if (arrive)
            arrive(*page);
        return page;
    }

    QString images;
};
