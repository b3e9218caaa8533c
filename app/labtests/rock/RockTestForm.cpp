// The frame of the rock test pages.
#include "app/labtests/rock/RockTestForm.h"

#include "app/foundation/ButtonPictures.h"
#include "app/foundation/CountBoxes.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/TextInputChecks.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageOrder.h"
#include "platform/forms/TypedInput.h"
#include "platform/vb/VbRuntime.h"

#include <QScopedValueRollback>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QString kNone = QStringLiteral("0");

LabPageFrame FrameOf(const RockPageParameters& page)
{
    return {page.name, page.caption, page.logTag, page.pageNumber, page.pageNumber - 1, page.pictures,
            /*firstRow*/ 1, /*headerExtra: the count row*/ 480, /*trimsStoredText*/ false,
            /*pictureNameEmptying*/ kEmptiedWhenNotShown, /*numberedColumns*/ true};
}

// Counts the nesting of a procedure for as long as it runs.
class Nesting {
public:
    explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int& depth_;
};

}  // namespace

RockTestForm::RockTestForm(const RockPageParameters& page)
    : LabTestForm(FrameOf(page)), PicDelete(QString::fromLatin1(page.deleteButton)), page_(page)
{
    struct Caption {
        forms::Label& label;
        const char* text;
        double left, top;
    };
    // The count row comes below the hole name's row.
    constexpr double countTop = 780 + kNameRoom;
    for (const Caption& c : {Caption{lblPName, "프로젝트 명 :", 240, 345}, Caption{lblHoleNum, "시추공 명 :", 240, kHoleRowTop + 45},
                             Caption{lblSampleNum, "시료 갯수 :", 240, countTop + 45},
                             Caption{lblSampleCode, "시료번호 :", 3240, countTop + 45},
                             Caption{lblTestNum, "시험 갯수 :", 7320, countTop + 45}}) {
        c.label.SetCaption(QString::fromUtf8(c.text));
        c.label.Move(c.left, c.top, 1320, 255);
    }
    txtSampleNum.Move(1620, countTop, 1200, 315);
    cmbSampleNum.Move(4620, countTop, 2400, 315);
    cmbSampleNum.SetChoosesPage(true);
    txtTestNum.Move(8700, countTop, 1200, 315);
    cmInsert.Move(10200, countTop, 420, 315);
    SetButtonPicture(cmInsert, ButtonPicture::ColumnInsert, QStringLiteral("시험 삽입"));
    cmDelete.Move(10680, countTop, 420, 315);
    SetButtonPicture(cmDelete, ButtonPicture::ColumnDelete, QStringLiteral("시험 삭제"));
    // The count row comes between the name boxes and the grid in the tab order, as it stands.
    QWidget* previous = &txtHoleNum;
    for (forms::Control* c : std::initializer_list<forms::Control*>{&txtSampleNum, &cmbSampleNum, &txtTestNum, &cmInsert, &cmDelete}) {
        QWidget::setTabOrder(previous, &c->Widget());
        previous = &c->Widget();
    }
    LoadPictureBoxes(lblImageName, PicDelete, /*pickIcon*/ true);

    cmbSampleNum.Click = [this] { cmbSampleNum_Click(); };
    txtSampleNum.Change = [this] { txtSampleNum_Change(); };
    txtTestNum.Change = [this] { txtTestNum_Change(); };
    txtTestNum.Click = [this] { txtTestNum_Click(); };
    txtTestNum.KeyDown = [this](int& KeyCode, int Shift) { txtTestNum_KeyDown(KeyCode, Shift); };
    txtTestNum.LostFocus = [this] { txtTestNum_LostFocus(); };
    MarkCountBox(txtTestNum);
    for (forms::TextBox* box : {&txtSampleNum, &txtTestNum})
        box->GotFocus = [box] {
            box->SetSelStart(0);
            box->SetSelLength(static_cast<int>(box->Text().size()));
        };
    cmInsert.Click = [this] { cmInsert_Click(); };
    cmDelete.Click = [this] { cmDelete_Click(); };
    PicDelete.On(&forms::CommandButton::Click, [this](int Index) { PicDelete_Click(Index); });
    fpSpread.Change = [this](long Col, long Row) { fpSpread_Change(Col, Row); };
    // A press on a cell picks its column at once: a cell the page opened for typing closes under the
    // press, and the release that would make the click may then reach no cell.
    QObject::connect(&fpSpread, &QAbstractItemView::pressed, &fpSpread, [this](const QModelIndex& index) {
        HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("fpSpread_Click")),
                      [&] { PickCell(fpSpread.LogicalCol(index.column()), fpSpread.LogicalRow(index.row())); });
    });
    QObject::connect(&fpSpread, &QTableWidget::currentCellChanged, &fpSpread, [this](int row, int column) {
        HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("fpSpread_Click")), [&] { FollowActiveCell(row, column); });
    });
}

