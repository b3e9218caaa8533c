// The sample page.
#include "app/entry/frmSampleInfo.h"

#include "app/entry/EntryPages.h"
#include "app/foundation/ButtonPictures.h"
#include "app/foundation/CountBoxes.h"
#include "app/foundation/CodeLookups.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/SampleCodeRenaming.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/TextInputChecks.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/PageOrder.h"
#include "app/pagekit/ProjectTree.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const DataPageRegistration<frmSampleInfo> registration(QStringLiteral("frmSampleInfo"));

QString Tag(const char* procedure)
{
    return QStringLiteral(" [Err]Sample-> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

enum Column : long { kCode = 1, kShape = 2, kMethod = 3, kFrom = 4, kTo = 5 };
constexpr long kColumns = 5;
constexpr long kCodeBackColor = 0xFFE4B5;
constexpr int kMaxSamples = 99;

// The code of a grid row as stored (with the project code), or empty for a row without a code yet.
QString OldCode(grid::SpreadGrid& grid, long row)
{
    const QString shown = GetCellText(grid, kCode, row);
    return shown.isEmpty() ? QString() : kProjectCode + shown;
}

// The two-digit number a sample code ends in; 0 for a code that ends in none (a sample named by hand).
int NumberOf(const QString& code)
{
    const QString digits = vb::Right(code, 2);
    if (digits.size() != 2 || digits.front() < u'0' || digits.front() > u'9' || digits.back() < u'0' || digits.back() > u'9')
        return 0;
    return digits.toInt();
}

// A new sample's number: the lowest one from 01 that is not taken, as two digits.
QString FreeNumber(const QSet<int>& taken)
{
    for (int n = 1; n <= kMaxSamples; ++n)
        if (!taken.contains(n))
            return vb::Format(static_cast<double>(n), QStringLiteral("00"));
    throw std::invalid_argument(QStringLiteral("시료는 99개까지 입력할 수 있습니다.").toStdString());
}

// The stored samples of a hole, in the order of their numbers.
db::Recordset StoredSamples(const QString& hole)
{
    return ProjectConnection().Execute(QStringLiteral("select * from GEO_SAMPLE_INFO where HOLE_CODE = ? "
                                                      "order by substr(SAMPLE_CODE, length(HOLE_CODE)+3)"),
                                       hole);
}

void ShowStoredSample(grid::SpreadGrid& grid, long row, db::Recordset& rs)
{
    SetCellText(grid, kCode, row, vb::Mid(TextOf(rs, "SAMPLE_CODE"), 6));
    SetCellText(grid, kShape, row, GetShapeName(TextOf(rs, "SAMPLE_SHAPE")));
    SetCellText(grid, kMethod, row, GetMethodName(TextOf(rs, "SAMPLE_SAMPLING_METHOD")));
    SetCellText(grid, kFrom, row, TextOf(rs, "SAMPLE_DEPTH_FROM"));
    SetCellText(grid, kTo, row, TextOf(rs, "SAMPLE_DEPTH_TO"));
}

QString Renumbered(const QString& code, long number)
{
    return vb::Left(code, static_cast<int>(code.size()) - 2) + vb::Format(static_cast<double>(number), QStringLiteral("00"));
}

// A count box text as a whole number of samples; throws for anything else.
long CountOf(const QString& text)
{
    const QString trimmed = vb::Trim(text);
    bool ok = false;
    const long value = trimmed.toLong(&ok);
    if (!ok || value < 0 || value > kMaxSamples)
        throw std::invalid_argument(QStringLiteral("시료채취 수가 숫자가 아닙니다: '%1'").arg(text).toStdString());
    return value;
}

// A depth as SQL takes it: a number in the C locale ("1,5" is no number).
bool IsDepth(const QString& text)
{
    bool ok = false;
    vb::Trim(text).toDouble(&ok);
    return ok;
}

// A picture file of a deleted result, removed once the deletion is committed.
struct Picture {
    QString folder;
    QString file;
};

struct ResultTable {
    const char* table;
    const char* key;
    const char* suffix;  // appended to the sample code to give the key
    const char* folder;
    std::vector<const char*> pictures;
};

const std::vector<ResultTable>& ResultTables()
{
    static const std::vector<ResultTable> tables = {
        {"GEO_CLASSIFICATION", "SAMPLE_CODE", "", "/SOIL_CLASSIFICATION", {"GRAPH_IMAGE"}},
        {"GEO_CBR_COMPAC", "SAMPLE_CODE", "", "/SOIL_CBR", {"GRAPH_IMAGE1", "GRAPH_IMAGE2"}},
        {"GEO_CONSOLIDATION", "SAMPLE_CODE", "", "", {}},
        {"GEO_CONSOLIDATION_USUAL", "SAMPLE_CODE", "", "/SOIL_CONSOLIDATION", {"GRAPH_IMAGE"}},
        {"GEO_UNCONFINED_USUAL", "SAMPLE_CODE", "", "/SOIL_UNCONFINED", {"GRAPH_IMAGE"}},
        {"GEO_TRIAXIAL_USUAL", "SAMPLE_CODE", "", "", {}},
        {"GEO_TRIAXIAL_CU", "TRI_CODE", "CU", "/SOIL_TRIAXIAL", {"GRAPH_IMAGE1", "GRAPH_IMAGE2"}},
        {"GEO_TRIAXIAL_UU", "TRI_CODE", "UU", "/SOIL_TRIAXIAL", {"GRAPH_IMAGE1", "GRAPH_IMAGE2"}},
    };
    return tables;
}

// Deletes the soil laboratory rows of one sample and gives the pictures they named.
std::vector<Picture> DeleteSampleResults(db::Connection& conn, const QString& code)
{
    std::vector<Picture> pictures;
    for (const ResultTable& t : ResultTables()) {
        const QString table = QString::fromLatin1(t.table);
        const QString where = QStringLiteral(" where ") + QString::fromLatin1(t.key) + QStringLiteral(" = ?");
        const QString key = code + QString::fromLatin1(t.suffix);
        for (db::Recordset rs = conn.Execute(QStringLiteral("select * from ") + table + where, key); !rs.EOF_();
             rs.MoveNext())
            for (const char* column : t.pictures) {
                const QString file = TextOf(rs, column);
                // A stored name that is no plain file name names no picture of the folder: it is
                // passed over (logged) and the row goes all the same.
                if (!vb::Trim(file).isEmpty() && IsUsableStoredPictureName(file, ErrLog::Form, Tag("SaveSAMPLE")))
                    pictures.push_back({QString::fromLatin1(t.folder), file});
            }
        conn.Execute(QStringLiteral("delete from ") + table + where, key);
    }
    return pictures;
}

// The loaded basic property and soil test pages of the borehole: they list its samples as they were at their
// load and write their results under those codes, so a save that deletes or renumbers a sample leaves none of them as
// it is.
QList<forms::Form*> SoilPagesOf(const QString& hole)
{
    QList<forms::Form*> pages;
    for (const QString& name : SampleResultPageNames())
        if (forms::Form* page = LoadedDataPage(name); page && PageHoleOf(*page) == hole)
            pages << page;
    return pages;
}

// Refuses a code, or a number within the borehole, that another stored sample already has (one the page
// does not hold: a row of another borehole's page, or a sample stored since the load): the two samples
// would share one row, or one number. The stored samples the page holds (`onPage`, case folded: the
// origins of its lines and the samples deleted with 삭제) move or go with the save and block nothing.
// `origin` is the stored sample the line came from, empty for a new sample; a stored sample that keeps
// its number keeps it whatever other rows hold.
void RefuseTakenCode(db::Connection& conn, const QString& hole, const QString& renamed, const QString& origin,
                     const QSet<QString>& onPage)
{
    if (!origin.isEmpty() && renamed.compare(origin, Qt::CaseInsensitive) == 0)
        return;
    const QString taker = origin.isEmpty() ? QStringLiteral("새 시료") : QStringLiteral("시료 ") + origin;
    for (db::Recordset rs = conn.Execute(QStringLiteral("select SAMPLE_CODE from GEO_SAMPLE_INFO where SAMPLE_CODE = ?"), renamed);
         !rs.EOF_(); rs.MoveNext())
        if (!onPage.contains(TextOf(rs, "SAMPLE_CODE").toCaseFolded()))
            throw std::invalid_argument(QStringLiteral("시료 %1이(가) 이미 저장되어 있어, %2에 같은 시료코드를 줄 수 없습니다.")
                                            .arg(renamed, taker)
                                            .toStdString());
    const QString number = vb::Right(renamed, 2);
    if (!origin.isEmpty() && vb::Right(origin, 2) == number)
        return;
    for (db::Recordset holder = conn.Execute(QStringLiteral("select SAMPLE_CODE from GEO_SAMPLE_INFO where HOLE_CODE = ? and "
                                                            "SAMPLE_CODE <> ? and substr(SAMPLE_CODE, length(SAMPLE_CODE) - 1) = ?"),
                                             {hole, origin, number});
         !holder.EOF_(); holder.MoveNext())
        if (!onPage.contains(TextOf(holder, "SAMPLE_CODE").toCaseFolded()))
            throw std::invalid_argument(QStringLiteral("시료 %1이(가) 이미 %2번을 쓰고 있어, %3에 같은 번호를 줄 수 없습니다.")
                                            .arg(TextOf(holder, "SAMPLE_CODE"), number, taker)
                                            .toStdString());
}

bool IsStored(db::Connection& conn, const QString& code)
{
    return !code.isEmpty() && CountRows(conn, QStringLiteral("GEO_SAMPLE_INFO where SAMPLE_CODE = ?"), {code}) > 0;
}

// One stored sample that takes a new code with the save.
struct Renaming {
    QString origin, target;
};

// The order in which the renamings run: a sample takes its new code only once the sample that held it
// has moved on. Inserts and deletes keep the order of the samples, so no two of them trade codes; samples
// that would (two of one number, left so by an older file) are refused, and nothing is written.
std::vector<Renaming> RenamingOrder(std::vector<Renaming> pending)
{
    std::vector<Renaming> order;
    while (!pending.empty()) {
        const auto ready = std::find_if(pending.begin(), pending.end(), [&](const Renaming& r) {
            return std::none_of(pending.begin(), pending.end(), [&](const Renaming& other) {
                return &other != &r && other.origin.compare(r.target, Qt::CaseInsensitive) == 0;
            });
        });
        if (ready == pending.end())
            throw std::invalid_argument(QStringLiteral("시료 %1와(과) %2의 시료코드를 서로 바꿀 수 없습니다.")
                                            .arg(pending.front().origin, pending.front().target)
                                            .toStdString());
        order.push_back(*ready);
        pending.erase(ready);
    }
    return order;
}

}  // namespace

frmSampleInfo::frmSampleInfo() : Form(QStringLiteral("frmSampleInfo")), fpSpread(Client())
{
    SetCaption(QStringLiteral("시료채취정보"));
    resize(forms::ToPixels(9600), forms::ToPixels(8100));
    Frame1.Move(120, 60, 9360, 1560);
    auto row = [](forms::Label& label, const char* caption, auto& box, int left, int top) {
        label.SetCaption(QString::fromUtf8(caption));
        label.Move(left, top + 45, 1320, 255);
        box.Move(left + 1380, top, 2900, 315);
        box.SetLocked(true);
        box.setStyleSheet(QStringLiteral("background-color: #E0E0E0"));
    };
    row(Label1, "프로젝트 명 :", txtPName, 240, 300);
    row(Label10, "시추공 코드 :", txtHoleCode, 240, 1080);
    row(Label9, "시추공 명 :", txtHoleName, 4800, 1080);
    // The project's name, often a long one, has the whole row up to the hole name's right edge and
    // wraps on two lines.
    txtPName.Move(1620, 300, 7460, 630);
    txtPName.SetScrollBars(forms::vbSBNone);
    Frame4.SetCaption(QStringLiteral("시료채취 입력"));
    Frame4.Move(120, 1740, 9360, 5580);
    Label2.SetCaption(QStringLiteral("시료채취 수 : "));
    Label2.Move(240, 2085, 1320, 255);
    txtNum.Move(1620, 2040, 900, 315);
    cmInsert.Move(7920, 2000, 600, 400);
    SetButtonPicture(cmInsert, ButtonPicture::RowInsert, QStringLiteral("시료 삽입"));
    cmDelete.Move(8640, 2000, 600, 400);
    SetButtonPicture(cmDelete, ButtonPicture::RowDelete, QStringLiteral("시료 삭제"));
    fpSpread.setObjectName(QStringLiteral("fpSpread"));
    fpSpread.setGeometry(forms::ToPixels(240), forms::ToPixels(2520), forms::ToPixels(9120), forms::ToPixels(4680));
    cmdPrev.SetCaption(QStringLiteral("이전"));
    cmdPrev.Move(6960, 7440, 1200, 420);
    cmdNext.SetCaption(QStringLiteral("다음"));
    cmdNext.Move(8280, 7440, 1200, 420);

    fpSpread.Click = [this](long Col, long Row) { fpSpread_Click(Col, Row); };
    QObject::connect(&fpSpread, &QTableWidget::currentCellChanged, this, [this] { FollowActiveCell(); });
    fpSpread.Change = [this](long Col, long Row) { fpSpread_Change(Col, Row); };
    fpSpread.EditChange = [this](long Col, long Row) { fpSpread_EditChange(Col, Row); };
    fpSpread.ComboSelChange = [this](long Col, long Row) { fpSpread_ComboSelChange(Col, Row); };
    SelectAllOnFocus(txtNum);
    txtNum.Click = [this] { bNumClicked_ = true; };
    txtNum.Change = [this] { txtNum_Change(); };
    txtNum.KeyDown = [this](int& KeyCode, int Shift) { txtNum_KeyDown(KeyCode, Shift); };
    txtNum.LostFocus = [this] { txtNum_LostFocus(); };
    MarkCountBox(txtNum);
    cmInsert.Click = [this] { cmInsert_Click(); };
    cmDelete.Click = [this] { cmDelete_Click(); };
    cmdNext.Click = [this] { cmdNext_Click(); };
    cmdPrev.Click = [this] { cmdPrev_Click(); };
}

void frmSampleInfo::Form_Load()
{
    CenterForm(*this, 0, 0);
    LoadSampleCombos();
}

void frmSampleInfo::LoadSampleCombos()
{
    HandledErrLog(ErrLog::Form, Tag("SettingSampleInfo"), [this] {
        fpSpread.SetMaxCols(kColumns);
        db::Connection& conn = ProjectConnection();
        db::Recordset shapes =
            conn.Execute(QStringLiteral("select SHAPE_CODE, SHAPE_NAME from GEO_SAMPLE_SHAPE_TB order by SHAPE_CODE"));
        SetComboCell(fpSpread, kShape, -1, shapes);
        db::Recordset methods = conn.Execute(QStringLiteral(
            "select METHOD_CODE, METHOD_NAME from GEO_SAMPLE_METHOD_TB order by substr(METHOD_CODE, length(METHOD_CODE), 1)"));
        SetComboCell(fpSpread, kMethod, -1, methods);
    });
}

void frmSampleInfo::SetSampleGrid(long& n)
{
    n = std::clamp<long>(n, 0, kMaxSamples);
    SetSpreadSize(fpSpread, kColumns, n);
    for (long column = 0; column <= kColumns; ++column)
        fpSpread.SetColWidth(column, 11);
    const double widths[] = {13, 12, 12, 11, 9};
    for (long column = kCode; column <= kColumns; ++column)
        fpSpread.SetColWidth(column, widths[column - 1]);
    fpSpread.SetCol(kCode);
    fpSpread.SetRow(-1);
    fpSpread.SetCellType(grid::CellTypeStaticText);
    fpSpread.SetBackColor(kCodeBackColor);
    fpSpread.SetCol(kCode);
    fpSpread.SetRow(0);
    fpSpread.SetCol2(kColumns);
    fpSpread.SetRow2(n);
    fpSpread.SetBlockMode(true);
    fpSpread.SetTypeHAlign(grid::TypeHAlignCenter);
    fpSpread.SetBlockMode(false);
    ShowSpreadCol(fpSpread, 0, false);
    const char* const headers[] = {"번호", "시료코드", "시료종류", "샘플링 방법", "심도_FROM(m)", "심도_TO(m)"};
    for (long column = 0; column <= kColumns; ++column)
        SetCellText(fpSpread, column, 0, QString::fromUtf8(headers[column]));
    FitTextWidths(fpSpread);
}

void frmSampleInfo::ClearSampleGrid()
{
    long none = 0;
    SetSampleGrid(none);
}

void frmSampleInfo::SettingSampleInfo()
{
    bNumClicked_ = false;  // no count typed before the load waits to be applied to what it shows
    HandledErrLog(ErrLog::Form, Tag("SettingSampleInfo"), [this] {
        const QString& hole = LoadPageHole();
        EnableHole(hole);
        txtPName.SetText(gProjectName);
        txtHoleCode.SetText(vb::Mid(hole, 6));
        txtHoleName.SetText(gHoleName);
        ClearSpreadText(fpSpread);
        db::Recordset rs = StoredSamples(hole);
        long count = rs.RecordCount();
        if (count < 1) {
            ClearSampleGrid();
            txtNum.SetText(QStringLiteral("0"));
            return;
        }
        SetSampleGrid(count);
        txtNum.SetText(QString::number(count));
        QStringList codes;
        for (long r = 1; !rs.EOF_() && r <= count; rs.MoveNext(), ++r) {
            ShowStoredSample(fpSpread, r, rs);
            codes << TextOf(rs, "SAMPLE_CODE");
        }
        SampleLines().Load(codes);
        ShowCell(kShape, 1);
        fpSpread.SetEditMode(true);
    });
    // Headers and values come with the data (sample numbers, test names, codes): widths fitted once it is shown.
    FitTextWidths(*this);
}

bool frmSampleInfo::CheckSAMPLE()
{
    bool result = false;
    HandledErrLog(ErrLog::Form, Tag("CheckSAMPLE"), [this, &result] {
        // A count typed into the box and not applied to the grid yet (the box left by Tab, or a save reached
        // without leaving it) is applied first, as its Enter would: the check and the save see the rows the
        // count asks for, and the count stored is the rows stored.
        bool number = false;
        const long typed = vb::Trim(txtNum.Text()).toLong(&number);
        if (number && typed >= 0 && typed <= kMaxSamples && typed != fpSpread.MaxRows()) {
            bNumClicked_ = false;
            txtNumModify();
        }
        for (long r = 1; r <= fpSpread.MaxRows(); ++r) {
            const QString number = QString::number(r);
            auto cell = [&](long column) { return vb::Trim(GetCellText(fpSpread, column, r)); };
            // The cell the message names is the active cell: the keyboard is there once it is read.
            auto refuse = [&](long column, const QString& message) {
                SetActiveCell(fpSpread, column, r);
                Inform(message);
            };
            if (cell(kShape).isEmpty())
                return refuse(kShape, number + QStringLiteral("번째 시료채취 시료종류를 입력하세요!"));
            if (cell(kMethod).isEmpty())
                return refuse(kMethod, number + QStringLiteral("번째 시료채취 샘플링방법을 입력하세요!"));
            if (cell(kFrom).isEmpty())
                return refuse(kFrom, number + QStringLiteral("번째 시료채취 심도(From)를 입력하세요!"));
            if (!IsDepth(cell(kFrom)))
                return refuse(kFrom, QStringLiteral("숫자를 입력하세요"));
            if (cell(kTo).isEmpty())
                return refuse(kTo, number + QStringLiteral("번째 시료채취 심도(To)를 입력하세요!"));
            if (!IsDepth(cell(kTo)))
                return refuse(kTo, QStringLiteral("숫자를 입력하세요"));
        }
        // Each row is stored under its code: two rows that show one code would store one sample for two. A
        // row without a code takes a number no other row and no stored sample holds when it is saved.
        QHash<QString, long> rows;
        for (long r = 1; r <= fpSpread.MaxRows(); ++r) {
            const QString code = OldCode(fpSpread, r);
            if (code.isEmpty())
                continue;
            if (const long first = rows.value(code.toCaseFolded()); first > 0)
                return Inform(QStringLiteral("%1번째 시료와 %2번째 시료의 시료코드가 같습니다: %3")
                                  .arg(first)
                                  .arg(r)
                                  .arg(vb::Mid(code, 6)));
            rows.insert(code.toCaseFolded(), r);
        }
        result = true;
    });
    return result;
}

void frmSampleInfo::WriteSampleCount(long count)
{
    db::Connection& conn = ProjectConnection();
    if (CountRows(conn, QStringLiteral("GEO_SITETEST where HOLE_CODE = ?"), {PageHole()}) > 0)
        conn.Execute(QStringLiteral("update GEO_SITETEST set SAMPLE_NUM = ? where HOLE_CODE = ?"), count, PageHole());
}

long frmSampleInfo::LastLine()
{
    return SampleLines().CutTexts().LastLine(fpSpread.MaxRows());
}

QString frmSampleInfo::LineCode(long line)
{
    if (line <= fpSpread.MaxRows())
        return OldCode(fpSpread, line);
    const auto& cut = SampleLines().CutTexts().Lines();
    const auto it = cut.find(line);
    const QString shown = it == cut.end() ? QString() : it->second.value(static_cast<int>(kCode - 1));
    return shown.isEmpty() ? QString() : kProjectCode + shown;
}

void frmSampleInfo::SetLineCode(long line, const QString& code)
{
    if (line <= fpSpread.MaxRows()) {
        SetCellText(fpSpread, kCode, line, vb::Mid(code, 6));
        return;
    }
    auto& cut = SampleLines().CutTexts().Lines();
    if (const auto it = cut.find(line); it != cut.end() && !it->second.isEmpty())
        it->second[static_cast<int>(kCode - 1)] = vb::Mid(code, 6);
}

QSet<QString> frmSampleInfo::SamplesOnPage()
{
    PageEdits::Lines& lines = SampleLines();
    QSet<QString> held;
    for (long line = 1; line <= std::max<long>(LastLine(), lines.Shown()); ++line)
        if (const QString origin = lines.OriginOfAny(line); !origin.isEmpty())
            held.insert(origin.toCaseFolded());
    for (const QString& code : lines.Deleted())
        held.insert(code.toCaseFolded());
    return held;
}

QSet<int> frmSampleInfo::TakenNumbers(long row)
{
    const QSet<QString> onPage = SamplesOnPage();
    QSet<int> taken;
    const QString& hole = PageHole();
    for (db::Recordset rs = ProjectConnection().Execute(
             QStringLiteral("select SAMPLE_CODE from GEO_SAMPLE_INFO where HOLE_CODE = ? "
                            "or upper(substr(SAMPLE_CODE, 1, length(?))) = upper(?)"),
             {hole, hole, hole});
         !rs.EOF_(); rs.MoveNext())
        if (const QString code = TextOf(rs, "SAMPLE_CODE"); !onPage.contains(code.toCaseFolded()))
            taken.insert(NumberOf(code));
    for (long line = 1; line <= LastLine(); ++line)
        if (line != row)
            taken.insert(NumberOf(LineCode(line)));
    return taken;
}

void frmSampleInfo::RefuseTaken(const QString& renamed, const QString& shown, const QString& origin)
{
    const QSet<QString> onPage = SamplesOnPage();
    RefuseTakenCode(ProjectConnection(), PageHole(), renamed, origin, onPage);
    // The renaming the save will run for a stored sample, refused now as it would be then: a code that is
    // none, or results under the new code that no sample of the page takes away.
    const QString old = origin.isEmpty() ? shown : origin;
    if (!old.isEmpty() && renamed != old && !onPage.contains(renamed.toCaseFolded()))
        RefuseSampleCodeChange(renamed, old);
    else if (!old.isEmpty() && renamed != old && !IsSampleCodeForm(old))
        RefuseSampleCodeChange(renamed, old);
}

bool frmSampleInfo::SaveSAMPLE()
{
    QString failure;
    bool refused = false;  // the user kept the samples that no row shows
    SampleRenamings renamings;
    bool committed = false;
    QList<forms::Form*> soilPages;  // loaded anew once the samples they hold are stored as they are now
    const bool saved = HandledErrLog(ErrLog::Form, Tag("SaveSAMPLE"), [&] {
        // Everything is read and checked before anything is written: a count box that holds no number
        // refuses the save (the count stored is the rows saved, below).
        CountOf(txtNum.Text());
        struct Sample {
            QString code, origin, shape, method;
            db::Value from, to;  // null for a depth left blank
        };
        std::vector<Sample> samples;
        db::Connection& conn = ProjectConnection();
        PageEdits::Lines& lines = SampleLines();
        QSet<int> taken = TakenNumbers(0);
        for (long r = 1; r <= fpSpread.MaxRows(); ++r) {
            const QString shape = GetShapeCode(GetCellText(fpSpread, kShape, r));
            // A row without a code (a kind typed rather than chosen) takes, from the top row down, the lowest
            // number free of the hole's stored samples and the other rows.
            QString code = OldCode(fpSpread, r);
            if (code.isEmpty()) {
                const QString number = FreeNumber(taken);
                taken.insert(number.toInt());
                code = PageHole() + shape + number;
            }
            db::Value depth[2];
            for (int k = 0; k < 2; ++k) {
                const QString text = vb::Trim(GetCellText(fpSpread, k == 0 ? kFrom : kTo, r));
                if (text.isEmpty())
                    continue;
                if (!IsDepth(text))
                    throw std::invalid_argument(
                        QStringLiteral("%1번째 시료채취 심도가 숫자가 아닙니다: '%2'").arg(r).arg(text).toStdString());
                depth[k] = text.toDouble();
            }
            const QString origin = lines.Origin(r);
            samples.push_back({code, IsStored(conn, origin) ? origin : QString(), shape,
                               GetMethodCode(GetCellText(fpSpread, kMethod, r)), depth[0], depth[1]});
        }
        // The stored samples of the hole that no row shows go with the save, their results with them: the
        // ones deleted with 삭제 as the user agreed there, the others (a lower count cut them off) once the
        // user agrees to the question that names them.
        QSet<QString> kept;
        for (const Sample& s : samples)
            if (!s.origin.isEmpty())
                kept.insert(s.origin.toCaseFolded());
        QSet<QString> deleted;
        for (const QString& code : lines.Deleted())
            deleted.insert(code.toCaseFolded());
        QStringList dropped, asked;
        for (db::Recordset rs = StoredSamples(PageHole()); !rs.EOF_(); rs.MoveNext())
            if (const QString code = TextOf(rs, "SAMPLE_CODE"); !kept.contains(code.toCaseFolded())) {
                dropped << code;
                if (!deleted.contains(code.toCaseFolded()))
                    asked << vb::Mid(code, 6);
            }
        if (!asked.isEmpty()
            && !Confirm(QStringLiteral("%1 시료와 그 시험결과를 삭제하시겠습니까?").arg(asked.join(QStringLiteral(", "))))) {
            refused = true;
            return;
        }
        const QSet<QString> onPage = SamplesOnPage();
        for (const Sample& s : samples)
            RefuseTakenCode(conn, PageHole(), s.code, s.origin, onPage);
        // A soil test page of the borehole still holds the samples as they were: what the user typed there
        // is saved under the codes it was typed for (or let go, as the user answers) before any of them
        // goes or takes another number, and the page is loaded anew once the samples are stored.
        const bool renumbered = std::any_of(samples.begin(), samples.end(), [](const Sample& s) {
            return !s.origin.isEmpty() && s.origin != s.code;
        });
        if (!dropped.isEmpty() || renumbered)
            soilPages = SoilPagesOf(PageHole());
        if (!SettleUnsavedInput(soilPages)) {
            // Asked while another question about input not saved is being answered: that page's input
            // goes first.
            if (SettlingUnsavedInput()) {
                QStringList named;
                for (const forms::Form* page : soilPages)
                    if (const auto* data = dynamic_cast<const DataPage*>(page); data && data->Edits().Unsaved())
                        named << QStringLiteral("[%1]").arg(page->Caption());
                Inform(QStringLiteral("%1 창에 저장하지 않은 입력이 있어 시료를 삭제하거나 번호를 바꿀 수 없습니다.")
                           .arg(named.join(QStringLiteral(", "))));
            }
            refused = true;
            return;
        }

        db::Transaction work(conn);
        for (const QString& code : dropped) {
            conn.Execute(QStringLiteral("delete from GEO_SAMPLE_INFO where SAMPLE_CODE = ?"), code);
            for (const Picture& p : DeleteSampleResults(conn, code))
                Edits().RemovePictureAtSave(ProjectPictureFolder(p.folder), p.file);
        }
        // The samples that take new numbers or kinds, with their results and pictures, each once the code it
        // takes is free.
        std::vector<Renaming> moves;
        for (const Sample& s : samples)
            if (!s.origin.isEmpty() && s.origin != s.code)
                moves.push_back({s.origin, s.code});
        for (const Renaming& m : RenamingOrder(moves)) {
            conn.Execute(QStringLiteral("update GEO_SAMPLE_INFO set SAMPLE_CODE = ?, SAMPLE_NUMBER = ? where SAMPLE_CODE = ?"),
                         {m.target, vb::Right(m.target, 4), m.origin});
            renamings.Rename(m.target, m.origin);
        }
        for (const Sample& s : samples) {
            if (!s.origin.isEmpty()) {
                conn.Execute(QStringLiteral("update GEO_SAMPLE_INFO set HOLE_CODE = ?, SAMPLE_DEPTH_FROM = ?, "
                                            "SAMPLE_DEPTH_TO = ?, SAMPLE_SAMPLING_METHOD = ?, SAMPLE_SHAPE = ? "
                                            "where SAMPLE_CODE = ?"),
                             {PageHole(), s.from, s.to, s.method, s.shape, s.code});
                continue;
            }
            RefuseTakenCode(conn, PageHole(), s.code, QString(), {});
            conn.Execute(QStringLiteral("insert into GEO_SAMPLE_INFO(HOLE_CODE, SAMPLE_CODE,SAMPLE_DEPTH_FROM,"
                                        "SAMPLE_DEPTH_TO,SAMPLE_SAMPLING_METHOD,SAMPLE_SHAPE) values(?,?,?,?,?,?)"),
                         {PageHole(), s.code, s.from, s.to, s.method, s.shape});
        }
        // The count stored is the samples stored: a count typed into the box and not applied to the grid
        // (the box left by Tab, say) is no sample.
        WriteSampleCount(static_cast<long>(samples.size()));
        // The pictures that move wait under temporary names before the commit: one that cannot is put back
        // and nothing is written.
        renamings.Commit(work);
        committed = true;
        QStringList codes;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            SetCellText(fpSpread, kCode, static_cast<long>(i) + 1, vb::Mid(samples[i].code, 6));
            codes << samples[i].code;
        }
        if (!samples.empty())
            gSampleCode = samples.front().code;
        // What the page shows is stored now; the pictures follow the rows.
        const auto removed = Edits().PicturesRemovedAtSave();
        Edits().Clear();
        SampleLines().Load(codes);
        for (const auto& [folder, name] : removed)
            Edits().RemovePictureAtSave(folder, name);
    }, KeepDescription(&failure));
    if (!saved) {
        TellFailure(QStringLiteral("시료채취정보를 저장할 수 없습니다."), failure);
        return false;
    }
    if (refused)
        return false;
    if (committed)
        for (forms::Form* page : soilPages)
            LetGoOfPage(*page);
    if (committed && !StoreSampleFiles(renamings))
        return false;
    return true;
}

