/*
 * Checks that changing a sample's code carries its soil-test rows and their picture files along
 * together, across the tables and picture folders that refer to the code. Each test fills tables
 * with Exec and folders with PutPicture, calls ChangeSampleCode with the new code first and the
 * old one second, then reads both sides back with Rows and Pictures. Refusals and failures before
 * the commit must leave the two sides as they were, which the tests prove by comparing a Snapshot
 * from before with one from after. Once the rows are committed only the file moves can still fail,
 * and then no picture's bytes may be lost.
 */
#include "tests/app/foundation/HousekeepingProject.h"

#include "app/foundation/SampleCodeRenaming.h"
#include "platform/fs/FileSystemObject.h"
#include "tests/support/FileSizeLimit.h"

#include <stdexcept>

namespace {

// The three codes differ only in their last digit, so a renaming that matched too loosely would
// also touch kOther.
const QString kOld = "P0142CB001SS01";
const QString kNew = "P0142CB001SS03";
const QString kOther = "P0142CB001SS02";

// Adds to the base project a full set of results for two samples and a way to compare the whole
// state. kOther is there as the control: its rows and files must come through a renaming of kOld
// unchanged.
class SampleCodeRenamingTest : public HousekeepingProject {
protected:
    // Results of the sample kOld in every soil table, with pictures, and of kOther beside them.
    void PutSampleResults()
    {
        // kOld is inserted first, so in the rowid order of the expected lists its renamed rows
        // stand before those of kOther.
        for (const QString& code : {kOld, kOther}) {
            // GRAPH_LOCAL holds the same path for both samples and does not contain the code; the
            // renaming must leave it alone.
            Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, CLASSI_SAND, GRAPH_IMAGE, GRAPH_LOCAL) values (?, 40, ?, 'C:/pick/a.jpg')",
                 {code, code + ".jpg"});
            Exec("insert into GEO_CBR_COMPAC (SAMPLE_CODE, GRAPH_IMAGE1, GRAPH_IMAGE2) values (?, ?, ?)",
                 {code, code + "_I1.jpg", code + "_I2.jpg"});
            // Three rows for one sample, with CONSOL_P 10, 20 and 30: the change has to reach each
            // row of the code, not just the first.
            for (int step = 1; step <= 3; ++step)
                Exec("insert into GEO_CONSOLIDATION (SAMPLE_CODE, CONSOL_P) values (?, ?)", {code, step * 10});
            Exec("insert into GEO_CONSOLIDATION_USUAL (SAMPLE_CODE, GRAPH_IMAGE) values (?, ?)", {code, code + ".jpg"});
            Exec("insert into GEO_UNCONFINED_USUAL (SAMPLE_CODE, GRAPH_IMAGE) values (?, ?)", {code, code + ".jpg"});
            // TRI_CODE is the sample code with the test type behind it, such as P0142CB001SS01CU.
            // The CU and UU rows below are tied to the sample only through this code, so it has to
            // change in both places alike.
            for (const QString type : {"CU", "UU"})
                Exec("insert into GEO_TRIAXIAL_USUAL (SAMPLE_CODE, TRI_CODE, TRI_TYPEOFTEST) values (?, ?, ?)",
                     {code, code + type, type});
            // The CU specimens of a sample share their picture names, and the first has a null
            // GRAPH_IMAGE2 while the second and third name one. The expected rows depend on this
            // gap in the first specimen.
            for (int n = 1; n <= 3; ++n)
                Exec("insert into GEO_TRIAXIAL_CU (TRI_CODE, TRICU_TESTCODE, TRICU_TESTORDER, GRAPH_IMAGE1, GRAPH_IMAGE2) "
                     "values (?, ?, ?, ?, ?)",
                     {code + "CU", code + "CU0" + QString::number(n), n, code + "CU_I1.jpg",
                      n == 1 ? db::Value() : db::Value(code + "CU_I2.jpg")});
            // Both UU specimens name both pictures, so here, unlike in CU, picture 2 is renamed as
            // well.
            for (int n = 1; n <= 2; ++n)
                Exec("insert into GEO_TRIAXIAL_UU (TRI_CODE, TRIUU_TESTCODE, TRIUU_TESTORDER, GRAPH_IMAGE1, GRAPH_IMAGE2) "
                     "values (?, ?, ?, ?, ?)",
                     {code + "UU", code + "UU0" + QString::number(n), n, code + "UU_I1.jpg", code + "UU_I2.jpg"});
            // The bytes end with the last two digits of the code they were made for. After SS01
            // becomes SS03 the file P0142CB001SS03.jpg must still read "class 01", which tells a
            // moved picture from one mixed up with the other sample's.
            PutPicture("SOIL_CLASSIFICATION", code + ".jpg", ("class " + code.right(2)).toUtf8());
            PutPicture("SOIL_CBR", code + "_I1.jpg", ("cbr1 " + code.right(2)).toUtf8());
            PutPicture("SOIL_CBR", code + "_I2.jpg", ("cbr2 " + code.right(2)).toUtf8());
            PutPicture("SOIL_CONSOLIDATION", code + ".jpg", ("consol " + code.right(2)).toUtf8());
            // the unconfined picture of each sample is missing on disk
            PutPicture("SOIL_TRIAXIAL", code + "CU_I1.jpg", ("cu1 " + code.right(2)).toUtf8());
            // This file exists although the first CU specimen names no picture 2; it must stay
            // under its old name, as the rows of specimens 2 and 3 still refer to it.
            PutPicture("SOIL_TRIAXIAL", code + "CU_I2.jpg", ("cu2 " + code.right(2)).toUtf8());
            PutPicture("SOIL_TRIAXIAL", code + "UU_I1.jpg", ("uu1 " + code.right(2)).toUtf8());
            PutPicture("SOIL_TRIAXIAL", code + "UU_I2.jpg", ("uu2 " + code.right(2)).toUtf8());
        }
    }

    // Every row and picture the renaming may touch, to compare a whole state.
    QStringList Snapshot()
    {
        // Rows are read in rowid order, so a row deleted and inserted again at the end would show
        // as a difference, not only a changed value.
        QStringList all;
        for (const char* sql : {
                 "select SAMPLE_CODE, GRAPH_IMAGE, GRAPH_LOCAL from GEO_CLASSIFICATION order by rowid",
                 "select SAMPLE_CODE, GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_CBR_COMPAC order by rowid",
                 "select SAMPLE_CODE, CONSOL_P from GEO_CONSOLIDATION order by rowid",
                 "select SAMPLE_CODE, GRAPH_IMAGE from GEO_CONSOLIDATION_USUAL order by rowid",
                 "select SAMPLE_CODE, GRAPH_IMAGE from GEO_UNCONFINED_USUAL order by rowid",
                 "select SAMPLE_CODE, TRI_CODE, TRI_TYPEOFTEST from GEO_TRIAXIAL_USUAL order by rowid",
                 "select TRI_CODE, TRICU_TESTCODE, GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_TRIAXIAL_CU order by rowid",
                 "select TRI_CODE, TRIUU_TESTCODE, GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_TRIAXIAL_UU order by rowid"})
            all << Rows(sql);
        // The folder name goes in before its files, so that a picture that landed in the wrong
        // folder cannot give an equal list.
        for (const char* folder : {"SOIL_CLASSIFICATION", "SOIL_CBR", "SOIL_CONSOLIDATION", "SOIL_UNCONFINED", "SOIL_TRIAXIAL"})
            all << QString(folder) + ":" << Pictures(folder);
        return all;
    }
};