QString RockTestForm::ProcedureName(const char* verb) const
{
    return QString::fromLatin1(verb) + QString::fromLatin1(page_.suffix);
}

QString RockTestForm::ComboCode() const { return kProjectCode + cmbSampleNum.Text(); }

long RockTestForm::BoxNumber(const forms::TextBox& box)
{
    const std::optional<double> n = CellNumber(box.Text());
    return n ? static_cast<long>(std::lround(*n)) : 0;
}

// --- page load --------------------------------------------------------------------------------------

void RockTestForm::Form_Load()
{
    LabTestForm::Form_Load();
    ResetTestBoxes();
    if (page_.loadsItself) {
        SetGrid(0);
        Setting();
    }
}

void RockTestForm::ResetTestBoxes()
{
    // The combo is emptied: no code is shown, so nothing may be saved under the one shown before.
    CurrentCode.clear();
    txtSampleNum.SetText(kNone);
    txtTestNum.SetText(kNone);
    SetGrid(0);
}

void RockTestForm::InitArray()
{
    Edits().GridLines(kPictureLine).Load({QString()});  // no picture
}

PageEdits::Lines& RockTestForm::PictureLine()
{
    PageEdits::Lines& lines = Edits().GridLines(kPictureLine);
    if (lines.Shown() < 1)
        lines.Load({QString()});
    return lines;
}

RockTestForm::PictureView::operator QString() const
{
    const PageEdits::Lines* lines = page_.Edits().FindLines(kPictureLine);
    const PageEdits::Picture* picture = lines ? lines->PictureOf(1, 1) : nullptr;
    if (!picture || picture->name.isEmpty())
        return kNone;
    return local_ ? picture->local : picture->name;
}

void RockTestForm::ShowCodePicture() { ShowLinePictureIn(0, PictureLine().PictureOf(1, 1)); }

void RockTestForm::ClearPictures() { InitArray(); }

void RockTestForm::Setting() { Load(true); }

void RockTestForm::Load(bool anew)
{
    HandledErrLog(ErrLog::Form, LogTag(ProcedureName("Setting")), [this, anew] {
        const Nesting loading(loading_);
        const QScopedValueRollback moving(movingCell_, true);
        // The edit state (test columns cut off or deleted, pictures picked) and the column picked belong to
        // what was shown before: the load shows what is stored, nothing picked.
        EnableHole(LoadPageHole());
        SelectedCol = 0;
        SelectedRow = 0;
        PictureSubFolder = QLatin1Char('/') + QString::fromLatin1(page_.folder);
        txtPName.SetText(gProjectName);
        txtHoleNum.SetText(gHoleName);
        ClearSpreadText(fpSpread);
        SetGrid(fpSpread.MaxCols());  // the labels and column headers come back
        // The pictures are those of the rows read below, the tree's load (no InitArray) and a code without
        // rows included: nothing of what the page held before stays shown or saved.
        ShowNoPictures();
        if (anew || cmbSampleNum.Text().isEmpty() || vb::Left(ComboCode(), 10) != PageHole())
            ListStoredCodes();

        db::Recordset rs = ProjectConnection().Execute(QStringLiteral("select * from ") + QString::fromLatin1(page_.table) +
                                                           QStringLiteral(" where ") + QString::fromLatin1(page_.codeColumn) +
                                                           QStringLiteral(" = ? order by TEST_ORDER"),
                                                       CurrentCode);
        const long rows = rs.RecordCount();
        txtTestNum.SetText(QString::number(rows));
        if (rows < 1) {
            if (fpSpread.MaxCols() != 0)
                SetGrid(0);
            TestLines().Load({});
            return;
        }
        SetSpreadSize(fpSpread, rows, page_.rows);
        // The test columns first: the pictures read with the rows are theirs.
        QStringList stored;
        for (; !rs.EOF_(); rs.MoveNext())
            stored << QString::number(static_cast<long>(rs.Fields(QStringLiteral("TEST_ORDER")).ToDouble()));
        TestLines().Load(stored);
        rs.MoveFirst();
        for (long k = 1; !rs.EOF_(); rs.MoveNext(), ++k) {
            LoadColumn(k, rs);
            LoadPictures(k, rs);
        }
        ShowLoadedPictures();
    });
    // Headers and values come with the data (sample numbers, test names, codes): widths fitted once it is shown.
    FitTextWidths(*this);
}

