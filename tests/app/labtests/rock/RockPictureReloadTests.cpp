// The rock pages opened again after 저장 안 함: whatever was picked or deleted on the page before, each page
// shows its code's stored picture or none, and a save right after stores what it shows. A table over the
// pages, what is stored, what was done and how the page is opened again (from the tree, by the page order).
#include "tests/app/labtests/rock/RockFixture.h"
#include "tests/support/StoredRowChecks.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/DataPages.h"
#include "app/labtests/rock/frmJointShear.h"
#include "app/labtests/rock/frmLoadPoint.h"
#include "app/labtests/rock/frmRockTriaxial.h"
#include "app/labtests/rock/frmRockUniaxial.h"
#include "platform/forms/TypedInput.h"

#include <QCryptographicHash>

#include <functional>

namespace {

struct RockPage {
    const char* name;
    std::function<RockTestForm&()> open;
    const char* table;
    const char* codeColumn;
    const char* letter;
    const char* folder;
    const char* image;  // the column of the first picture's name
    const char* local;  // and of the path it was picked from
    bool perTest;       // the picture is test 1's own (<code>_1_I1.jpg), else the code's (<code>.jpg)
    const char* depth;  // the column of depth From (a test given something)
};

const std::vector<RockPage>& RockPages()
{
    static const std::vector<RockPage> pages{
        {"frmJointShear", [] () -> RockTestForm& { return RockProject::Open<frmJointShear>(); }, "GEO_ROCK_JOINTSHEAR",
         "RJOINT_CODE", "J", "ROCK_JOINTSHEAR", "GRAPH_IMAGE", "GRAPH_LOCAL", false, "RJOINT_DEPTH_FROM"},
        {"frmLoadPoint", [] () -> RockTestForm& { return RockProject::Open<frmLoadPoint>(); }, "GEO_ROCK_POINTLOAD",
         "ROCK_POINT_CODE", "O", "ROCK_POINTLOAD", "GRAPH_IMAGE", "GRAPH_LOCAL", false, "DEPTH_FROM"},
        {"frmRockTriaxial", [] () -> RockTestForm& { return RockProject::Open<frmRockTriaxial>(); }, "GEO_ROCK_TRIAXIAL",
         "RTRI_CODE", "T", "ROCK_TRIAXIAL", "GRAPH_IMAGE", "GRAPH_LOCAL", false, "RTRI_DEPTH_FROM"},
        {"frmRockUniaxial", [] () -> RockTestForm& { return RockProject::Open<frmRockUniaxial>(); }, "GEO_ROCK_UNIAXIAL",
         "RUNI_CODE", "N", "ROCK_UNIAXIAL", "GRAPH_IMAGE1", "GRAPH_LOCAL1", true, "RUNI_DEPTH_FROM"},
    };
    return pages;
}

enum class Stored { NoTests, TestsWithoutPicture, TestsWithPicture };
enum class Done { Pick, PictureDeleted };

class RockPictureReload : public RockProject {
protected:
    static QString Code(const RockPage& p) { return QString("P0142BH001%1").arg(p.letter) + "01"; }
    static QString Folder(const RockPage& p) { return gImagePath + "/" + p.folder; }
    static QString StoredName(const RockPage& p) { return p.perTest ? Code(p) + "_1_I1.jpg" : Code(p) + ".jpg"; }

    // Two stored tests of the page's first code, each naming the code's picture when `pictured`.
    static void StoredTests(const RockPage& p, bool pictured)
    {
        for (int t = 1; t <= 2; ++t) {
            // The uniaxial page's second test has a picture of its own, which nobody touches.
            const QString name = p.perTest && t == 2 ? Code(p) + "_2_I1.jpg" : StoredName(p);
            Exec(QString("insert into %1 (HOLE_CODE, %2, TEST_ORDER, %3, %4, %5) values ('P0142BH001', ?, ?, ?, ?, ?)")
                     .arg(p.table, p.codeColumn, p.image, p.local, p.depth),
                 {Code(p), t, pictured ? db::Value(name) : db::Value(), pictured ? db::Value("/p/" + name) : db::Value(), 10 * t});
            if (pictured) {
                ASSERT_TRUE(QDir().mkpath(Folder(p)));
                QImage image(8, 8, QImage::Format_RGB32);
                image.fill(QColor(40 * t, 60, 90));
                ASSERT_TRUE(image.save(Folder(p) + "/" + name, "JPG"));
            }
        }
    }

