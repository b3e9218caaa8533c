// The picture delete button of the soil test pages built on the template changes the page and its edit
// state only: the picture leaves the page, and the page's save nulls the stored columns and then removes
// the file. 저장 안 함 leaves the row and the file as they were; a pick after the delete ends with the new
// picture; a page let go after the delete leaves both to its next save.
#include "tests/app/labtests/soil/SoilFixture.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/DataPages.h"
#include "app/labtests/soil/frmCBR.h"
#include "app/labtests/soil/frmClassification.h"
#include "app/labtests/soil/frmUnConfinedComp.h"

#include <QCryptographicHash>
#include <QDir>
#include <functional>

namespace {

// The SHA-256 of a file; empty when there is no file.
QByteArray Checksum(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                                       : QByteArray();
}

// A page of the template with a stored picture of one sample column.
struct PicturePage {
    const char* caption;
    const char* flag;     // the test's flag of the selection
    std::function<TestEntryForm&()> open;
    const char* table;
    const char* valueColumn;
    const char* image;    // the picture's columns
    const char* local;
    const char* folder;
    const char* name;     // the stored picture's name
    const char* sample;
    long column;          // the sample's grid column
    int index;            // the picture's controls
    const char* deletedPair;  // image|local after a delete is saved
};

enum class End { DontSave, Save, PickAgainAndSave, SaveAfterLetGo };

}  // namespace

class SoilPictureDelete : public SoilProject {
protected:
    std::vector<PicturePage> Pages() const
    {
        return {
            {"CBR", "SAND_CBR", [] () -> TestEntryForm& { return Open<frmCBR>(); }, "GEO_CBR_COMPAC",
             "CBR_MOD_CBR", "GRAPH_IMAGE2", "GRAPH_LOCAL2", "SOIL_CBR", "P0142BH001UD01_I2.jpg", "P0142BH001UD01",
             1, 1, "~|~"},
            {"입도", "SAND_CLASSIFICATION", [] () -> TestEntryForm& { return Open<frmClassification>(); },
             "GEO_CLASSIFICATION", "CLASSI_GRAVEL", "GRAPH_IMAGE", "GRAPH_LOCAL", "SOIL_CLASSIFICATION",
             "P0142BH001SS02.jpg", "P0142BH001SS02", 2, 0, "~|~"},
            // A stored sample whose slot holds no picture gets an empty image name from this page's save.
            {"일축압축", "SAND_UNCONFINEDCOMP", [] () -> TestEntryForm& { return Open<frmUnConfinedComp>(); },
             "GEO_UNCONFINED_USUAL", "UNCONF_RINGFACTOR", "GRAPH_IMAGE", "GRAPH_LOCAL", "SOIL_UNCONFINED",
             "P0142BH001SS02.jpg", "P0142BH001SS02", 2, 0, "|~"},
        };
    }

    static QStringList Pair(const PicturePage& p)
    {
        return Rows(QString("select %1, %2 from %3 where SAMPLE_CODE = ?").arg(p.image, p.local, p.table), {p.sample});
    }
    static QStringList Row(const PicturePage& p)
    {
        return Rows(QString("select * from %1 where SAMPLE_CODE = ?").arg(p.table), {p.sample});
    }
    static QString StoredFile(const PicturePage& p) { return gImagePath + "/" + p.folder + "/" + p.name; }

    // The stored row with its picture `old` in the folder, and the page opened with the sample's
    // column clicked.
    TestEntryForm& Prepare(const PicturePage& p, const QString& old)
    {
        Exec(QString("delete from %1").arg(p.table));
        QDir(gImagePath + "/" + p.folder).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(gImagePath + "/" + p.folder));
        EXPECT_TRUE(QFile::copy(old, StoredFile(p)));
        Exec(QString("insert into %1 (SAMPLE_CODE, %2, %3, %4) values (?, 1.5, ?, 'C:/old.jpg')")
                 .arg(p.table, p.valueColumn, p.image, p.local),
             {p.sample, p.name});
        TestEntryForm& page = p.open();
        ClickCell(page.fpSpread, p.column, 1);
        EXPECT_EQ(page.SelectedCol, p.column);
        EXPECT_FALSE(page.Image1(p.index).Picture().IsEmpty());
        return page;
    }
};