QStringList RockTestForm::StoredCodes() const
{
    const QString codeColumn = QString::fromLatin1(page_.codeColumn);
    db::Recordset rs = ProjectConnection().Execute(QStringLiteral("select distinct ") + codeColumn + QStringLiteral(" as code from ") +
                                                       QString::fromLatin1(page_.table) + QStringLiteral(" where HOLE_CODE = ? order by ") +
                                                       codeColumn,
                                                   PageHole());
    // Only a code of the borehole can be listed: the list shows a code without "P0142", and the page
    // keeps to the borehole of its code.
    QStringList codes;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString code = TextOf(rs, QStringLiteral("code"));
        if (code.size() > PageHole().size() && code.startsWith(PageHole(), Qt::CaseInsensitive))
            codes << code.mid(kProjectCode.size());
    }
    return codes;
}

QStringList RockTestForm::OfferedCodes(long count) const
{
    if (count <= 0)
        return {};
    const QStringList stored = StoredCodes();
    QStringList codes = stored.mid(0, static_cast<int>(count));
    const QString prefix = vb::Mid(PageHole(), 6) + QString::fromLatin1(page_.letter);
    for (int i = 1; codes.size() < count && i <= 99; ++i) {
        const QString code = prefix + vb::Format(static_cast<double>(i), QStringLiteral("00"));
        if (!stored.contains(code, Qt::CaseInsensitive))
            codes << code;
    }
    codes.sort(Qt::CaseInsensitive);
    return codes;
}

void RockTestForm::ListStoredCodes()
{
    const QStringList codes = StoredCodes();
    int shown = -1;
    for (int i = 0; i < codes.size() && shown < 0; ++i)
        if (codes[i].compare(cmbSampleNum.Text(), Qt::CaseInsensitive) == 0)
            shown = i;
    if (shown < 0 && !codes.isEmpty())
        shown = 0;
    SampleCount = static_cast<std::int16_t>(codes.size());
    TestCount = 0;
    TestBoxClicked = false;
    {
        const QScopedValueRollback quiet(reverting_, true);
        txtSampleNum.SetText(QString::number(SampleCount));
        cmbSampleNum.Clear();
        for (const QString& code : codes)
            cmbSampleNum.AddItem(code);
        cmbSampleNum.SetListIndex(shown);
    }
    const QString code = shown < 0 ? QString() : kProjectCode + codes[shown];
    if (code != CurrentCode)
        TakeCode(code);
}

void RockTestForm::TakeCode(const QString& code)
{
    if (!code.isEmpty())
        gSampleCode = code;
    CurrentCode = code;
    ShowNoPictures();
}

void RockTestForm::ShowNoPictures()
{
    for (int i = 0; i < page_.pictures; ++i)
        ShowLinePictureIn(i, nullptr);
    ClearPictures();
}

void RockTestForm::LoadColumn(long c, const db::Recordset& rs)
{
    SetCellText(fpSpread, c, 0, TextOf(rs, QStringLiteral("TEST_ORDER")));
    LabTestForm::LoadColumn(c, rs);
}