// The main case: a free new code, with results in each soil table. It checks values that must
// change, values that must not, and the neighbour sample beside them.
TEST_F(SampleCodeRenamingTest, EveryTableAndPictureFollowsTheNewCode)
{
    PutSampleResults();
    ChangeSampleCode(kNew, kOld);

    struct Expect { const char* sql; QStringList rows; };
    // A row is written as its fields joined by "|", with "~" for null. The filters on '%03' and
    // '%03CU' pick the renamed rows, and the last count makes sure that the three CU rows of
    // kOther are still there.
    const Expect expected[] = {
        {"select SAMPLE_CODE, GRAPH_IMAGE, GRAPH_LOCAL from GEO_CLASSIFICATION order by rowid",
         {"P0142CB001SS03|P0142CB001SS03.jpg|C:/pick/a.jpg", "P0142CB001SS02|P0142CB001SS02.jpg|C:/pick/a.jpg"}},
        {"select SAMPLE_CODE, GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_CBR_COMPAC order by rowid",
         {"P0142CB001SS03|P0142CB001SS03_I1.jpg|P0142CB001SS03_I2.jpg",
          "P0142CB001SS02|P0142CB001SS02_I1.jpg|P0142CB001SS02_I2.jpg"}},
        {"select SAMPLE_CODE, CONSOL_P from GEO_CONSOLIDATION where SAMPLE_CODE like '%03' order by rowid",
         {"P0142CB001SS03|10", "P0142CB001SS03|20", "P0142CB001SS03|30"}},
        {"select SAMPLE_CODE, GRAPH_IMAGE from GEO_CONSOLIDATION_USUAL order by rowid",
         {"P0142CB001SS03|P0142CB001SS03.jpg", "P0142CB001SS02|P0142CB001SS02.jpg"}},
        {"select SAMPLE_CODE, GRAPH_IMAGE from GEO_UNCONFINED_USUAL order by rowid",
         {"P0142CB001SS03|P0142CB001SS03.jpg", "P0142CB001SS02|P0142CB001SS02.jpg"}},
        {"select SAMPLE_CODE, TRI_CODE, TRI_TYPEOFTEST from GEO_TRIAXIAL_USUAL order by rowid",
         {"P0142CB001SS03|P0142CB001SS03CU|CU", "P0142CB001SS03|P0142CB001SS03UU|UU",
          "P0142CB001SS02|P0142CB001SS02CU|CU", "P0142CB001SS02|P0142CB001SS02UU|UU"}},
        {"select TRI_CODE, TRICU_TESTCODE, TRICU_TESTORDER, GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_TRIAXIAL_CU "
         "where TRI_CODE like '%03CU' order by rowid",
         // the first specimen has no picture 2, so no specimen's picture 2 is renamed
         {"P0142CB001SS03CU|P0142CB001SS03CU01|1|P0142CB001SS03CU_I1.jpg|~",
          "P0142CB001SS03CU|P0142CB001SS03CU02|2|P0142CB001SS03CU_I1.jpg|P0142CB001SS01CU_I2.jpg",
          "P0142CB001SS03CU|P0142CB001SS03CU03|3|P0142CB001SS03CU_I1.jpg|P0142CB001SS01CU_I2.jpg"}},
        {"select TRI_CODE, TRIUU_TESTCODE, GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_TRIAXIAL_UU where TRI_CODE like '%03UU' order by rowid",
         {"P0142CB001SS03UU|P0142CB001SS03UU01|P0142CB001SS03UU_I1.jpg|P0142CB001SS03UU_I2.jpg",
          "P0142CB001SS03UU|P0142CB001SS03UU02|P0142CB001SS03UU_I1.jpg|P0142CB001SS03UU_I2.jpg"}},
        {"select count(*) from GEO_TRIAXIAL_CU where TRI_CODE like '%02CU'", {"3"}},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(Rows(e.sql), e.rows) << e.sql;

    // Files are listed by name, each with its content after "=". Both the place and the bytes are
    // compared, so a copy left behind under the old name would fail as an extra entry.
    const std::pair<const char*, QStringList> files[] = {
        {"SOIL_CLASSIFICATION", {"P0142CB001SS02.jpg=class 02", "P0142CB001SS03.jpg=class 01"}},
        {"SOIL_CBR",
         {"P0142CB001SS02_I1.jpg=cbr1 02", "P0142CB001SS02_I2.jpg=cbr2 02", "P0142CB001SS03_I1.jpg=cbr1 01",
          "P0142CB001SS03_I2.jpg=cbr2 01"}},
        {"SOIL_CONSOLIDATION", {"P0142CB001SS02.jpg=consol 02", "P0142CB001SS03.jpg=consol 01"}},
        {"SOIL_UNCONFINED", {}},  // the stored name had no file: none is created
        {"SOIL_TRIAXIAL",
         {"P0142CB001SS01CU_I2.jpg=cu2 01", "P0142CB001SS02CU_I1.jpg=cu1 02", "P0142CB001SS02CU_I2.jpg=cu2 02",
          "P0142CB001SS02UU_I1.jpg=uu1 02", "P0142CB001SS02UU_I2.jpg=uu2 02", "P0142CB001SS03CU_I1.jpg=cu1 01",
          "P0142CB001SS03UU_I1.jpg=uu1 01", "P0142CB001SS03UU_I2.jpg=uu2 01"}},
    };
    for (const auto& [folder, names] : files)
        EXPECT_EQ(Pictures(folder), names) << folder;
}

// Neither code has a row here. That is no error: the call returns normally, and the results of the
// other samples stay as they are.
TEST_F(SampleCodeRenamingTest, ASampleWithoutResultsChangesNothing)
{
    PutSampleResults();
    const QStringList before = Snapshot();
    ChangeSampleCode("P0142CB001UD04", "P0142CB001UD05");
    EXPECT_EQ(Snapshot(), before);
}

// Equal codes are not a shortcut that does nothing: rows keep their code, but a picture stored
// under another name is moved to the standard one and its row is updated to match.
TEST_F(SampleCodeRenamingTest, TheSameCodeGivesStoredPicturesTheirStandardNames)
{
    Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, GRAPH_IMAGE) values (?, 'scan 7.jpg')", {kOld});
    // The two CBR pictures are stored under each other's names: they must swap, not overwrite.
    Exec("insert into GEO_CBR_COMPAC (SAMPLE_CODE, GRAPH_IMAGE1, GRAPH_IMAGE2) values (?, ?, ?)",
         {kOld, kOld + "_I2.jpg", kOld + "_I1.jpg"});
    // This picture already has its standard name, so source and target are one file; it must
    // survive with its content.
    Exec("insert into GEO_CONSOLIDATION_USUAL (SAMPLE_CODE, GRAPH_IMAGE) values (?, ?)", {kOld, kOld + ".jpg"});
    PutPicture("SOIL_CLASSIFICATION", "scan 7.jpg", "class");
    PutPicture("SOIL_CBR", kOld + "_I2.jpg", "first");
    PutPicture("SOIL_CBR", kOld + "_I1.jpg", "second");
    PutPicture("SOIL_CONSOLIDATION", kOld + ".jpg", "consol");

    ChangeSampleCode(kOld, kOld);

    EXPECT_EQ(Rows("select GRAPH_IMAGE from GEO_CLASSIFICATION"), QStringList{kOld + ".jpg"});
    EXPECT_EQ(Rows("select GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_CBR_COMPAC"), QStringList{kOld + "_I1.jpg|" + kOld + "_I2.jpg"});
    EXPECT_EQ(Pictures("SOIL_CLASSIFICATION"), QStringList{kOld + ".jpg=class"});
    // The contents prove the swap: "first" lay under _I2.jpg and GRAPH_IMAGE1 named it, so it must
    // end under _I1.jpg, and "second" the other way round.
    EXPECT_EQ(Pictures("SOIL_CBR"), (QStringList{kOld + "_I1.jpg=first", kOld + "_I2.jpg=second"}));
    EXPECT_EQ(Pictures("SOIL_CONSOLIDATION"), QStringList{kOld + ".jpg=consol"});
}