    static QStringList StoredRows(const RockPage& p)
    {
        return Rows(QString("select %1, TEST_ORDER, %2, %3, %5 from %4 order by %1, TEST_ORDER")
                        .arg(p.codeColumn, p.image, p.local, p.table, p.depth));
    }

    static QMap<QString, QString> Checksums(const QString& folder)
    {
        QMap<QString, QString> sums;
        for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            sums[fi.fileName()] = QCryptographicHash::hash(Content(fi.filePath()), QCryptographicHash::Md5).toHex();
        return sums;
    }
};

}  // namespace

// Each page, with no stored test, tests without a picture or tests with one: a pick or the picture's 삭제,
// 저장 안 함, the page opened again from the tree or by the page order. The box shows the stored picture or
// none, and a save right after writes the rows and the folder as they were.
TEST_F(RockPictureReload, EachPageShowsItsStoredPictureOrNoneAfterInputLetGo)
{
    for (const RockPage& p : RockPages())
        for (const Stored stored : {Stored::NoTests, Stored::TestsWithoutPicture, Stored::TestsWithPicture})
            for (const Done done : {Done::Pick, Done::PictureDeleted})
                for (const bool byPageOrder : {false, true}) {
                    SCOPED_TRACE(QString("%1, stored %2, %3, %4")
                                     .arg(p.name)
                                     .arg(static_cast<int>(stored))
                                     .arg(done == Done::Pick ? "pick" : "picture 삭제",
                                          byPageOrder ? "page order" : "tree")
                                     .toStdString());
                    TearDown();
                    SetUp();
                    if (stored != Stored::NoTests)
                        StoredTests(p, stored == Stored::TestsWithPicture);
                    const QStringList rows = StoredRows(p);
                    const QMap<QString, QString> files = Checksums(Folder(p));
                    RockTestForm& page = p.open();
                    page.Outer().show();
                    if (stored == Stored::NoTests) {
                        page.txtSampleNum.SetText("1");
                        page.txtTestNum.SetText("1");
                    }
                    ClickCell(page.fpSpread, 1, 1);
                    if (done == Done::Pick) {
                        (*ui)->AnswerOpen(PickedPicture("picked.jpg", 200));
                        page.cmdPicture(0).SetValue(true);
                        ASSERT_FALSE(page.Label_Img(0).Visible());
                    } else {
                        page.PicDelete(0).SetValue(true);
                        ASSERT_TRUE(page.Label_Img(0).Visible());
                    }
                    forms::SetInputTyped(page, true);
                    (*ui)->AnswerMsgBox(forms::vbNo);  // 저장 안 함
                    ASSERT_TRUE(SettleUnsavedInput({&page}));
                    QApplication::processEvents();
                    ASSERT_TRUE(LoadDataPage(page, byPageOrder));
                    QApplication::processEvents();
                    if (stored == Stored::TestsWithPicture) {
                        EXPECT_FALSE(page.Label_Img(0).Visible());
                        EXPECT_EQ(page.txtImageName(0).Text(), "/p/" + StoredName(p));
                    } else {
                        EXPECT_TRUE(page.Label_Img(0).Visible());
                        EXPECT_EQ(page.txtImageName(0).Text(), "");
                    }
                    ASSERT_TRUE(page.Save());
                    EXPECT_EQ(StoredRows(p), rows);
                    EXPECT_EQ(Checksums(Folder(p)), files);
                }
}