void RockTestForm::LoadPictures(long, const db::Recordset& rs)
{
    // Every row of the code carries the same picture; the last row read decides.
    const db::Value& image = rs.Fields(QStringLiteral("GRAPH_IMAGE"));
    const db::Value& local = rs.Fields(QStringLiteral("GRAPH_LOCAL"));
    PictureLine().LoadPicture(1, 1, PictureFolder(), image.IsNull() ? QString() : image.ToString(),
                              local.IsNull() ? kNone : local.ToString());
}

void RockTestForm::ShowLoadedPictures() { ShowCodePicture(); }

// --- grid layout ------------------------------------------------------------------------------------

void RockTestForm::SetGrid(long count)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SetGrid")), [this, count] {
        const QScopedValueRollback moving(movingCell_, true);
        const long n = std::max(count, 0L);
        // The test columns a lower count cuts off are kept, with the stored tests they show, and come
        // back with a higher count; columns a count adds show no stored test.
        CutTests().Resize(fpSpread, page_.rows, n);
        TestLines().Resize(n);
        LayOutGrid(n, page_.rows, page_.labelWidth, 10);
        WriteRowLabels();
        NumberTestColumns();
        if (SelectedCol > n)
            SelectedCol = 0;  // the column picked is cut off: nothing is picked
        if (page_.editAlways || BoxNumber(txtTestNum) >= 1) {
            SetActiveCell(fpSpread, 1, 1);
            // The cell opens for editing without taking the focus from another control of the page
            // (the count box keeps it until the page's focus rule hands it to the grid).
            const QWidget* focus = focusWidget();
            if (!focus || focus == &fpSpread || fpSpread.isAncestorOf(focus))
                fpSpread.SetEditMode(true);
        }
        if (page_.fitRows)
            AutoFitRowHeights(fpSpread, 1.0);
        MarkPickedColumn();
        FitTextWidths(fpSpread);
    });
}

// Row 0 numbers the tests 1 to n by their place, as the grid's layout does. An insert or a delete numbers
// them itself: while the count box is being typed in the layout does not run, and the save, which writes
// each test under its number, then wrote the tests behind the change under their old numbers (a deleted
// test came back, another stood twice; an inserted one had no number and the save failed).
void RockTestForm::NumberTestColumns()
{
    for (long c = 1; c <= fpSpread.MaxCols(); ++c)
        SetCellText(fpSpread, c, 0, QString::number(c));
}

// --- sample codes and test counts -------------------------------------------------------------------

void RockTestForm::txtSampleNum_Change()
{
    if (reverting_)
        return;
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtSampleNum_Change")), [this] {
        if (!CheckTextNumeric(txtSampleNum, 2))
            return;
        const QString text = vb::Trim(txtSampleNum.Text());
        if (text.isEmpty() || !CellNumber(text)) {
            txtSampleNum.SetText(QString());
            return;
        }
        const long count = BoxNumber(txtSampleNum);
        if (count == 0 && !CurrentCode.isEmpty() && !LetShownSampleGo()) {
            // 취소 (or a save that failed): the sample stays, and so do the codes listed with it.
            const QScopedValueRollback quiet(reverting_, true);
            txtSampleNum.SetText(QString::number(cmbSampleNum.ListCount()));
            return;
        }
        const std::int16_t countBefore = SampleCount;
        QStringList listed;
        for (int i = 0; i < cmbSampleNum.ListCount(); ++i)
            listed << cmbSampleNum.List(i);
        SampleCount = static_cast<std::int16_t>(count);
        cmbSampleNum.Clear();
        for (const QString& code : OfferedCodes(SampleCount))
            cmbSampleNum.AddItem(code);
        if (cmbSampleNum.ListCount() != 0)
            cmbSampleNum.SetListIndex(0);
        if (!CurrentCode.isEmpty() && ComboCode() != CurrentCode) {
            // The switch the count makes did not happen (the save of the sample shown failed, and told
            // why), and the sample shown is not among the codes now listed: the count and the list go back
            // to what they were, so that the page still names the sample it shows.
            const QScopedValueRollback quiet(reverting_, true);
            SampleCount = countBefore;
            txtSampleNum.SetText(QString::number(countBefore));
            cmbSampleNum.Clear();
            for (const QString& code : listed)
                cmbSampleNum.AddItem(code);
            cmbSampleNum.SetListIndex(static_cast<int>(listed.indexOf(CurrentCode.mid(kProjectCode.size()))));
        }
    });
}

