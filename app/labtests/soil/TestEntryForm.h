#pragma once

#include "app/foundation/DataPages.h"
#include "platform/db/Value.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Forms.h"
#include "platform/grid/SpreadGrid.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace db { class Connection; class Recordset; }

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
};

// The soil test page template: one grid column per sample of the current borehole selected for the
// test, a store of picture names with P slots per column, the picture pick/show/delete controls, the
// save pattern (one transaction per save; count, then update or insert per sample), Next and Previous
// along the page order with the focus hand-over, and the log line " [Err]<tag>-> <procedure> ".
//
// Sample key of column c: the project code followed by the column header. Picture k (1 to P) of
// column c lives in slot (c - 1) * P + k of mGraphImage (stored name) and mGraphLocal (the path it was
// copied from); "0" means no picture, an empty text a slot that was never filled.
class TestEntryForm : public forms::Form, public DataPage, public ArrivalFocusPage {
public:
    explicit TestEntryForm(const SoilPageParameters& page);

    forms::Frame Frame1{*this, QStringLiteral("Frame1")};
    forms::Label Label1{*this, QStringLiteral("Label1")};
    forms::TextBox txtPName{*this, QStringLiteral("txtPName")};
    forms::Label Label9{*this, QStringLiteral("Label9")};
    forms::TextBox txtHoleNum{*this, QStringLiteral("txtHoleNum")};
    grid::SpreadGrid fpSpread;
    forms::Frame Frame2{*this, QStringLiteral("Frame2")};
    forms::ControlArray<forms::Image> Image1{QStringLiteral("Image1")};
    forms::ControlArray<forms::Label> Label_Img{QStringLiteral("Label_Img")};
    forms::ControlArray<forms::Label> Label2{QStringLiteral("Label2")};
    forms::ControlArray<forms::TextBox> txtImageName{QStringLiteral("txtImageName")};
    forms::ControlArray<forms::CommandButton> cmdPicture{QStringLiteral("cmdPicture")};
    forms::ControlArray<forms::CommandButton> cmdPic_Delete{QStringLiteral("cmdPic_Delete")};
    forms::CommonDialog CommonDialog;
    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev")};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext")};

    const SoilPageParameters& Parameters() const { return page_; }
    QString Tag() const { return QString::number(page_.pageNumber); }

    // DataPage: the contract of the test pages.
    // Empties the picture store: both arrays one element (index 0).
    void InitArray() override;
    // Loads the page for the current hole (gHoleCode), which becomes the page's (PageHole): the picture
    // store, the last click and the picture area are emptied first, so nothing of an earlier load or
    // borehole is used.
    void Setting() override;
    // Every cell of every sample column (header row aside): an empty or blank-only cell passes; the
    // first cell that is no number becomes the active cell, with "숫자를 입력하세요". Free-text rows
    // (FreeTextRow) are not tested.
    bool Check() override;
    // Writes every sample column in one transaction; false (told and logged) with nothing written
    // when a value is not a number or a statement fails.
    bool Save() override;

    // ArrivalFocusPage: the grid gets the focus and the first value cell becomes the active cell.
    void FocusFirstCell() override;

    const QStringList& GraphImages() const { return mGraphImage; }
    const QStringList& GraphLocals() const { return mGraphLocal; }
    long SelCol() const { return mSelCol; }
    long SelRow() const { return mSelRow; }

protected:
    // A value row of the grid and the table column it is kept in.
    struct RowField {
        long row;
        const char* column;
    };
    // A row label of the grid: group label over `span` rows (none when null) and quantity label.
    struct RowLabel {
        long row;
        const char* group;
        long span;
        const char* quantity;
    };

    // The value rows and their table columns, in statement order.
    virtual const std::vector<RowField>& Fields() const = 0;
    // The row labels below the column header (the header row itself reads "시료번호" twice).
    virtual const std::vector<RowLabel>& Labels() const = 0;
    // The columns and values that the statements of sample column c write (SAMPLE_CODE and the
    // pictures aside), read before anything is written; by default every value row of Fields() as a
    // number, an empty cell as 0.
    virtual std::vector<std::pair<QString, db::Value>> ColumnValues(long c);
    // The extra columns that only the INSERT gives (none by default).
    virtual std::vector<std::pair<QString, db::Value>> InsertOnlyValues(long c);
    // Shows the stored row of sample column c; by default each field of Fields() by itself, trimmed,
    // null as empty.
    virtual void LoadColumn(long c, const db::Recordset& rs);
    // The last touches of the layout, after the sample columns are filled (by default the rows fit
    // their texts).
    virtual void FinishLayout();
    // Rows that hold text rather than numbers.
    virtual bool FreeTextRow(long) const { return false; }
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
    // " [Err]<tag>-> <procedure> "
    QString LogTag(const QString& procedure) const;
    // A column name and the value a statement gives it.
    using ColumnValue = std::pair<QString, db::Value>;
    // The number a value cell is stored as: an empty or blank-only cell is 0; a text that is no number
    // throws, naming `where`, the cell and the text.
    static db::Value StoredNumber(grid::SpreadGrid& grid, long c, long r, const QString& where);
    // "insert into <table>(names) values(?, ...)" and "update <table> set name = ?, ... where <where>"
    // (the `keys` bound after the values).
    static void InsertRow(db::Connection& conn, const QString& table, const std::vector<ColumnValue>& values);
    static void UpdateRows(db::Connection& conn, const QString& table, const std::vector<ColumnValue>& values,
                           const QString& where, const std::vector<db::Value>& keys);
    // The Delete key (KeyCode 46) clears the active cell of `grid`; other keys do nothing.
    static void ClearActiveCell(grid::SpreadGrid& grid, int& KeyCode);

    // The file dialog of a picture pick ("File Open", "*.jpg|*.jpg"): the chosen file's full path, or
    // empty when cancelled.
    QString AskPictureFile();
    // Copies the picked file into the picture folder (created when missing) under `name`, replacing an
    // earlier copy in one step; false when the picked file is that stored copy itself (nothing to do).
    // Throws on a name that is not a plain file name or a failed copy.
    bool StorePictureCopy(const QString& picked, const QString& name);

    // The stored picture `name` in the image box `Index`.
    void Picture_Load(int Index, const QString& name);

    void Form_Load() override;
    void SetGrid();
    void fpSpread_Click(long Col, long Row);
    void fpSpread_KeyDown(int& KeyCode, int Shift);
    void cmdPicture_Click(int Index);
    void cmdPic_Delete_Click(int Index);
    void txtImageName_Change(int Index);
    void txtImageName_GotFocus(int Index);
    void cmdNext_Click();
    void cmdPrev_Click();

    QStringList mGraphImage;
    QStringList mGraphLocal;
    QString mImageFolder;
    long mSelCol = 0;
    long mSelRow = 0;

private:
    void ShowFirstColumnPictures();
    void ShowSlot(int Index, long slot);
    int Slot(long column, int Index) const { return static_cast<int>((column - 1) * page_.pictures + Index + 1); }

    const SoilPageParameters& page_;
};
