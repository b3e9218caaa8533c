#pragma once

#include "app/foundation/PageEdits.h"
#include "app/labtests/soil/SampleTabsForm.h"

#include <array>
#include <optional>

// The triaxial compression page "삼축압축시험": one sample of the current borehole at a time, chosen in
// cmbSampleNum, on three tabs: the summary grid fpSpread(0) ("기본정보", one column per test type,
// the CU column first; GEO_TRIAXIAL_USUAL), the CU specimens fpSpread(1) ("CU"; GEO_TRIAXIAL_CU) and
// the UU specimens fpSpread(2) ("UU"; GEO_TRIAXIAL_UU), one column per specimen. The check boxes
// CheckType(0) "CU" and CheckType(1) "UU" on the summary tab add and remove the summary columns and
// open the specimen tabs. Every specimen has two graph pictures, shown in the graph frame below the
// tabs while a specimen tab is shown; all specimens of one test type share the two files
// Image/SOIL_TRIAXIAL/<triaxial code>_I1.jpg and _I2.jpg.
//
// Codes: TRI_CODE = SAMPLE_CODE & "CU" or "UU"; a specimen's test code = TRI_CODE & its number as two
// digits. The grids show every code without the project code "P0142". A specimen column carries its
// triaxial code, test order and test code in the header rows 0, -999 and -998.
//
// The page keeps the template's picture slots (Image1, Label_Img, txtImageName, cmdPicture), its Next
// and Previous buttons and the page order.
class frmTriaxialSand : public SampleTabsForm {
public:
    frmTriaxialSand();

    forms::ControlArray<forms::TextBox> txtTestNum{QStringLiteral("txtTestNum")};
    forms::ControlArray<forms::CommandButton> cmInsert{QStringLiteral("cmInsert")};
    forms::ControlArray<forms::CommandButton> cmDelete{QStringLiteral("cmDelete")};
    forms::ControlArray<forms::CheckBox> CheckType{QStringLiteral("CheckType")};
    forms::ControlArray<forms::CommandButton> cmbPic_Delete{QStringLiteral("cmbPic_Delete")};

    void SettingTriaxialSand();
    // The numbers of the summary (rows 4 to 6, each with its own message) and every CU and UU cell
    // ("숫자를 입력하세요"); the failing cell's tab is shown and the cell becomes the active cell.
    bool CheckTriaxialSand();
    // The page's one save: what the page shows, with its edit state (specimens with their stored rows,
    // specimens deleted with 삭제, columns cut off by a count, pictures picked and removed), in one
    // transaction: the sample's summary rows written anew from the summary columns; the specimens deleted
    // with 삭제 deleted; every specimen column shown written under the number of its place (a stored one
    // moved there, a new one inserted, also one given nothing yet: the count the user gave is the count
    // of specimens stored). Stored rows the page no longer shows because of a count or an unticked type go only after the
    // question naming them ("... 시험결과와 그 그림을 삭제하시겠습니까?"): 아니요 writes nothing and gives
    // false, without a further message. After the commit the picture files (PageEdits::StoreFiles): those
    // of the specimens gone or whose graph was deleted that no specimen shown names are removed, the picks
    // copied, one file for the specimens sharing it. A blank number cell is stored as null, a
    // blank text as the empty text. False (told and logged, nothing written) on a value that is no number
    // or a failed statement.
    bool SaveTriaxialSand();

    void Setting() override { SettingTriaxialSand(); }
    bool Check() override { return CheckTriaxialSand(); }
    bool Save() override { return SaveTriaxialSand(); }
    // Tab 0, the summary grid focused, its cell (1, 2) active.
    void FocusFirstCell() override;

    // The graphs of the specimen columns shown, as pair arrays (TestPictures.h): elements 2c-1 and 2c the
    // names (or the paths beside them) of column c's graphs 1 and 2, "0" for none. Views onto the specimen
    // lines of the edit state, which keep the pictures.
    QStringList CUGraphImage() const { return GraphImages(1); }
    QStringList CUGraphLocal() const { return GraphLocals(1); }
    QStringList UUGraphImage() const { return GraphImages(2); }
    QStringList UUGraphLocal() const { return GraphLocals(2); }
    int TestNum(int Index) const { return mTestNum[static_cast<std::size_t>(Index)]; }
    long SelIndex() const { return mSelIndex; }

protected:
    const std::vector<RowField>& Fields() const override;
    const std::vector<RowLabel>& Labels() const override;
    void Form_Load() override;

private:
    void SetGrid(int Index, long nCols);
    void InitTriaxialSand();
    void ArrangeButtons(long nTab);
    // Lays the page out for tab nTab: the design layout (ArrangeButtons), then, on a specimen tab, fitted
    // to the room the frame gives the page (FitToRoom).
    void LayOutTab(long nTab);
    // A specimen grid shows all its rows where the room allows: the tabs grow by what the grid lacks, the
    // graph frame moving down with them; where the page would then be taller than the room, the graph
    // frame stands beside the tabs instead, its two slots one above the other; where that does not fit
    // either, the tabs grow as far as the room allows and the grid scrolls the rest. Without a known
    // room (no frame shown) the design layout stays.
    void FitToRoom(long nTab);
    // Puts back the design layout that FitToRoom changed.
    void UndoRoomFit();
    // The graph frame's two slots side by side (the design) or one above the other in a frame of
    // `height` twips.
    void PlaceGraphSlots(bool stacked, int height = 0);
    void ApplyTestCount(int Index);
    void CheckType_Click(int Index);
    void cmbSampleNum_Click();
    void SSTab_Click(int PreviousTab);
    void txtTestNum_Click(int Index);
    void txtTestNum_GotFocus(int Index);
    void txtTestNum_KeyDown(int Index, int& KeyCode, int Shift);
    void txtTestNum_LostFocus(int Index);
    void txtTestNum_Change(int Index);
    using SampleTabsForm::fpSpread_Click;  // the one grid's click of the other laboratory pages
    void fpSpread_Click(int Index, long Col, long Row);
    void cmInsert_Click(int Index);
    void cmDelete_Click(int Index);
    void cmdPicture_Click(int Index) override;
    void cmbPic_Delete_Click(int Index);
    void fpSpread_Change(int Index, long Col, long Row);
    void fpSpread_KeyDown(int Index, int& KeyCode, int Shift);
    void cmdNext_Click() override;

