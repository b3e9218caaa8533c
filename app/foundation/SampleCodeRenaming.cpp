#include "app/foundation/SampleCodeRenaming.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/modGlobal.h"
#include "platform/db/Connection.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <stdexcept>
#include <vector>

namespace {

struct PictureColumn {
    const char* column;
    short kind;
    const char* k;
};

// A table whose rows carry one sample's pictures: rows keyed by `key` = the owner's code.
struct PictureTable {
    QString table;
    QString key;
    QString folder;  // sub-folder of gImagePath, with its leading "/"
    std::vector<PictureColumn> pictures;
};

// Every table that names pictures: the five sample tables (steps in this order, the consolidation
// load steps without pictures), then the CU and UU specimens, whose pictures follow their TRI_CODE.
const std::vector<PictureTable>& pictureTables()
{
    static const std::vector<PictureTable> tables = {
        {"GEO_CLASSIFICATION", "SAMPLE_CODE", "/SOIL_CLASSIFICATION", {{"GRAPH_IMAGE", 1, ""}}},
        {"GEO_CBR_COMPAC", "SAMPLE_CODE", "/SOIL_CBR", {{"GRAPH_IMAGE1", 4, "1"}, {"GRAPH_IMAGE2", 4, "2"}}},
        {"GEO_CONSOLIDATION", "SAMPLE_CODE", QString(), {}},
        {"GEO_CONSOLIDATION_USUAL", "SAMPLE_CODE", "/SOIL_CONSOLIDATION", {{"GRAPH_IMAGE", 1, ""}}},
        {"GEO_UNCONFINED_USUAL", "SAMPLE_CODE", "/SOIL_UNCONFINED", {{"GRAPH_IMAGE", 1, ""}}},
        {"GEO_TRIAXIAL_CU", "TRI_CODE", "/SOIL_TRIAXIAL", {{"GRAPH_IMAGE1", 4, "1"}, {"GRAPH_IMAGE2", 4, "2"}}},
        {"GEO_TRIAXIAL_UU", "TRI_CODE", "/SOIL_TRIAXIAL", {{"GRAPH_IMAGE1", 4, "1"}, {"GRAPH_IMAGE2", 4, "2"}}},
    };
    return tables;
}
constexpr std::size_t kSampleTableCount = 5;

struct SpecimenTable {
    const PictureTable* pictures;
    QString type;      // "CU" or "UU"
    QString testCode;  // the specimen code column
};

const std::vector<SpecimenTable>& specimenTables()
{
    static const std::vector<SpecimenTable> tables = {
        {&pictureTables()[kSampleTableCount], "CU", "TRICU_TESTCODE"},
        {&pictureTables()[kSampleTableCount + 1], "UU", "TRIUU_TESTCODE"},
    };
    return tables;
}

// One picture that must take a new name. `owner` is the table whose rows of `ownerKey` now name it.
struct PictureMove {
    QString folder;
    QString source;
    QString target;
    const PictureTable* owner;
    QString ownerKey;
    QString temp;  // where the file waits between the two steps; empty = no file to move
    bool copy = false;  // the file waits as a copy: its old name keeps it too
};

long countOf(db::Connection& conn, const QString& table, const QString& key, const QString& code)
{
    return CountRows(conn, table + " where " + key + " =?", {code});
}

// Refuses a change that would put the rows of two samples under one code.
void refuseMerge(db::Connection& conn, const QString& table, const QString& key, const QString& newCode,
                 const QString& oldCode)
{
    // Codes compare as the database compares them: without regard to case.
    if (newCode.compare(oldCode, Qt::CaseInsensitive) != 0 && countOf(conn, table, key, oldCode) > 0
        && countOf(conn, table, key, newCode) > 0)
        throw std::invalid_argument(QStringLiteral("%1 표에 이미 %2의 시험결과가 있어, %3의 시험결과를 옮길 수 없습니다.")
                                        .arg(table, newCode, oldCode)
                                        .toStdString());
}

// The picture steps of one table: for each picture column, the first row of `code` decides whether
// its picture gets the standard name; the column of every row of the code is set to that name.
void renamePictures(db::Connection& conn, const PictureTable& t, const QString& code, std::vector<PictureMove>& moves)
{
    for (const PictureColumn& p : t.pictures) {
        const db::Recordset rs = conn.Execute("select * from " + t.table + " where " + t.key + " =?", code);
        if (rs.RecordCount() < 1)
            continue;
        const db::Value stored = rs.Fields(QString::fromLatin1(p.column));
        if (stored.IsNull() || stored.ToString().isEmpty())
            continue;
        const QString newName =
            MakeImageName(p.kind, code, QString(), QString::fromLatin1(p.k), QStringLiteral(".jpg"));
        moves.push_back({t.folder, stored.ToString(), newName, &t, code, QString()});
        conn.Execute("update " + t.table + " set " + p.column + " = ? where " + t.key + "=?", newName, code);
    }
}

// A target file that exists, is not itself being moved away, and is named by a row of another test
// is that test's picture: refuse rather than overwrite it.
void refuseForeignTargets(db::Connection& conn, const std::vector<PictureMove>& moves)
{
    const fs::FileSystemObject& fso = gFSO;
    for (const PictureMove& m : moves) {
        if (m.source == m.target || !fso.FileExists(gImagePath + m.folder + u'/' + m.target))
            continue;
        bool movedAway = false;
        for (const PictureMove& other : moves)
            movedAway = movedAway
                || (other.folder == m.folder && other.source == m.target && other.source != other.target);
        if (movedAway)
            continue;
        for (const PictureTable& t : pictureTables()) {
            if (t.folder != m.folder)
                continue;
            QStringList tests;
            std::vector<db::Value> params;
            for (const PictureColumn& p : t.pictures) {
                tests << QString::fromLatin1(p.column) + " = ?";
                params.emplace_back(m.target);
            }
            QString fromWhere = t.table + " where (" + tests.join(" or ") + ")";
            if (m.owner == &t) {  // the rows just renamed name it themselves
                fromWhere += " and coalesce(" + t.key + ", '') <> ?";
                params.emplace_back(m.ownerKey);
            }
            if (CountRows(conn, fromWhere, params) > 0)
                throw std::invalid_argument(
                    QStringLiteral("그림 파일 %1은(는) %2 표의 다른 시험의 그림이어서 덮어쓸 수 없습니다.").arg(m.target, t.table).toStdString());
        }
    }
}

// Gives a picture set aside its old name again when that is free, and drops a copy set aside; a picture
// whose old name was taken meanwhile stays under its temporary name. Best effort: a failure is logged.
void restore(const PictureMove& m)
{
    const fs::FileSystemObject& fso = gFSO;
    const QString dir = gImagePath + m.folder;
    try {
        if (m.temp.isEmpty() || !fso.FileExists(dir + u'/' + m.temp))
            return;
        if (m.copy)
            fso.DeleteFile(dir + u'/' + m.temp);
        else if (!fso.FileExists(dir + u'/' + m.source))
            fso.MoveFile(dir + u'/' + m.temp, dir + u'/' + m.source);
    } catch (...) {
        LogCaughtError(ErrLog::Module, QStringLiteral(" [Err]modCommon -> ChangeSampleCode "));
    }
}

// Step one: every picture that moves is set aside under a temporary name. A name stored twice is set
// aside once. On failure the files set aside go back and the error is thrown.
void setAside(std::vector<PictureMove>& moves)
{
    const fs::FileSystemObject& fso = gFSO;
    std::vector<PictureMove*> done;
    try {
        for (PictureMove& m : moves) {
            if (m.source == m.target
                || !IsUsableStoredPictureName(m.source, ErrLog::Module, QStringLiteral(" [Err]modCommon -> ChangeSampleCode "))
                || !IsPlainPictureName(m.target))
                continue;
            const QString dir = gImagePath + m.folder;
            for (const PictureMove* d : done)
                if (d->folder == m.folder && d->source == m.source) {
                    m.temp = d->temp;
                    m.copy = d->copy;
                }
            if (!m.temp.isEmpty() || !fso.FileExists(dir + u'/' + m.source))
                continue;
            const QString temp = fso.FreeTempName(dir, m.source);
            bool keptInPlace = false;  // another picture column keeps this very name
            for (const PictureMove& other : moves)
                keptInPlace = keptInPlace
                    || (other.folder == m.folder && other.source == m.source && other.target == m.source);
            if (keptInPlace)
                fso.CopyFile(dir + u'/' + m.source, dir + u'/' + temp, false);
            else
                fso.MoveFile(dir + u'/' + m.source, dir + u'/' + temp);
            m.temp = temp;
            m.copy = keptInPlace;
            done.push_back(&m);
        }
    } catch (...) {
        for (const PictureMove* d : done)
            restore(*d);
        throw;
    }
}

void putBack(const std::vector<PictureMove>& moves)
{
    for (const PictureMove& m : moves)
        restore(m);
}

// Step two: each picture takes its new name (an orphan file of that name is replaced in one step, so
// that it stays whole when the copy fails). Every file is placed even when one fails. A picture that
// could not be placed gets its old name back when that is still free and otherwise stays under its
// temporary name; the first failure is thrown at the end, naming where the picture is.
void placePictures(const std::vector<PictureMove>& moves)
{
    const fs::FileSystemObject& fso = gFSO;
    std::vector<std::pair<const PictureMove*, QString>> failures;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const PictureMove& m = moves[i];
        if (m.temp.isEmpty())
            continue;
        const QString dir = gImagePath + m.folder;
        bool usedAgain = false;
        for (std::size_t j = i + 1; j < moves.size(); ++j)
            usedAgain = usedAgain || (moves[j].folder == m.folder && moves[j].temp == m.temp);
        try {
            fso.ReplaceFileByCopy(dir + u'/' + m.temp, dir + u'/' + m.target);
            if (!usedAgain)
                fso.DeleteFile(dir + u'/' + m.temp);
        } catch (const std::exception& e) {
            failures.emplace_back(&m, QString::fromUtf8(e.what()));
        }
    }
    if (failures.empty())
        return;
    for (const auto& [m, description] : failures)
        restore(*m);
    const auto& [first, description] = failures.front();
    const QString dir = gImagePath + first->folder + u'/';
    for (const QString& kept : {first->temp, first->source})
        if (fso.FileExists(dir + kept))
            throw fs::FileError(description + QStringLiteral(" (picture kept as %1)").arg(dir + kept));
    throw fs::FileError(description);
}

}  // namespace

