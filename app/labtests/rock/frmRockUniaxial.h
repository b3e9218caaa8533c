#pragma once

#include "app/labtests/rock/RockTestForm.h"

#include <QStringList>

// The rock uniaxial page "암석일축압축시험" (page 6, the first rock page): per test the depths, length,
// diameter, specific gravity, wave velocities Vp and Vs (kept together in RUNI_WAVEV as
// "Vp , Vs"), porosity, absorption, strength, Young's modulus and Poisson's ratio (GEO_ROCK_UNIAXIAL),
// with two pictures per test in Image/ROCK_UNIAXIAL named after the code, the test number and the
// picture number (P0142BH001N01_3_I1.jpg).
//
// The two pictures of a test are the pictures of its test column in the edit state (slots 1 and 2 of the
// column's line, TestLines): every load reads them from the rows onto the columns, a click on a column
// shows its own, and 저장 안 함 drops them with the rest of the edit state.
// Inserting or deleting a test column, and removing a picture, change the page and its edit state only:
// the pictures go where their column goes, and those of the tests behind the change take the names of
// their new numbers (Lines::RenamePicture), which the save gives their files; the files under names no
// test keeps, and the pictures of a deleted test, go after the save's commit (PageEdits::StoreFiles).
// The stored rows and the picture folder stay as they were until the save, and after 저장 안 함.
class frmRockUniaxial : public RockTestForm {
public:
    frmRockUniaxial();

    void SettingUniaxial() { Setting(); }
    bool CheckUniaxial() { return Check(); }
    bool SaveUniaxial() { return Save(); }

    // The stored file name (or the picked path) of picture k of test column c in entry 2c - 2 + k ("0":
    // none; entry 0 unused), two entries per test column, the columns a lower count cut off included:
    // read-only views onto the pictures of the test lines.
    const ListView PictureNames{[this] { return PictureList(false); }};
    const ListView PictureSources{[this] { return PictureList(true); }};

    // The grid takes the focus only with a test count of 1 or more.
    void FocusFirstCell() override;

    void cmInsert_Click() override;
    void cmDelete_Click() override;
    void cmdPicture_Click(int Index) override;
    void PicDelete_Click(int Index) override;

protected:
    const std::vector<RowField>& Fields() const override;
    const std::vector<RowLabel>& Labels() const override;
    Values ColumnValues(long c) override;
    Values PictureValues(long c) override;
    void LoadColumn(long c, const db::Recordset& rs) override;
    void LoadPictures(long k, const db::Recordset& rs) override;
    void ShowLoadedPictures() override;
    void ShowColumnPictures(long c) override;
    void PicturesAfterSave(const QStringList& stored) override;
    void RemoveTestColumn(long col) override;

private:
    // The test columns shown and cut off, up to the last one that holds something (texts or a picture).
    long PictureColumns() const;
    // PictureNames (local: PictureSources) as the test lines hold them now.
    QStringList PictureList(bool local) const;
    // The pictures of the test columns from `first` on (shown and cut off) take the names of the numbers
    // their columns have now, with the save.
    void NamePicturesByNumber(long first);
    void ClearPictureBoxes();
};