bool frmSampleInfo::StoreSampleFiles(SampleRenamings& renamings)
{
    // The rows are committed: the pictures of the deleted samples are removed, then the ones set aside take
    // their new names. A picture that cannot is put back under its old name when that is free, and the user
    // told where it is.
    QString failure;
    const bool moved = HandledErrLog(ErrLog::Form, Tag("SaveSAMPLE"), [&] {
        const bool removed = Edits().StoreFiles(*this);
        renamings.Place();
        if (!removed)
            throw std::runtime_error(QStringLiteral("그림 파일을 지울 수 없습니다.").toStdString());
    }, KeepDescription(&failure));
    if (!moved && !failure.startsWith(QStringLiteral("그림 파일을 지울 수 없습니다.")))
        TellFailure(QStringLiteral("시료의 그림 파일을 옮길 수 없습니다."), failure);
    return moved;
}

bool frmSampleInfo::SampleNumInsert(grid::SpreadGrid& grid, long& row, QString& count)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, Tag("SampleNumInsert"), [&] {
        CountOf(count);
        // From the bottom up; the rows a lower count cut off move with the rows shown. Every new code is
        // checked before any row changes.
        std::vector<std::pair<long, QString>> moved;
        for (long i = std::max(LastLine(), grid.MaxRows()); i >= std::max(row + 1, 1L); --i) {
            const QString old = LineCode(i);
            if (old.isEmpty())
                continue;
            const QString renamed = Renumbered(old, i + 1);
            RefuseTaken(renamed, old, SampleLines().OriginOfAny(i));
            moved.emplace_back(i, renamed);
        }
        for (const auto& [i, code] : moved)
            SetLineCode(i, code);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("시료를 삽입할 수 없습니다."), failure);
    return done;
}

