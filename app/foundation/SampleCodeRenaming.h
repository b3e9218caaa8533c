#pragma once

// Moving the soil laboratory results of a sample to its new code, with the triaxial test codes that
// derive from it and the graph pictures named after it.

#include <QString>

#include <memory>

namespace db { class Transaction; }

// Moves every soil laboratory row of oldCode to newCode: GEO_CLASSIFICATION, GEO_CBR_COMPAC,
// GEO_CONSOLIDATION, GEO_CONSOLIDATION_USUAL and GEO_UNCONFINED_USUAL (SAMPLE_CODE), GEO_TRIAXIAL_USUAL
// (SAMPLE_CODE and TRI_CODE), GEO_TRIAXIAL_CU/UU (TRI_CODE and the specimen codes), and gives the stored
// graph pictures the names the pages give them under the new code (picture columns and files under
// gImagePath).
//
// All database changes are one unit of work on gConn. Before anything changes, it refuses (throws
// std::invalid_argument) codes that are not sample codes, and a new code that already has rows in a
// table where the old code has rows too (the two samples' results would merge). It also refuses to
// replace a picture file that another test's row names. The picture files are first set aside under
// temporary names, then the database is committed, then they take their new names, so that no rename
// overwrites a picture that is itself being moved. Any error before the commit leaves rows and files as
// they were and is thrown to the caller (db::Error, fs::FileError, std::invalid_argument); a file error
// after the commit is thrown as fs::FileError after the remaining files have been placed. A picture
// takes its new name by fs::FileSystemObject::ReplaceFileByCopy, so that a file it replaces stays whole
// when that fails; the picture then gets its old name back when that is free (the error names where
// it is). No temporary file is left behind, but for a picture whose old name was taken meanwhile.
// A picture whose file is missing is not an error: its column still receives the new name.
void ChangeSampleCode(const QString& newCode, const QString& oldCode);

// The refusals of ChangeSampleCode, read only: throws std::invalid_argument for codes that are not sample
// codes or results of the new code that would merge with the old one's.
void RefuseSampleCodeChange(const QString& newCode, const QString& oldCode);

// The renamings of several samples within the caller's unit of work (a page's save): Rename changes the
// rows at once, with the refusals of ChangeSampleCode, and notes the pictures. Commit ends the caller's
// unit: it refuses foreign picture targets, sets every picture that moves aside under a temporary name
// (on failure the ones set aside go back and the error is thrown), commits, and puts them back when the
// commit fails. Once the rows are committed the caller removes what it removes, then Place gives each
// picture its new name (one that cannot is put back under its old name when free, and the first failure
// is thrown as fs::FileError after every file was tried). Renamings that follow one another (UD03 ->
// UD04, then UD02 -> UD03) are placed together, so that no picture overwrites one still to move.
class SampleRenamings {
public:
    SampleRenamings();
    ~SampleRenamings();
    SampleRenamings(const SampleRenamings&) = delete;
    SampleRenamings& operator=(const SampleRenamings&) = delete;

    void Rename(const QString& newCode, const QString& oldCode);
    void Commit(db::Transaction& unit);
    void Place();

private:
    struct Moves;
    std::unique_ptr<Moves> moves_;
};