bool RockTestForm::LetShownSampleGo()
{
    // The page's input (its tests typed, inserted, deleted or cut off by a count) is asked about first:
    // 저장 writes it under the code shown, 저장 안 함 drops it; nothing of it is lost without a word.
    if (!SettleUnsavedInput({this}))
        return false;
    TakeCode(QString());
    SelectedCol = 0;
    SelectedRow = 0;
    TestCount = 0;
    TestBoxClicked = false;
    ClearSpreadText(fpSpread);
    txtTestNum.SetText(kNone);
    SetGrid(0);
    TestLines().Load({});  // nothing shown, cut off or deleted: the tests stored stay as they are
    return true;
}

void RockTestForm::cmbSampleNum_Click()
{
    if (reverting_)
        return;
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmbSampleNum_Click")), [this] {
        TestCount = 0;
        // While the page loads, the grid was emptied by the load itself: nothing of it is saved.
        if (loading_ == 0 && !Save()) {
            // The shown tests are not stored: the combo keeps the code they belong to.
            int kept = -1;
            for (int i = 0; i < cmbSampleNum.ListCount(); ++i)
                if (kProjectCode + cmbSampleNum.List(i) == CurrentCode)
                    kept = i;
            reverting_ = true;
            cmbSampleNum.SetListIndex(kept);
            reverting_ = false;
            return;
        }
        // The switch stays on the page's borehole, the one whose codes the list offers, also when the
        // tree made another borehole current since the page loaded.
        if (loading_ == 0 && !PageHole().isEmpty())
            MakeHoleCurrent(PageHole());
        TakeCode(ComboCode());
        Load(false);
    });
}

void RockTestForm::txtTestNum_Click() { TestBoxClicked = true; }

void RockTestForm::txtTestNum_Change()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_Change")), [this] {
        if (!CheckTextNumeric(txtTestNum, 2))
            return GiveBackRefusedCount(txtTestNum, fpSpread.MaxCols());
        if (vb::Trim(txtTestNum.Text()).isEmpty())
            return;  // applied as no columns on Enter or when the box is left
        const long n = BoxNumber(txtTestNum);
        if (!TestBoxClicked)
            SetGrid(n);
        // Not the count a load writes: a sample count typed switches the code and loads its tests, and the
        // key after its first digit belongs to the sample count, never to a cell. (Opening the page hands
        // the grid the focus by the page order.)
        if ((page_.focusOnlyAtOne ? n == 1 : n >= 1) && loading_ == 0)
            OpenCellAfterCount(txtTestNum, fpSpread, true);
    });
}

void RockTestForm::txtTestNum_KeyDown(int& KeyCode, int)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_KeyDown")), [this, KeyCode] {
        if (KeyCode != vb::keys::vbKeyReturn)
            return;
        ApplyTestCount();
        EndCountAtReturn(fpSpread);
    });
}

void RockTestForm::txtTestNum_LostFocus()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("txtTestNum_LostFocus")), [this] {
        if (TestBoxClicked)
            ApplyTestCount();
        TestBoxClicked = false;
    });
}

void RockTestForm::ApplyTestCount()
{

    // The column the user picked stays picked (a count is no pick of a column).
    TestCount = static_cast<std::int16_t>(BoxNumber(txtTestNum));
    SetGrid(TestCount);
    TestBoxClicked = false;
}

// --- insert and delete ------------------------------------------------------------------------------

void RockTestForm::cmInsert_Click()
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmInsert_Click")), [this] { InsertTestColumn(); });
}

void RockTestForm::InsertTestColumn()
{
    // Nothing is written: the stored tests keep their numbers until the save writes every column under
    // the number it shows, so a page let go leaves them as they were. The blank column is always a new
    // test; the columns a count cut off stay cut off behind it.
    const QScopedValueRollback moving(movingCell_, true);
    long after = std::clamp(SelectedCol, 0L, fpSpread.MaxCols());
    TestLines().Insert(after);
    CutTests().Insert(fpSpread, after, /*bringBack*/ false);
    Edits().NoteTyped();  // a test added by the user, not stored yet
    if (!TestBoxClicked) {
        TestCount = static_cast<std::int16_t>(BoxNumber(txtTestNum) + 1);
        txtTestNum.SetText(QString::number(TestCount));
    }
    NumberTestColumns();
    MarkPickedColumn();
}