bool frmSampleInfo::SampleNumDelete(grid::SpreadGrid& grid, long& row, QString& count)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, Tag("SampleNumDelete"), [&] {
        CountOf(count);
        if (row < 1 || row > grid.MaxRows())
            throw std::invalid_argument(QStringLiteral("삭제할 시료가 선택되지 않았습니다.").toStdString());
        std::vector<std::pair<long, QString>> moved;
        for (long i = row + 1; i <= LastLine(); ++i) {
            const QString old = LineCode(i);
            if (old.isEmpty())
                continue;
            const QString renamed = Renumbered(old, i - 1);
            RefuseTaken(renamed, old, SampleLines().OriginOfAny(i));
            moved.emplace_back(i, renamed);
        }
        for (const auto& [i, code] : moved)
            SetLineCode(i, code);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("시료를 삭제할 수 없습니다."), failure);
    return done;
}

void frmSampleInfo::cmInsert_Click()
{
    // A count box that holds no number stops the insert before anything changes: the user is told why.
    HandledErrLog(ErrLog::Form, Tag("cmInsert_Click"), [this] {
        QString count = txtNum.Text();
        if (!bNumClicked_ && !vb::Trim(count).isEmpty() && CountOf(count) >= kMaxSamples) {
            Inform(QStringLiteral("시료는 99개까지 입력할 수 있습니다."));
            return;
        }
        if (nCurRow_ > fpSpread.MaxRows())
            nCurRow_ = fpSpread.MaxRows();
        if (!SampleNumInsert(fpSpread, nCurRow_, count))
            return;
        SampleLines().Insert(std::max(nCurRow_, 0L));
        SampleLines().CutTexts().Insert(fpSpread, nCurRow_, /*bringBack*/ false);  // the new sample's row, blank
        Edits().NoteTyped();  // the new sample's row is on the page only, until it is saved
        ++nCurRow_;
        if (!bNumClicked_) {
            const QString text = vb::Trim(txtNum.Text());
            if (text.isEmpty())
                txtNum.SetText(QStringLiteral("0"));
            else if (vb::IsNumeric(text))
                txtNum.SetText(QString::number(vb::Val(text) + 1));
        }
        ShowPickedRow();
        fpSpread.SetFocus();
    }, [](const QString& reason) { TellFailure(QStringLiteral("시료를 삽입할 수 없습니다."), reason); });
}