TEST_F(SoilPictureDelete, AClickedDeleteReachesRowAndFolderOnlyWithTheSave)
{
    const std::pair<const char*, End> ends[] = {{"삭제, 저장 안 함", End::DontSave},
                                                {"삭제, 저장", End::Save},
                                                {"삭제, pick again, 저장", End::PickAgainAndSave},
                                                {"삭제 on a page let go, then its save", End::SaveAfterLetGo}};
    const QString old = PickedPicture("old.jpg", 30);
    const QString fresh = PickedPicture("new.jpg", 220);
    for (const PicturePage& p : Pages()) {
        Select({p.flag});
        for (const auto& [what, end] : ends) {
            SCOPED_TRACE(std::string(p.caption) + ": " + what);
            (*ui)->Clear();
            TestEntryForm& page = Prepare(p, old);
            const QStringList row = Row(p);
            ASSERT_EQ(row.size(), 1);
            const QByteArray sum = Checksum(StoredFile(p));
            (*ui)->Clear();

            QTest::mouseClick(&page.cmdPic_Delete(p.index), Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_TRUE((*ui)->Transcript().empty());
            EXPECT_TRUE(page.Image1(p.index).Picture().IsEmpty());
            EXPECT_TRUE(page.Label_Img(p.index).Visible());
            EXPECT_EQ(page.txtImageName(p.index).Text(), "");
            EXPECT_EQ(page.PictureNames.value(static_cast<int>((p.column - 1) * page.Parameters().pictures + p.index + 1)),
                      "0");
            // The page only: the row and the file as they were.
            EXPECT_EQ(Row(p), row);
            EXPECT_EQ(Checksum(StoredFile(p)), sum);

            if (end == End::PickAgainAndSave) {
                (*ui)->AnswerOpen(fresh);
                QTest::mouseClick(&page.cmdPicture(p.index), Qt::LeftButton);
                QCoreApplication::processEvents();
                EXPECT_EQ(page.txtImageName(p.index).Text(), fresh);
                EXPECT_EQ(Checksum(StoredFile(p)), sum);  // not before the save
            }
            const bool save = end == End::Save || end == End::PickAgainAndSave;
            (*ui)->AnswerMsgBox(save ? forms::vbYes : forms::vbNo);
            ASSERT_TRUE(SettleUnsavedInput({&page}));
            EXPECT_EQ((*ui)->Messages().size(), 1u);  // the question, answered
            EXPECT_TRUE(!(*ui)->Messages().empty() && (*ui)->Messages()[0].contains("저장하지 않은 입력이 있습니다."));
            if (end == End::SaveAfterLetGo) {
                p.open();  // the page let go shows what is stored again
                ClickCell(page.fpSpread, p.column, 1);
                EXPECT_FALSE(page.Image1(p.index).Picture().IsEmpty());
                ASSERT_TRUE(page.Save());
            }

            switch (end) {
            case End::DontSave:
                EXPECT_EQ(Row(p), row);
                EXPECT_EQ(Checksum(StoredFile(p)), sum);
                break;
            case End::SaveAfterLetGo:
                EXPECT_EQ(Pair(p), QStringList{QString(p.name) + "|C:/old.jpg"});
                EXPECT_EQ(Checksum(StoredFile(p)), sum);
                break;
            case End::Save:
                EXPECT_EQ(Pair(p), QStringList{p.deletedPair});
                EXPECT_FALSE(QFile::exists(StoredFile(p)));
                EXPECT_TRUE(QDir(gImagePath + "/" + p.folder).entryList(QDir::Files).isEmpty());
                break;
            case End::PickAgainAndSave:
                EXPECT_EQ(Pair(p), QStringList{QString(p.name) + "|" + fresh});
                EXPECT_EQ(Checksum(StoredFile(p)), Checksum(fresh));
                EXPECT_EQ(QDir(gImagePath + "/" + p.folder).entryList(QDir::Files), QStringList{p.name});
                break;
            }
            page.Hide();
        }
    }
    EXPECT_FALSE(LogText().contains("[Err]")) << LogText().toStdString();
}

// A save that fails after a delete is told and keeps the row and the file; the page keeps the delete,
// which its next save writes.
TEST_F(SoilPictureDelete, AFailedSaveAfterADeleteKeepsRowFileAndTheDelete)
{
    const PicturePage p = Pages()[0];
    Select({p.flag});
    TestEntryForm& page = Prepare(p, PickedPicture("old.jpg", 30));
    const QByteArray sum = Checksum(StoredFile(p));
    QTest::mouseClick(&page.cmdPic_Delete(p.index), Qt::LeftButton);
    FailOn(p.table, "update", "1");
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.Save());
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("다짐시험 데이터를 저장할 수 없습니다.\r\n"))
        << (*ui)->Transcript()[0].text.toStdString();
    EXPECT_EQ(Pair(p), QStringList{QString(p.name) + "|C:/old.jpg"});
    EXPECT_EQ(Checksum(StoredFile(p)), sum);
    EXPECT_TRUE(page.Image1(p.index).Picture().IsEmpty());
    Exec("drop trigger fail_half_way");
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(Pair(p), QStringList{p.deletedPair});
    EXPECT_FALSE(QFile::exists(StoredFile(p)));
}

// A pick or a picture's 삭제, 저장 안 함, the page opened again from the tree (no InitArray) or by the page
// order: the sample's column shows its stored picture, and a save right after stores it as it was.
TEST_F(SoilPictureDelete, APageOpenedAgainAfterInputLetGoShowsTheStoredPicture)
{
    const QString old = PickedPicture("old.jpg", 30);
    const QString fresh = PickedPicture("new.jpg", 220);
    for (const PicturePage& p : Pages()) {
        Select({p.flag});
        for (const bool pick : {true, false})
            for (const bool byPageOrder : {false, true}) {
                SCOPED_TRACE(std::string(p.caption) + (pick ? ": pick" : ": picture 삭제") +
                             (byPageOrder ? ", page order" : ", tree"));
                (*ui)->Clear();
                TestEntryForm& page = Prepare(p, old);
                const QByteArray sum = Checksum(StoredFile(p));
                if (pick) {
                    (*ui)->AnswerOpen(fresh);
                    QTest::mouseClick(&page.cmdPicture(p.index), Qt::LeftButton);
                } else {
                    QTest::mouseClick(&page.cmdPic_Delete(p.index), Qt::LeftButton);
                }
                QCoreApplication::processEvents();
                (*ui)->AnswerMsgBox(forms::vbNo);
                ASSERT_TRUE(SettleUnsavedInput({&page}));
                ASSERT_TRUE(LoadDataPage(page, byPageOrder));
                QCoreApplication::processEvents();
                ClickCell(page.fpSpread, p.column, 1);
                EXPECT_FALSE(page.Image1(p.index).Picture().IsEmpty());
                EXPECT_EQ(page.txtImageName(p.index).Text(), "C:/old.jpg");
                ASSERT_TRUE(page.Save());
                EXPECT_EQ(Pair(p), QStringList{QString(p.name) + "|C:/old.jpg"});
                EXPECT_EQ(Checksum(StoredFile(p)), sum);
                page.Hide();
            }
    }
}