// Whether a file already lying under the new name may be replaced depends on the rows: it may when
// no row names it, and the change is refused when another sample's row does.
TEST_F(SampleCodeRenamingTest, PicturesOfOtherTestsAreNeverOverwritten)
{
    Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, GRAPH_IMAGE) values (?, ?)", {kOld, kOld + ".jpg"});
    PutPicture("SOIL_CLASSIFICATION", kOld + ".jpg", "ours");

    // An orphan file of the new name, named by no row, is replaced.
    PutPicture("SOIL_CLASSIFICATION", kNew + ".jpg", "orphan");
    ChangeSampleCode(kNew, kOld);
    EXPECT_EQ(Pictures("SOIL_CLASSIFICATION"), QStringList{kNew + ".jpg=ours"});

    // A file of the new name that another sample's row names is that sample's picture: refused.
    Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, GRAPH_IMAGE) values (?, ?)", {kOther, "P0142CB001SS04.jpg"});
    // The row of kOther names the file of SS04, a code that has no rows itself. Looking only for
    // results under the new code would miss this conflict.
    PutPicture("SOIL_CLASSIFICATION", "P0142CB001SS04.jpg", "theirs");
    const QStringList before = Snapshot();
    // The old code is kNew here, because the first half of the test has already moved the sample
    // there.
    EXPECT_THROW(ChangeSampleCode("P0142CB001SS04", kNew), std::invalid_argument);
    EXPECT_EQ(Snapshot(), before);
}