void frmSampleInfo::cmDelete_Click()
{
    HandledErrLog(ErrLog::Form, Tag("cmDelete_Click"), [this] {
        // A header click leaves no data row chosen: nothing to delete.
        if ((nCurCol_ == 0 && nCurRow_ == 0) || nCurRow_ < 1 || nCurRow_ > fpSpread.MaxRows()) {
            Inform(QStringLiteral("컬럼을 선택하세요!"));
            return;
        }
        QString count = txtNum.Text();
        if (CountOf(count) > 0) {
            // The sample's laboratory results and pictures go with it at the save: the user agrees first.
            // (named as stored: a row moved by an insert above it shows the code it takes with the save)
            const QString stored = SampleLines().Origin(nCurRow_);
            const QString named = stored.isEmpty() ? GetCellText(fpSpread, kCode, nCurRow_) : vb::Mid(stored, 6);
            if (!Confirm(QStringLiteral("%1 시료와 그 시험결과를 삭제하시겠습니까?").arg(named)))
                return;
            if (!SampleNumDelete(fpSpread, nCurRow_, count))
                return;
            SampleLines().Delete(nCurRow_);
            SampleLines().CutTexts().Delete(fpSpread, nCurRow_);
            Edits().NoteTyped();
            nCurRow_ = std::min(nCurRow_, fpSpread.MaxRows());
            txtNum.SetText(QString::number(std::max(CountOf(txtNum.Text()) - 1, 0L)));
            ShowPickedRow();
        }
        fpSpread.SetFocus();
    }, [](const QString& reason) { TellFailure(QStringLiteral("시료를 삭제할 수 없습니다."), reason); });
}

