// The frame both the soil and the rock test pages are built on.
#pragma once

#include "app/foundation/DataPages.h"
#include "app/foundation/PictureFiles.h"
#include "app/foundation/TestPictures.h"
#include "app/labtests/LabPageSteps.h"
#include "platform/db/Value.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Forms.h"
#include "platform/grid/SpreadGrid.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace db { class Connection; class Recordset; }

// What the frame needs to know of one laboratory page.
struct LabPageFrame {
    const char* name;             // form name, "frmCBR"
    const char* caption;          // "다짐시험"
    const char* logTag;           // object of the log lines, "CBR"
    int pageNumber;               // its place in the page order (the form's Tag)
    int previousNumber;           // what Previous hands to GoPrevTestForm
    int pictures;                 // picture boxes in the graph frame
    long firstRow;                // the value row made active when the page is arrived at
    int headerExtra;              // twips the header frame holds below the name boxes (the rock count row)
    bool trimsStoredText;         // stored texts are shown trimmed
    NameBoxEmptying pictureNameEmptying;  // the outcomes of showing a picture that empty its name box too
    bool numberedColumns;         // the column headers are numbers (test numbers), checked as values are
};

// A list read anew from what it views at every use, never kept: the picture names of a page's lines,
// say. It reads as the QStringList it gives.
class ListView {
public:
    explicit ListView(std::function<QStringList()> list) : list_(std::move(list)) {}
    QStringList operator()() const { return list_(); }
    operator QStringList() const { return list_(); }
    qsizetype size() const { return list_().size(); }
    QString value(qsizetype i) const { return list_().value(i); }
    QString operator[](qsizetype i) const { return list_().value(i); }
    QStringList mid(qsizetype from, qsizetype n = -1) const { return list_().mid(from, n); }
    bool operator==(const QStringList& other) const { return list_() == other; }

private:
    std::function<QStringList()> list_;
};

// The frame of a laboratory test page: the header with the project and borehole names, the grid with
// one column per sample or test and its row labels, the graph frame with its picture boxes (name box,
// pick and delete buttons, image and prompt), the file dialog, and Next and Previous along the page
// order with the focus hand-over. The pages name some controls differently (the header labels, the
// picture-name labels and the picture delete buttons); they keep those and hand them to LoadPictureBoxes.
class LabTestForm : public forms::Form, public DataPage, public ArrivalFocusPage {
public:
    explicit LabTestForm(const LabPageFrame& frame);

    forms::Frame Frame1{*this, QStringLiteral("Frame1")};
    forms::MultiLineTextBox txtPName{*this, QStringLiteral("txtPName")};
    forms::TextBox txtHoleNum{*this, QStringLiteral("txtHoleNum")};
    grid::SpreadGrid fpSpread;
    forms::Frame Frame2{*this, QStringLiteral("Frame2")};
    forms::ControlArray<forms::Image> Image1{QStringLiteral("Image1")};
    forms::ControlArray<forms::Label> Label_Img{QStringLiteral("Label_Img")};
    forms::ControlArray<forms::TextBox> txtImageName{QStringLiteral("txtImageName")};
    forms::ControlArray<forms::CommandButton> cmdPicture{QStringLiteral("cmdPicture")};
    forms::CommonDialog CommonDialog;
    forms::CommandButton cmdPrev{*this, QStringLiteral("cmdPrev")};
    forms::CommandButton cmdNext{*this, QStringLiteral("cmdNext")};

    QString Tag() const { return QString::number(frame_.pageNumber); }

    // ArrivalFocusPage: the grid takes the focus with the first value cell of column 1 active.
    void FocusFirstCell() override;

    // The picture sub-folder of the page ("/SOIL_CBR", set by Setting), its folder in the project as it is
    // now (ProjectPictureFolder), and the grid cell last clicked (0 at start).
    QString PictureSubFolder;
    QString PictureFolder() const { return ProjectPictureFolder(PictureSubFolder); }
    long SelectedCol = 0;
    long SelectedRow = 0;

    // The event handlers, public so that tests and the page order can drive them as a user would.
    virtual void fpSpread_Click(long Col, long Row) = 0;
    // The Delete key clears the active cell.
    void fpSpread_KeyDown(int& KeyCode, int Shift);
    virtual void cmdPicture_Click(int Index) = 0;
    virtual void cmdNext_Click();
    void cmdPrev_Click();

protected:
    // The project's name, often a long one, has the header's first row across the frame and wraps on
    // two lines; the hole name has the row below (its box at kHoleRowTop). What lies below the header
    // moves down by kNameRoom (twips).
    static constexpr int kNameRoom = 720;
    static constexpr int kHoleRowTop = 1020;

