#pragma once

#include "app/labtests/rock/RockTestForm.h"

// The rock uniaxial page "암석일축압축시험" (page 6, the first rock page): per test the depths, length,
// diameter, specific gravity, wave velocities Vp and Vs (kept together in RUNI_WAVEV as
// "Vp , Vs"), porosity, absorption, strength, Young's modulus and Poisson's ratio (GEO_ROCK_UNIAXIAL),
// with two pictures per test in Image/ROCK_UNIAXIAL named after the code, the test number and the
// picture number (P0142BH001N01_3_I1.jpg).
//
// PictureNames and PictureSources hold the stored file name and the picked path of picture k of test
// column c in entry 2c - 2 + k ("0": none; entry 0 unused), always two entries per grid column, the
// columns a lower count cut off included.
// Inserting or deleting a test column, and removing a picture, change the page and its edit state only:
// the tests behind the change show their new numbers and their pictures the names of them, picks of the
// page (PendPictureMoves) that the save puts into the folder; the files under names no test keeps, and the
// pictures of a deleted test, go after the save's commit (PageEdits::StoreFiles). The stored rows and the
// picture folder stay as they were until the save, and after 저장 안 함.
class frmRockUniaxial : public RockTestForm {
public:
    frmRockUniaxial();

    void SettingUniaxial() { Setting(); }
    bool CheckUniaxial() { return Check(); }
    bool SaveUniaxial() { return Save(); }

    QStringList PictureNames{QString()};
    QStringList PictureSources{QString()};

    // Both lists back to the entry 0 alone.
    void InitArray() override;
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
    void ClearPictures() override;
    void ColumnsChanged(long n) override;
    void PicturesAfterSave(const QStringList& stored) override;
    void RemoveTestColumn(long col) override;

private:
    // A picture file that takes a new name: from the stored name to the name of its new test number.
    struct PictureMove {
        QString from, to;
    };
    // The lists for the new columns 1 to n, where order[i] is the old column of new column i + 1 (0 for
    // a blank test); a picture whose test takes another number gets the name of that number, and its
    // file goes to `moves`.
    void MovedLists(const std::vector<long>& order, QStringList& names, QStringList& sources,
                    std::vector<PictureMove>& moves) const;
    // The picture lists in the new order `order` (as MovedLists); the moved pictures become picks of the
    // page under their new names, and the files under the names they left go with the save. Throws with
    // nothing changed when a picture cannot be held.
    void ReorderPictures(const std::vector<long>& order);
    // The test columns shown and cut off, or those the picture lists hold when they hold more.
    long Lines() const;
    void ClearPictureBoxes();
};