void frmSampleInfo::ShowPickedRow()
{
    if (nCurRow_ >= 1 && nCurRow_ <= fpSpread.MaxRows())
        ShowCell(std::clamp<long>(nCurCol_, kCode, kColumns), nCurRow_);
}

void frmSampleInfo::fpSpread_ComboSelChange(long Col, long Row)
{
    if (Col != kShape || Row < 1)
        return;
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, Tag("fpSpread_ComboSelChange"), [&] {
        const QString shape = GetShapeCode(GetCellText(fpSpread, kShape, Row));
        if (shape.isEmpty())
            return;
        const QString old = OldCode(fpSpread, Row);
        // A sample keeps its number whatever row it is shown in (numbers with gaps come from older files and
        // other programs); a row without a code takes the lowest number no stored sample of the hole and no
        // other row holds. The save renames it, with its results and pictures.
        const QString number = old.isEmpty() ? FreeNumber(TakenNumbers(Row)) : vb::Right(old, 2);
        const QString renamed = PageHole() + shape + number;
        // The new kind may give the code of another stored sample (two samples of one number, left so by an
        // older file): the two would become one.
        RefuseTaken(renamed, old, SampleLines().Origin(Row));
        SetCellText(fpSpread, kCode, Row, vb::Mid(renamed, 6));
    }, KeepDescription(&failure));
    if (!done) {
        TellFailure(QStringLiteral("시료종류를 변경할 수 없습니다."), failure);
        // The row keeps its code, so it shows the kind that goes with it again (none for a row without one): a
        // save would otherwise store the refused kind under the old code, or the new row under the refused one.
        ShowKindOfCode(Row);
    }
}