struct SampleRenamings::Moves {
    std::vector<PictureMove> list;
};

SampleRenamings::SampleRenamings() : moves_(std::make_unique<Moves>()) {}
SampleRenamings::~SampleRenamings() = default;

void RefuseSampleCodeChange(const QString& newCode, const QString& oldCode)
{
    if (!IsSampleCodeForm(newCode) || !IsSampleCodeForm(oldCode))
        throw std::invalid_argument(
            QStringLiteral("시료코드의 형식이 아니어서 바꿀 수 없습니다: '%1' -> '%2'").arg(oldCode, newCode).toStdString());
    db::Connection& conn = ProjectConnection();
    for (std::size_t i = 0; i < kSampleTableCount; ++i)
        refuseMerge(conn, pictureTables()[i].table, "SAMPLE_CODE", newCode, oldCode);
    refuseMerge(conn, "GEO_TRIAXIAL_USUAL", "SAMPLE_CODE", newCode, oldCode);
    for (const SpecimenTable& s : specimenTables())
        refuseMerge(conn, s.pictures->table, "TRI_CODE", newCode + s.type, oldCode + s.type);
}

void SampleRenamings::Rename(const QString& newCode, const QString& oldCode)
{
    RefuseSampleCodeChange(newCode, oldCode);
    db::Connection& conn = ProjectConnection();
    db::Transaction unit(conn);

    std::vector<PictureMove> moves;

    // The one-row-per-sample tables (and the consolidation load steps).
    for (std::size_t i = 0; i < kSampleTableCount; ++i) {
        const PictureTable& t = pictureTables()[i];
        if (countOf(conn, t.table, t.key, oldCode) > 0)
            conn.Execute("update " + t.table + " set SAMPLE_CODE = ? where SAMPLE_CODE=?", newCode, oldCode);
        renamePictures(conn, t, newCode, moves);
    }

    // Triaxial summary rows: the test code keeps its type ("CU" or "UU").
    std::vector<db::Value> oldTriCodes;
    for (db::Recordset r = conn.Execute("select * from GEO_TRIAXIAL_USUAL where SAMPLE_CODE =?", oldCode); !r.EOF_();
         r.MoveNext())
        oldTriCodes.push_back(r.Fields("TRI_CODE"));
    for (const db::Value& oldTri : oldTriCodes) {
        const QString newTri = newCode + vb::Right(oldTri.ToString(), 2);
        conn.Execute("update GEO_TRIAXIAL_USUAL set SAMPLE_CODE = ?, TRI_CODE=? where SAMPLE_CODE=? and TRI_CODE is ?",
                     newCode, newTri, oldCode, oldTri);
    }

    // Triaxial specimens: the two-digit specimen number follows the triaxial code.
    for (const SpecimenTable& s : specimenTables()) {
        const QString table = s.pictures->table;
        const QString oldTri = oldCode + s.type;
        const QString newTri = newCode + s.type;
        std::vector<db::Value> oldTestCodes;
        for (db::Recordset r = conn.Execute("select * from " + table + " where TRI_CODE =?", oldTri); !r.EOF_();
             r.MoveNext())
            oldTestCodes.push_back(r.Fields(s.testCode));
        for (const db::Value& oldTest : oldTestCodes) {
            const QString newTest = newTri + vb::Mid(oldTest.ToString(), oldTri.size() + 1, 2);
            conn.Execute("update " + table + " set TRI_CODE = ?, " + s.testCode + " =? where TRI_CODE=? and "
                             + s.testCode + " is ?",
                         newTri, newTest, oldTri, oldTest);
        }
        renamePictures(conn, *s.pictures, newTri, moves);
    }
    unit.Commit();
    moves_->list.insert(moves_->list.end(), moves.begin(), moves.end());
}

void SampleRenamings::Commit(db::Transaction& unit)
{
    refuseForeignTargets(ProjectConnection(), moves_->list);
    setAside(moves_->list);
    try {
        unit.Commit();
    } catch (...) {
        putBack(moves_->list);
        throw;
    }
}

void SampleRenamings::Place()
{
    const std::vector<PictureMove> moves = std::move(moves_->list);
    moves_->list.clear();
    placePictures(moves);
}

void ChangeSampleCode(const QString& newCode, const QString& oldCode)
{
    db::Transaction unit(ProjectConnection());
    SampleRenamings renamings;
    renamings.Rename(newCode, oldCode);
    renamings.Commit(unit);
    renamings.Place();
}