// Codes that cannot be used are refused with std::invalid_argument, which sets them apart from the
// db::Error and fs::FileError of work that fails on the way.
TEST_F(SampleCodeRenamingTest, RefusedChangesLeaveRowsAndFilesAsTheyWere)
{
    PutSampleResults();
    const QStringList before = Snapshot();
    struct Case { QString newCode; QString oldCode; const char* why; };
    // A code has 14 characters, as P0142CB001SS01. SS3 gives 13 and SS003 gives 15, but the code
    // with the quote and the one ending in AB have the right length, so their characters must be
    // checked too. The lower-case code equals kOther once case is ignored, so it would merge two
    // samples just as the first case would.
    const Case cases[] = {
        {kOther, kOld, "both samples have results: they would merge"},
        {"p0142cb001ss02", kOld, "the database compares codes without case"},
        {"P0142CB001SS3", kOld, "too short"},
        {"P0142CB001SS003", kOld, "too long"},
        {"../../SS01", kOld, "not a code"},
        {"P0142CB001SS0'", kOld, "quote"},
        {kNew, "", "empty old code"},
        {kNew, "P0142CB001SSAB", "number not digits"},
    };
    for (const Case& c : cases) {
        // The cases share one state and nothing is rebuilt between them, so the snapshot is
        // compared after each; otherwise a change made by one case could be blamed on the next.
        EXPECT_THROW(ChangeSampleCode(c.newCode, c.oldCode), std::invalid_argument) << c.why;
        EXPECT_EQ(Snapshot(), before) << c.why;
    }
}