void frmSampleInfo::ShowKindOfCode(long Row)
{
    HandledErrLog(ErrLog::Form, Tag("ShowKindOfCode"), [&] {
        const QString code = OldCode(fpSpread, Row);
        if (code.isEmpty()) {
            SetCellText(fpSpread, kShape, Row, QString());  // a row without a code has no kind yet
            return;
        }
        // A stored sample that keeps the kind of its code shows its stored kind, as it does when the page is
        // loaded; any other row the kind its code names (place, kind, number).
        const QString kind = vb::Mid(code, static_cast<int>(code.size()) - 3, 2);
        const QString origin = SampleLines().Origin(Row);
        QString shape = kind;
        if (!origin.isEmpty() && vb::Mid(origin, static_cast<int>(origin.size()) - 3, 2) == kind) {
            db::Recordset rs = ProjectConnection().Execute(
                QStringLiteral("select SAMPLE_SHAPE from GEO_SAMPLE_INFO where SAMPLE_CODE = ?"), origin);
            if (!rs.EOF_())
                shape = TextOf(rs, "SAMPLE_SHAPE");
        }
        const QString name = GetShapeName(shape);
        if (!name.isEmpty())
            SetCellText(fpSpread, kShape, Row, name);
    });
}

void frmSampleInfo::fpSpread_Click(long Col, long Row)
{
    nCurCol_ = Col;
    nCurRow_ = Row;
}