    // The labels of grid Index and, on the specimen grids, the generated codes of every column.
    void WriteLabels(int Index);
    // The pair arrays of specimen grid Index (1 CU, 2 UU): the names and the paths beside them.
    QStringList GraphImages(int Index) const;
    QStringList GraphLocals(int Index) const;
    // Graph Index of specimen `line` of grid `grid` picked as `name`: the file is one for every specimen of
    // the test type, so every specimen naming it in that slot (shown or cut off by a count) takes the same
    // pick, and shows and stores the path picked beside it.
    void SharedPicturePicked(int grid, int Index, long line, const QString& name);
    // Shows the two pictures of specimen column `column` of grid Index.
    void ShowSpecimenPictures(int Index, long column);
    // After a load no specimen is picked: the picture area shows the first specimen of the specimen tab
    // shown, as a click on the tab does, or none.
    void ShowPicturesOnShow();
    // The specimen values of column c of grid Index as stored: the number rows.
    std::vector<ColumnValue> SpecimenValues(int Index, long c);
    // Grid Index (1, 2) given n specimen columns: the columns cut off are kept with their cells (and their
    // lines with their pictures), and come back as they were when a count raises them again.
    void ResizeSpecimens(int Index, long n);
    // The specimen columns of grid Index (1, 2) in the page's edit state: the stored specimen each column
    // shows, the columns cut off by a count, the specimens deleted with 삭제, and the two graphs of each
    // (slots 1 and 2) as the load read them or the user picked or deleted them.
    PageEdits::Lines& SpecimenLines(int Index);
    // The stored rows the save would delete that the page no longer shows because of a count or an
    // unticked type, by their codes without the project code; asked about before the save writes.
    QStringList SpecimensLeaving(const std::array<bool, 3>& shown);
    // The save in parts, in the order it runs them: what the page shows is read and checked (SummaryTypes,
    // ReadSpecimens) before the question about the rows leaving (SpecimensLeaving) and anything written;
    // then one transaction (WriteSummary, WriteSpecimens); after its commit the edit state (SpecimensSaved)
    // and the picture files (PageEdits::StoreFiles).
    struct SummaryType {
        QString key;  // TRI_CODE
        std::vector<ColumnValue> values;
    };
    struct SavedSpecimen {
        QString stored;    // the stored specimen the column shows; "" for one the page made
        QString testCode;  // the code it is written under, by its place
        long order;
        std::vector<ColumnValue> values;
        std::vector<ColumnValue> pictures;
    };
    struct SaveWork {
        QString sample;
        std::vector<SummaryType> types;
        // Per grid (1 CU, 2 UU): whether the summary shows its type, the specimens written.
        std::array<bool, 3> shown{};
        std::vector<SavedSpecimen> specimens[3];
    };
    // The summary columns as they are written, one per type.
    std::vector<SummaryType> SummaryTypes(const QString& sample);
    // The specimens of grid Index, one per column, numbered by their places.
    void ReadSpecimens(SaveWork& work, int Index);
    // The sample's summary rows written anew.
    void WriteSummary(db::Connection& conn, const SaveWork& work);
    // Grid Index's rows: a type not shown goes with its specimens; else the specimens deleted or cut off
    // go, the stored ones move to their places, and every specimen is updated or inserted.
    void WriteSpecimens(db::Connection& conn, SaveWork& work, int Index);
    // Deletes the specimen rows of grid Index's table matching `where`.
    void DeleteSpecimens(db::Connection& conn, int Index, const QString& where, const db::Value& key);
    // The edit state and the grids after the commit: each grid shows what is stored, each specimen with
    // its pictures; the pictures of the specimens gone wait for StoreFiles, which removes their files
    // unless a specimen still shown names them.
    void SpecimensSaved(const SaveWork& work);
    // The picture columns of column c of grid Index: null for a slot without a picture.
    std::vector<ColumnValue> SpecimenPictures(int Index, long c);
    // A specimen column of the grid on show clicked: what the picture buttons act on.
    bool SpecimenColumnPicked();
    // Loads the specimens of one type for `sample` into grid Index.
    void LoadSpecimens(int Index, const QString& sample);
    // Empties the list, the grids, the count boxes, the key and the edit state.
    void ShowNoSample() override;

    // The summary columns of the types unticked since the load, by type ("CU", "UU"), each one line of
    // its texts (rows 0 to 6), in the page's edit state: a tick again brings the column back as it was.
    static constexpr int kUntickedTypes = 2;

    // The count last given to grid i since the load (every load starts from the stored counts).
    std::array<int, 4> mTestNum{};
    bool mTestNumClicked = false;
    long mSelIndex = 0;
    int mPicIndex = 0;
    // While the check shows a failing cell: a specimen tab opens whatever the check boxes say.
    bool showingCell_ = false;
    // What FitToRoom changed, to be put back (twips).
    struct RoomFit {
        int width;
        int height;
        int buttonsTop;
        int tabHeight;
        int gridHeight;   // pixels
        bool beside;
    };
    std::optional<RoomFit> roomFit_;
};