// A database error in the middle of the updates has to undo the tables already changed and leave
// each picture under its old name.
TEST_F(SampleCodeRenamingTest, AFailureHalfWayLeavesRowsAndFilesAsTheyWere)
{
    PutSampleResults();
    const QStringList before = Snapshot();
    // The last table fails on its second specimen, after every other table has changed.
    FailOn("GEO_TRIAXIAL_UU", "update", "old.TRIUU_TESTCODE = 'P0142CB001SS01UU02'");
    EXPECT_THROW(ChangeSampleCode(kNew, kOld), db::Error);
    EXPECT_EQ(Snapshot(), before);
    // A transaction left open would take in the statements that follow, so the failure must also
    // end it.
    EXPECT_FALSE(gConn->InTransaction());
}

// Covers the stage that a rollback can no longer undo. The rows already hold the standard names,
// so what matters is that the picture stays whole somewhere and that the error says where.
TEST_F(SampleCodeRenamingTest, APictureThatCannotTakeItsNewNameIsKeptWhole)
{
    // After the commit, a picture too large for the space left cannot be copied onto its standard name.
    const QByteArray large(2 * 1024 * 1024, 'P');
    // 1024 * 1024 is 1048576 bytes, half of the 2097152 bytes of the large picture.
    constexpr rlim_t kSpace = 1024 * 1024;  // room for the database, not for the large picture

    // Its old name is free: it takes it again, and the orphan file of its new name stays whole.
    Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, GRAPH_IMAGE) values (?, 'scan 7.jpg')", {kOld});
    PutPicture("SOIL_CLASSIFICATION", "scan 7.jpg", large);
    PutPicture("SOIL_CLASSIFICATION", kOld + ".jpg", "orphan");
    // Its old name was taken meanwhile by the picture it swaps names with: it stays set aside.
    Exec("insert into GEO_CBR_COMPAC (SAMPLE_CODE, GRAPH_IMAGE1, GRAPH_IMAGE2) values (?, ?, ?)",
         {kOld, kOld + "_I2.jpg", kOld + "_I1.jpg"});
    PutPicture("SOIL_CBR", kOld + "_I2.jpg", large);
    PutPicture("SOIL_CBR", kOld + "_I1.jpg", "second");

    QString error;
    {
        // The limit holds only inside this block: the large pictures have to be written before it
        // starts.
        FileSizeLimit limit(kSpace);
        ASSERT_TRUE(limit.Active());
        // Caught by hand because the message is checked below. If nothing is thrown, error stays
        // empty and that check fails.
        try {
            ChangeSampleCode(kOld, kOld);
        } catch (const fs::FileError& e) {
            error = QString::fromUtf8(e.what());
        }
    }
    EXPECT_TRUE(error.endsWith("(picture kept as " + gImagePath + "/SOIL_CLASSIFICATION/scan 7.jpg)"))
        << error.toStdString();
    // The rows were committed before the pictures moved.
    EXPECT_EQ(Rows("select GRAPH_IMAGE from GEO_CLASSIFICATION"), QStringList{kOld + ".jpg"});
    EXPECT_EQ(Rows("select GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_CBR_COMPAC"), QStringList{kOld + "_I1.jpg|" + kOld + "_I2.jpg"});
    EXPECT_EQ(Pictures("SOIL_CLASSIFICATION"), (QStringList{kOld + ".jpg=orphan", "scan 7.jpg=<2097152 bytes>"}));
    // ".~0." before the old name marks a picture set aside. "second" has already taken _I2.jpg, so
    // putting the large picture back there would destroy it.
    EXPECT_EQ(Pictures("SOIL_CBR"), (QStringList{".~0." + kOld + "_I2.jpg=<2097152 bytes>", kOld + "_I2.jpg=second"}));
}