void RockTestForm::cmDelete_Click()
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmDelete_Click")), [this] {
        // The column the user picked (a click on its header or a cell, marked in its header), never the
        // active cell, which a click on a header leaves where it was.
        if (BoxNumber(txtTestNum) < 1 || SelectedCol < 1 || SelectedCol > fpSpread.MaxCols())
            return;
        RemoveTestColumn(SelectedCol);
        txtImageName(0).SetText(QString());
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("시험을 삭제할 수 없습니다."), failure);
}

void RockTestForm::DeleteTestColumn(long col)
{
    // Nothing is written: the stored test of the column goes with the save, and the stored tests behind it
    // take their new numbers then; a page let go keeps them all.
    const QScopedValueRollback moving(movingCell_, true);
    TestLines().Delete(col);
    long gone = col;
    CutTests().Delete(fpSpread, gone);
    Edits().NoteTyped();
    TestCount = static_cast<std::int16_t>(std::max(BoxNumber(txtTestNum) - 1, 0L));
    txtTestNum.SetText(QString::number(TestCount));
    NumberTestColumns();
    SelectedCol = 0;  // the column picked is gone: the next delete needs another pick
    MarkPickedColumn();
}

void RockTestForm::DropBlankColumnsBetweenTests()
{
    bool testBehind = false;
    for (long c = fpSpread.MaxCols(); c >= 1; --c) {
        if (Given(c, PictureValues(c)))
            testBehind = true;
        else if (testBehind)
            RemoveTestColumn(c);
    }
}

QStringList RockTestForm::CutStoredTests() const
{
    const PageEdits::Lines* lines = Edits().FindLines(kTestColumns);
    return lines ? lines->Cut() : QStringList();
}

bool RockTestForm::AllowCutTestsGone(const QStringList& orders)
{
    return Confirm(QStringLiteral("%1 시료의 %2번 시험과 그 시험결과, 그림을 삭제하시겠습니까?")
                       .arg(vb::Mid(CurrentCode, 6), orders.join(QStringLiteral(", "))));
}

void RockTestForm::PicturesAfterSave(const QStringList& stored)
{
    // The picture of the code belongs to its tests: with none left, it goes.
    if (std::all_of(stored.begin(), stored.end(), [](const QString& key) { return key.isEmpty(); })) {
        PictureLine().RemovePicture(1, 1);  // StoreFiles removes its stored file
        ShowCodePicture();
    }
}

void RockTestForm::MarkPickedColumn()
{
    const QColor plain = fpSpread.palette().button().color();
    const long plainBgr = plain.red() | (plain.green() << 8) | (plain.blue() << 16);
    constexpr long kPickedBgr = 0xF0C890;  // a light blue
    for (long c = 1; c <= fpSpread.MaxCols(); ++c) {
        fpSpread.SetCol(c);
        fpSpread.SetRow(0);
        fpSpread.SetBackColor(c == SelectedCol ? kPickedBgr : plainBgr);
    }
}

// --- check and save ---------------------------------------------------------------------------------

bool RockTestForm::Check()
{
    const long columns = fpSpread.MaxCols();
    for (long c = 1; c <= columns; ++c) {
        if (GetCellText(fpSpread, c, 1).isEmpty() || GetCellText(fpSpread, c, 2).isEmpty()) {
            forms::MsgBox(QStringLiteral("심도를 입력하지 않았습니다. 심도를 입력하세요!"), forms::vbInformation,
                          QStringLiteral("알림"));
            return false;
        }
    }
    return true;
}

long RockTestForm::HeaderOrder(long c)
{
    const QString header = vb::Trim(GetCellText(fpSpread, c, 0));
    const std::optional<double> n = CellNumber(header);
    if (!n || *n != std::floor(*n) || std::fabs(*n) > 1e9)
        throw std::invalid_argument(QStringLiteral("%1번째 열의 시험 번호가 정수가 아닙니다: '%2'")
                                        .arg(c)
                                        .arg(header)
                                        .toStdString());
    return static_cast<long>(*n);
}