void frmSampleInfo::ShowCell(long col, long row)
{
    movingCell_ = true;
    SetActiveCell(fpSpread, col, row);
    movingCell_ = false;
}

void frmSampleInfo::FollowActiveCell()
{
    // A cell the user reached with the keys is the row picked, as a click picks it; the page's own moves
    // (the load, the count, 삽입 and 삭제) pick nothing.
    if (movingCell_ || !HasKeyboard(fpSpread))
        return;
    const long row = fpSpread.ActiveRow(), col = fpSpread.ActiveCol();
    if (row >= 1 && row <= fpSpread.MaxRows()) {
        nCurRow_ = row;
        nCurCol_ = col;
    }
}

void frmSampleInfo::fpSpread_Change(long Col, long Row)
{
    HandledErrLog(ErrLog::Form, Tag("fpSpread_Change"), [&] {
        if (Col == kFrom || Col == kTo)
            CompareDepthPoint(fpSpread, kFrom, kTo, Col, Row, false, false);
        fpSpread.SetEditMode(true);
    });
}

void frmSampleInfo::fpSpread_EditChange(long Col, long Row)
{
    HandledErrLog(ErrLog::Form, Tag("fpSpread_EditChange"), [&] {
        if (Col == kFrom || Col == kTo)
            CheckCellNumeric(fpSpread, Col, Row);
    });
}

