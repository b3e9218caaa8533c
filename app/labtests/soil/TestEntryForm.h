#pragma once

#include "app/foundation/PageEdits.h"
#include "app/labtests/LabTestForm.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

// What sets one soil test page apart from the others.
struct SoilPageParameters {
    const char* name;          // form name, "frmCBR"
    const char* caption;       // "다짐시험"
    const char* logTag;        // object tag of the log lines, "CBR"
    const char* suffix;        // of the procedure names, "CBR" (SettingCBR, CheckCBR, SaveCBR)
    const char* flag;          // selection flag, "SAND_CBR"
    const char* table;         // "GEO_CBR_COMPAC"
    const char* folder;        // picture sub-folder, "/SOIL_CBR"
    int pictures;              // pictures per sample column
    short imageKind;           // MakeImageName kind of the picture names
    int pageNumber;            // its place in the page order (the form's Tag)
    int previousNumber;        // what Previous hands to GoPrevTestForm
    long rows;                 // value rows below the column header
    long depthRow;             // the display-only depth row; 0 for none
    long firstRow;             // the first value row: the active cell on arrival
    const char* holeLabel;     // caption of the borehole name label
    // The outcomes of showing a picture that empty its name box too (a missing file, on most pages).
    NameBoxEmptying pictureNameEmptying = kEmptiedWhenMissing;
};

// The soil test page template: one grid column per sample of the current borehole selected for the
// test, P pictures per column, the picture pick/show/delete controls, the save pattern (one transaction
// per save; count, then update or insert per sample), Next and Previous along the page order with the
// focus hand-over, and the log line " [Err]<tag>-> <procedure> ".
//
// Sample key of column c: the project code followed by the column header. The pictures are the page's
// edit state: sample column c is line c of PictureLines (its stored row the sample's key), picture k
// (1 to P) its slot k.
class TestEntryForm : public LabTestForm {
public:
    explicit TestEntryForm(const SoilPageParameters& page);

    forms::Label Label1{*this, QStringLiteral("Label1")};
    forms::Label Label9{*this, QStringLiteral("Label9")};
    forms::ControlArray<forms::Label> Label2{QStringLiteral("Label2")};
    forms::ControlArray<forms::CommandButton> cmdPic_Delete{QStringLiteral("cmdPic_Delete")};

    const SoilPageParameters& Parameters() const { return page_; }

    // DataPage: the contract of the test pages.
    // Drops the pictures of the sample columns.
    void InitArray() override;
    // Loads the page for the current hole (gHoleCode), which becomes the page's (PageHole): the edit
    // state, the last click and the picture area are emptied first, so nothing of an earlier load or
    // borehole is used; each sample column gets its stored pictures, and column 1's are shown.
    void Setting() override;
    // Every cell of every sample column (header row aside): an empty or blank-only cell passes; the
    // first cell that is no number becomes the active cell, with "숫자를 입력하세요". Free-text rows
    // (FreeTextRow) are not tested.
    bool Check() override;
    // Writes every sample column in one transaction, a blank cell as null; a sample column given
    // nothing (no value, no picture) has no row (see NothingGiven). False (told and logged) with nothing
    // written when a value is not a number or a statement fails.
    bool Save() override;

    // The pictures of the sample columns as lists, read from the lines: picture k of column c in element
    // (c - 1) * P + k (element 0 unused) of PictureNames (its name) and PictureSources (the path shown
    // beside it); "0" for none where the sample has a stored row or the picture was deleted, "" for none
    // on a sample without one.
    const ListView PictureNames{[this] { return PictureList(true); }};
    const ListView PictureSources{[this] { return PictureList(false); }};

    void fpSpread_Click(long Col, long Row) override;
    void cmdPicture_Click(int Index) override;
    void cmdPic_Delete_Click(int Index);

protected:
    // The extra columns that only the INSERT gives (none by default).
    virtual Values InsertOnlyValues(long c);
    // The last touches of the layout, after the sample columns are filled (by default the rows fit
    // their texts).
    virtual void FinishLayout();
    // The width of the quantity label column.
    virtual double LabelColumnWidth() const { return 10; }
    // Whether a picture delete nulls the stored columns only when they hold the deleted name.
    virtual bool DeleteComparesName() const { return true; }
    // Whether the UPDATE of a stored sample whose picture slot holds "0" empties its GRAPH_IMAGE
    // (leaving GRAPH_LOCAL); by default such a slot leaves both picture columns as they are.
    virtual bool UpdateBlanksDeletedPicture() const { return false; }
    // The message of a picture delete without a chosen sample column.
    virtual void NoColumnForDelete();

    // The column names of picture k: GRAPH_IMAGE / GRAPH_LOCAL with the picture number on pages with
    // two pictures.
    QString ImageColumn(int k) const;
    QString LocalColumn(int k) const;
    // The sample key of column c: "P0142" & its header.
    QString SampleKey(long c);

    void SetGrid();

    // The lines of the page's pictures (the grid number of its edit state is its own, so that a page built
    // on the template keeps its other grids' numbers).
    static constexpr int kPictureLines = 100;
    PageEdits::Lines& PictureLines() { return Edits().GridLines(kPictureLines, CutGridLines::Axis::Columns); }

private:
    // What the save writes of picture k of a sample column, read before anything is written.
    struct ColumnPicture {
        QString name;    // "" none
        QString local;   // as stored: "0" null
        QString stored;  // the name the load read
        bool removed = false;
    };
    // The stored columns of the pictures deleted on the page go null first (where they still hold the name
    // the load read, on pages that compare it).
    void NullDeletedPictures(db::Connection& conn, const QString& key, const std::vector<ColumnPicture>& pictures);

    QStringList PictureList(bool names) const;
    // Box `Index` shows picture Index + 1 of sample column `column` (none for no column).
    void ShowColumnPicture(int Index, long column);

    const SoilPageParameters& page_;
};