RockTestForm::Values RockTestForm::PictureValues(long)
{
    // A picture removed on the page leaves the rows with none.
    const PageEdits::Picture* picture = PictureLine().PictureOf(1, 1);
    if (!picture || picture->name.isEmpty())
        return {{QStringLiteral("GRAPH_IMAGE"), db::Value()}, {QStringLiteral("GRAPH_LOCAL"), db::Value()}};
    return {{QStringLiteral("GRAPH_IMAGE"), picture->name},
            {QStringLiteral("GRAPH_LOCAL"), picture->local == kNone ? QString() : picture->local}};
}

bool RockTestForm::Given(long c, const Values& pictures)
{
    if (!NothingGiven(pictures))
        return true;
    for (long r = 1; r <= fpSpread.MaxRows(); ++r)
        if (!vb::Trim(GetCellText(fpSpread, c, r)).isEmpty())
            return true;
    return false;
}

void RockTestForm::WriteColumn(db::Connection& conn, const QString& code, long c, long order, const Values& pictures)
{
    const QString table = QString::fromLatin1(page_.table);
    const QString codeColumn = QString::fromLatin1(page_.codeColumn);
    Values values = ColumnValues(c);
    values.insert(values.end(), pictures.begin(), pictures.end());
    const QString where = codeColumn + QStringLiteral(" = ? AND TEST_ORDER = ?");
    const std::vector<db::Value> keys{code, static_cast<long long>(order)};
    if (CountRows(conn, table + QStringLiteral(" where ") + where, keys) > 0)
        return UpdateRows(conn, table, values, where, keys);
    // The borehole of the sample code, whichever borehole the tree made current since the page loaded.
    values.insert(values.begin(), {{QStringLiteral("HOLE_CODE"), vb::Left(code, 10)},
                                   {codeColumn, code},
                                   {QStringLiteral("TEST_ORDER"), static_cast<long long>(order)}});
    InsertRow(conn, table, values);
}

bool RockTestForm::Save()
{
    if (CurrentCode.isEmpty()) {
        // No sample code chosen: nothing to write under. Tests typed all the same are not let go without
        // a word; the page stays until a sample number is chosen or the input is let go.
        for (long c = 1; c <= fpSpread.MaxCols(); ++c) {
            if (Given(c, PictureValues(c))) {
                Inform(QStringLiteral("시료번호를 선택하세요!"));
                return false;
            }
        }
        return true;
    }
    if (!CheckNumbers()) {
        // The refused cell is the active one: its column is picked, as the page shows it.
        PickCell(fpSpread.ActiveCol(), fpSpread.ActiveRow());
        return false;
    }
    {
        // A blank column goes: no column is picked by the active cell it moves.
        const QScopedValueRollback moving(movingCell_, true);
        DropBlankColumnsBetweenTests();
    }
    // Stored tests a count cut off go with the save only when the user says so.
    const QStringList cut = CutStoredTests();
    if (!cut.isEmpty() && !AllowCutTestsGone(cut))
        return false;
    QString failure;
    QStringList stored;  // per column, the test it is stored as now ("" for none)
    const bool saved = HandledErrLog(ErrLog::Form, LogTag(ProcedureName("Save")), [&] {
        db::Connection& conn = ProjectConnection();
        db::Transaction work(conn);
        const long columns = fpSpread.MaxCols();
        std::vector<db::Value> shown{CurrentCode};
        QStringList marks;
        for (long c = 1; c <= columns; ++c) {
            const long order = HeaderOrder(c);
            const Values pictures = PictureValues(c);
            if (!Given(c, pictures)) {
                stored << QString();
                continue;
            }
            WriteColumn(conn, CurrentCode, c, order, pictures);
            stored << QString::number(order);
            shown.emplace_back(static_cast<long long>(order));
            marks << QStringLiteral("?");
        }
        // The code keeps the tests the grid shows with something in them and no others: the tests deleted
        // with 삭제, those a lower count cut off (the user said so above), and one whose values were all
        // emptied.
        QString drop = QStringLiteral("delete from ") + QString::fromLatin1(page_.table) + QStringLiteral(" where ") +
                       QString::fromLatin1(page_.codeColumn) + QStringLiteral(" = ?");
        if (!marks.isEmpty())
            drop += QStringLiteral(" AND TEST_ORDER not in (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        conn.Execute(drop, shown);
        work.Commit();
    }, KeepDescription(&failure));
    if (!saved) {
        TellFailure(QString::fromUtf8(page_.caption) + QStringLiteral(" 데이터를 저장할 수 없습니다."), failure);
        return false;
    }
    // The rows are committed: the edit state is what is stored now, and the picture files follow.
    PicturesAfterSave(stored);
    TestLines().Saved(stored);
    return Edits().StoreFiles(*this);
}

// --- grid events ------------------------------------------------------------------------------------

void RockTestForm::fpSpread_Change(long Col, long Row)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("fpSpread_Change")), [&] {
        if (Row == 1 || Row == 2)
            CompareDepthPoint(fpSpread, 1, 2, Col, Row, false, true);
        fpSpread.SetEditMode(true);
    });
}