    // A value row of the grid and the table column it is kept in.
    struct RowField {
        long row;
        const char* column;
    };
    // A row label: group label over `span` rows (none when null) and the row's own label.
    struct RowLabel {
        long row;
        const char* group;
        long span;
        const char* label;
    };
    // A column name and the value a statement gives it.
    using ColumnValue = std::pair<QString, db::Value>;
    using Values = std::vector<ColumnValue>;

    // The value rows and their table columns, in statement order.
    virtual const std::vector<RowField>& Fields() const = 0;
    // The row labels the page writes into the label columns.
    virtual const std::vector<RowLabel>& Labels() const = 0;
    // The columns and values that the statements of grid column c write, read before anything is
    // written: every value row of Fields() as a number, an empty or blank-only cell as null (no value);
    // a text that is no number throws.
    virtual Values ColumnValues(long c);
    // Fills grid column c from the stored row: each field of Fields() as its text, null as empty.
    virtual void LoadColumn(long c, const db::Recordset& rs);
    // Rows that hold text rather than numbers.
    virtual bool FreeTextRow(long) const { return false; }
    // Checks every value cell of the columns other than `skip` (the rows of FreeTextRow aside), and the
    // column headers too on pages with numbered columns: an empty or blank-only value cell passes; at
    // the first cell that is no number, that cell becomes active, "숫자를 입력하세요" is shown and the
    // answer is false.
    bool CheckNumbers(long skip = 0);

    // Loads the controls of the picture boxes 0 to pictures - 1 into the graph frame: the page's
    // name labels ("그래프 명 :"), name box, pick button (with the open-picture icon when
    // `pickIcon`, else "..."), the page's delete buttons ("삭제"), image and prompt.
    void LoadPictureBoxes(forms::ControlArray<forms::Label>& nameLabels,
                      forms::ControlArray<forms::CommandButton>& deleteButtons, bool pickIcon);
    // Lays out the grid for n columns of `rows` value rows: Arial, three row-header columns (the
    // hidden one, the group labels 10 wide, the row labels labelWidth wide), n columns columnWidth wide,
    // their cells centred from the header row to the last row.
    void LayOutGrid(long n, long rows, double labelWidth, double columnWidth);
    // Writes the labels of Labels() into the label columns, each group label joined over its rows.
    void WriteRowLabels();
    // The label columns.
    static constexpr long kGroupLabelColumn = grid::SpreadHeader + 1;
    static constexpr long kRowLabelColumn = grid::SpreadHeader + 2;

    // The text of a stored field as the page shows it: TextOf, trimmed on the pages that show it so.
    QString StoredText(const db::Recordset& rs, const QString& column) const;
    QString StoredText(const db::Recordset& rs, const char* column) const
    {
        return StoredText(rs, QString::fromLatin1(column));
    }
    // " [Err]<tag>-> <procedure> "
    QString LogTag(const QString& procedure) const;
    // The number a value cell is stored as: an empty or blank-only cell is null (a blank stays blank;
    // only a zero typed is a zero); a text that is no number throws, naming `where`, the cell and the
    // text.
    static db::Value StoredNumber(grid::SpreadGrid& grid, long c, long r, const QString& where);
    // Whether a column gives nothing to store: every value null or a blank text. Such a sample or test
    // has no row written for it.
    static bool NothingGiven(const Values& values);
    // A stored row that the user emptied: removed, so that the borehole's tests count only rows with
    // something in them, unless one of `imageColumns` still names a picture (a row kept for its picture
    // has its values written as null). True when no row of `where` remains.
    static bool RemoveRowWithoutPicture(db::Connection& conn, const QString& table, const QString& where,
                                        const std::vector<db::Value>& keys, const QStringList& imageColumns);
    // "insert into <table>(names) values(?, ...)" and "update <table> set name = ?, ... where <where>"
    // (the `keys` bound after the values).
    static void InsertRow(db::Connection& conn, const QString& table, const Values& values);
    static void UpdateRows(db::Connection& conn, const QString& table, const Values& values, const QString& where,
                           const std::vector<db::Value>& keys);
    // The Delete key (KeyCode 46) clears the active cell of `grid`; other keys do nothing.
    static void ClearActiveCell(grid::SpreadGrid& grid, int& KeyCode);

    // Box `Index` shows the picture of a line of the edit state (its pick, its stored file or none), the
    // path beside it in its name box; none (nullptr, deleted, no name) empties the name box.
    void ShowLinePictureIn(int Index, const PageEdits::Picture* picture);
    // The same, the name box left as it is (but emptied where the page says so).
    void ShowLinePictureOnly(int Index, const PageEdits::Picture* picture);
    void txtImageName_Change(int Index);
    void txtImageName_GotFocus(int Index);
    void Form_Load() override;

private:
    const LabPageFrame frame_;
};