// Pictures are set aside under temporary names of the form ".~N." and the old name. With each
// number from 0 to kTempNameTries - 1 taken for one UU picture, the whole change is refused, rows
// included, and the files that hold those names are not overwritten.
TEST_F(SampleCodeRenamingTest, NoFreeTemporaryNameRefusesTheChange)
{
    PutSampleResults();
    for (int i = 0; i < fs::FileSystemObject::kTempNameTries; ++i)
        PutPicture("SOIL_TRIAXIAL", QStringLiteral(".~%1.%2UU_I2.jpg").arg(i).arg(kOld), "");
    const QStringList before = Snapshot();
    EXPECT_THROW(ChangeSampleCode(kNew, kOld), fs::FileError);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(gConn->InTransaction());
}

// The stored name '../keep.jpg' leads from SOIL_CLASSIFICATION to a file one folder up. That file
// must not be moved, yet the row still gets the new code and standard name, as it does for a
// picture missing on disk.
TEST_F(SampleCodeRenamingTest, AStoredPathNeverReachesOutOfThePictureFolder)
{
    PutPicture(".", "keep.jpg", "outside");
    Exec("insert into GEO_CLASSIFICATION (SAMPLE_CODE, GRAPH_IMAGE) values (?, '../keep.jpg')", {kOld});
    ChangeSampleCode(kNew, kOld);
    EXPECT_EQ(Rows("select SAMPLE_CODE, GRAPH_IMAGE from GEO_CLASSIFICATION"), QStringList{kNew + "|" + kNew + ".jpg"});
    EXPECT_EQ(Pictures("."), QStringList{"keep.jpg=outside"});
    EXPECT_EQ(Pictures("SOIL_CLASSIFICATION"), QStringList{});
}

// With gConn unset the call must report a db::Error that the caller can catch, not use the null
// connection.
TEST_F(SampleCodeRenamingTest, NoOpenProjectIsAnError)
{
    gConn.reset();
    EXPECT_THROW(ChangeSampleCode(kNew, kOld), db::Error);
}

}  // namespace