void RockTestForm::fpSpread_Click(long Col, long Row)
{
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("fpSpread_Click")), [&] {
        PickCell(Col, Row);
        fpSpread.SetEditMode(true);
    });
}

void RockTestForm::PickCell(long Col, long Row)
{
    SelectedCol = Col;
    SelectedRow = Row;
    MarkPickedColumn();
    if (Row == 0 && Col >= 1 && Col <= fpSpread.MaxCols() && fpSpread.ActiveCol() != Col) {
        // The active cell comes into the column picked by its header, in the row it stood in: the marked
        // header and the active cell show the same column, and the keys go on from there.
        const QScopedValueRollback moving(movingCell_, true);
        SetActiveCell(fpSpread, Col, std::clamp(fpSpread.ActiveRow(), 1L, std::max(fpSpread.MaxRows(), 1L)));
    }
    if (Col >= 1 && Row >= 0)
        ShowColumnPictures(Col);
}

void RockTestForm::FollowActiveCell(int row, int column)
{
    if (movingCell_ || row < 0 || column < 0 || fpSpread.IsHeaderCell(row, column))
        return;
    if (!HasKeyboard(fpSpread))
        return;
    const long col = fpSpread.LogicalCol(column), r = fpSpread.LogicalRow(row);
    if (col < 1 || col > fpSpread.MaxCols())
        return;
    if (col == SelectedCol)
        SelectedRow = r;
    else
        PickCell(col, r);
}

void RockTestForm::FocusFirstCell()
{
    const QScopedValueRollback moving(movingCell_, true);
    LabTestForm::FocusFirstCell();
}

void RockTestForm::ShowColumnPictures(long) { ShowCodePicture(); }

// --- pictures ---------------------------------------------------------------------------------------

void RockTestForm::cmdPicture_Click(int)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPicture_Click")), [&] {
        if (page_.attachNeedsColumn && (SelectedCol < 1 || SelectedRow < 0))
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        if (cmbSampleNum.Text().isEmpty())
            return Inform(QStringLiteral("시료번호를 선택하세요!"));
        const QString name = MakeImageName(1, ComboCode(), QString(), QStringLiteral("1"), QStringLiteral(".jpg"));
        const QString picked =
            PickLinePicture(*this, PictureLine(), 1, 1, CommonDialog, PictureFolder(), name, StoredCopyPicked::Taken);
        if (picked.isEmpty())
            return;  // cancelled
        ShowCodePicture();
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void RockTestForm::PicDelete_Click(int)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(PicDelete.Name() + QStringLiteral("_Click")), [&] {
        if (SelectedCol < 1 || SelectedRow < 0) {
            if (page_.plainNoColumnBox)
                forms::MsgBox(QStringLiteral("샘플 컬럼을 선택하세요!"));
            else
                Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
            return;
        }
        // The page alone: every test of the code is saved without the picture, and its file goes after
        // that save; a page let go keeps both.
        PictureLine().RemovePicture(1, 1);
        ShowCodePicture();
        Edits().NoteTyped();
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}