void frmSampleInfo::txtNum_Change()
{
    HandledErrLog(ErrLog::Form, Tag("txtNum_Change"), [this] {
        if (txtNum.Text().isEmpty())
            return;
        if (!CheckTextNumeric(txtNum, 2))
            return GiveBackRefusedCount(txtNum, fpSpread.MaxRows());
        if (vb::Val(txtNum.Text()) < 1)
            return;
        // A count typed in the box keeps the focus there for its next digit and its Enter; a count set
        // from elsewhere opens the first kind cell.
        if (txtNum.hasFocus())
            return;
        ShowCell(kShape, 1);
        fpSpread.SetEditMode(true);
    });
}

void frmSampleInfo::txtNum_KeyDown(int& KeyCode, int)
{
    if (KeyCode != 13)
        return;
    txtNumModify();
    EndCountAtReturn(fpSpread);
}

void frmSampleInfo::txtNum_LostFocus()
{
    if (bNumClicked_)
        txtNumModify();
    bNumClicked_ = false;
}

void frmSampleInfo::txtNumModify()
{
    HandledErrLog(ErrLog::Form, Tag("txtNumModify"), [this] {
        long n = 0;
        if (!bNumClicked_) {
            n = CountOf(txtNum.Text());
        } else {
            nCurCol_ = fpSpread.MaxCols();
            nCurRow_ = fpSpread.MaxRows();
            n = vb::Trim(txtNum.Text()).isEmpty() ? 0 : CountOf(txtNum.Text());
        }
        // The rows a lowered count cuts off are kept, and a raised count shows them again as they were, so
        // that a new (empty) row comes only past them and is never saved over one of them. The save deletes
        // the stored samples they hold, once the user agreed.
        n = std::clamp<long>(n, 0, kMaxSamples);
        SampleLines().Resize(n);
        SampleLines().CutTexts().Resize(fpSpread, kColumns, n);
        SetSampleGrid(n);
        // The row the buttons act on is the one shown picked (the last one left, when the count cut it off).
        nCurRow_ = std::min(nCurRow_, fpSpread.MaxRows());
        ShowPickedRow();
    });
    bNumClicked_ = false;
}

void frmSampleInfo::cmdNext_Click()
{
    RunPageCommand(*this, Tag("cmdNext_Click"), kNextFailed, [this] {
        if (!CheckSAMPLE() || !SaveSAMPLE())
            return;
        HandledErrLog(ErrLog::Form, Tag("cmdNext_Click"), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
        if (CountRows(ProjectConnection(), QStringLiteral("GEO_SAMPLE_INFO where HOLE_CODE = ?"), {PageHole()}) < 1
            && forms::MsgBox(QStringLiteral("입력된 시료채취정보가 없습니다.\r\n입력하시겠습니까?."), forms::vbYesNo,
                             QStringLiteral("정보")) == forms::vbYes)
            return;
        OpenPageWithGrid(*this, QStringLiteral("frmMeterial"));
    });
}

void frmSampleInfo::cmdPrev_Click()
{
    RunPageCommand(*this, Tag("cmdPrev_Click"), kPreviousFailed, [this] {
        if (CheckSAMPLE()) {
            if (!SaveSAMPLE())
                return;  // told; the page stays
            HandledErrLog(ErrLog::Form, Tag("cmdPrev_Click"), [this] { ShowSavedPage(ProjectTreeView(), Name(), PageHole()); });
        } else if (!LeaveUnsaved()) {
            return;
        }
        GoBack();
    });
}

void frmSampleInfo::GoBack()
{
    if (HasSiteTests(PageHole())) {
        OpenFieldTestPage(*this);
        return;
    }
    Hide();
    MakeHoleCurrent(PageHole());
    ShowDataPage(QStringLiteral("frmLayerInfo"), QString());
    FocusDataPage(QStringLiteral("frmLayerInfo"));
}
