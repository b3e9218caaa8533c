// The rock uniaxial page.
#include "app/labtests/rock/frmRockUniaxial.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>

namespace {

const DataPageRegistration<frmRockUniaxial> registration(QStringLiteral("frmRockUniaxial"));

const RockPageParameters kPage{
    "frmRockUniaxial", "암석일축압축시험", /*pageNumber*/ 6, "GEO_ROCK_UNIAXIAL", "RUNI_CODE", "N", "ROCK_UNIAXIAL",
    "RockUniaxial", "Uniaxial", "cmdPic_Delete", /*pictures*/ 2, /*rows*/ 12, /*labelWidth*/ 17,
    /*focusOnlyAtOne*/ false, /*editAlways*/ true, /*fitRows*/ true, /*plainNoColumnBox*/ false,
    /*attachNeedsColumn*/ true, /*loadsItself*/ false};

const QString kNone = QStringLiteral("0");
constexpr long kVpRow = 6;
constexpr long kVsRow = 7;
constexpr int kSlots = 2;  // the pictures of a test

}  // namespace

frmRockUniaxial::frmRockUniaxial() : RockTestForm(kPage)
{
    Label_Img(0).SetCaption(QStringLiteral("Stress-Strain그래프를 입력하세요."));
    Label_Img(1).SetCaption(QStringLiteral("파괴형태 그림을 입력하세요."));
}

const std::vector<RockTestForm::RowField>& frmRockUniaxial::Fields() const
{
    // Rows 6 and 7 (Vp and Vs) are kept together in RUNI_WAVEV.
    static const std::vector<RowField> fields{
        {1, "RUNI_DEPTH_FROM"}, {2, "RUNI_DEPTH_TO"}, {3, "RUNI_LENGTH"},       {4, "RUNI_DIA"},
        {5, "RUNI_GS"},         {8, "RUNI_POROSITY"}, {9, "RUNI_ABS"},          {10, "RUNI_UNI_STRENGTH"},
        {11, "RUNI_YOUNG"},     {12, "RUNI_POISSON"},
    };
    return fields;
}

const std::vector<RockTestForm::RowLabel>& frmRockUniaxial::Labels() const
{
    static const std::vector<RowLabel> labels{
        {0, "시험번호", 1, "시험번호"},
        {1, "심도", 2, "심도 From(m)"},
        {2, nullptr, 0, "심도 To(m)"},
        {3, "시료", 2, "길이(H, cm)"},
        {4, nullptr, 0, "직경(D, cm)"},
        {5, "시험결과", 8, "비중(Gs)"},
        {6, nullptr, 0, "P파속도(Vp, m/sec)"},
        {7, nullptr, 0, "S파속도(Vs, m/sec)"},
        {8, nullptr, 0, "공극율(%)"},
        {9, nullptr, 0, "흡수율(%)"},
        {10, nullptr, 0, "일축압축강도(Kgf/\u33A0)"},
        {11, nullptr, 0, "Young's Modulus(E, Kgf/\u33A0)"},
        {12, nullptr, 0, "Poisson's Ratio(\u03BD)"},
    };
    return labels;
}

QStringList frmRockUniaxial::PictureList(bool local) const
{
    const PageEdits::Lines* lines = Edits().FindLines(kTestColumns);
    QStringList list{QString()};
    const long columns = PictureColumns();
    for (long c = 1; c <= columns; ++c) {
        for (int k = 1; k <= kSlots; ++k) {
            const PageEdits::Picture* picture = lines ? lines->PictureOf(c, k) : nullptr;
            list << (!picture || picture->name.isEmpty() ? kNone : local ? picture->local : picture->name);
        }
    }
    return list;
}

long frmRockUniaxial::PictureColumns() const
{
    const PageEdits::Lines* lines = Edits().FindLines(kTestColumns);
    if (!lines)
        return fpSpread.MaxCols();
    long n = lines->CutTexts().LastLine(fpSpread.MaxCols());
    for (long c = n + 1; !lines->Key(c).isEmpty(); ++c)
        if (!lines->PictureSlots(c).empty())
            n = c;
    return n;
}

void frmRockUniaxial::FocusFirstCell()
{
    if (BoxNumber(txtTestNum) >= 1)
        RockTestForm::FocusFirstCell();
}

// --- load and save ----------------------------------------------------------------------------------

void frmRockUniaxial::LoadColumn(long c, const db::Recordset& rs)
{
    RockTestForm::LoadColumn(c, rs);
    // A null value is a blank cell. What cannot be read whole is shown as far as it goes and logged; the
    // later rows still load.
    QStringList unread;
    const QString text = TextOf(rs, "RUNI_WAVEV");
    const QStringList parts = text.split(u',');
    for (int i = 0; i < 2; ++i) {
        const QString part = vb::Trim(parts.value(i));
        const std::optional<double> n = CellNumber(part);
        SetCellText(fpSpread, c, i == 0 ? kVpRow : kVsRow, n ? vb::CStr(*n) : part);
    }
    // (null, or two parts each a number or blank)
    bool waveWhole = text.isEmpty() || parts.size() == 2;
    for (const QString& part : parts)
        waveWhole = waveWhole && (vb::Trim(part).isEmpty() || CellNumber(part).has_value());
    if (!waveWhole)
        unread << QStringLiteral("RUNI_WAVEV '%1'").arg(text);
    if (!unread.isEmpty() && gLogFormErrors)
        WriteErrLog(LogTag(QStringLiteral("SettingUniaxial")) +
                        QStringLiteral("시험 %1: 읽을 수 없는 값 %2").arg(GetCellText(fpSpread, c, 0), unread.join(QStringLiteral(", "))),
                    kFormLogFile);
}

void frmRockUniaxial::LoadPictures(long k, const db::Recordset& rs)
{
    for (int p = 1; p <= kSlots; ++p) {
        const db::Value& image = rs.Fields(QStringLiteral("GRAPH_IMAGE%1").arg(p));
        const db::Value& local = rs.Fields(QStringLiteral("GRAPH_LOCAL%1").arg(p));
        TestLines().LoadPicture(k, p, PictureFolder(), image.IsNull() ? QString() : image.ToString(),
                                local.IsNull() ? kNone : local.ToString());
    }
}

void frmRockUniaxial::ShowLoadedPictures() { ShowColumnPictures(1); }

void frmRockUniaxial::ShowColumnPictures(long c)
{
    for (int i = 0; i < kSlots; ++i)
        ShowLinePictureIn(i, TestLines().PictureOf(c, i + 1));
}

void frmRockUniaxial::ClearPictureBoxes()
{
    for (int i = 0; i < kSlots; ++i)
        ShowLinePictureIn(i, nullptr);
}

RockTestForm::Values frmRockUniaxial::ColumnValues(long c)
{
    Values values = RockTestForm::ColumnValues(c);
    // Both velocities in one text, "Vp , Vs"; a blank velocity is left out of it (no "0" for it), and
    // two blank ones leave the text null.
    const QString vp = vb::Trim(GetCellText(fpSpread, c, kVpRow));
    const QString vs = vb::Trim(GetCellText(fpSpread, c, kVsRow));
    values.emplace_back(QStringLiteral("RUNI_WAVEV"),
                        vp.isEmpty() && vs.isEmpty() ? db::Value() : db::Value(vp + QStringLiteral(" , ") + vs));
    return values;
}

RockTestForm::Values frmRockUniaxial::PictureValues(long c)
{
    // Both pictures of the test, a picture it has not (removed, or a blank test) as none.
    Values values;
    for (int k = 1; k <= kSlots; ++k) {
        const PageEdits::Picture* picture = TestLines().PictureOf(c, k);
        const bool none = !picture || picture->name.isEmpty();
        values.emplace_back(QStringLiteral("GRAPH_IMAGE%1").arg(k), none ? db::Value() : db::Value(picture->name));
        values.emplace_back(QStringLiteral("GRAPH_LOCAL%1").arg(k),
                            none ? db::Value() : db::Value(picture->local == kNone ? QString() : picture->local));
    }
    return values;
}

// --- pictures ---------------------------------------------------------------------------------------

void frmRockUniaxial::cmdPicture_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPicture_Click")), [&] {
        if (SelectedCol < 1 || SelectedRow < 0 || SelectedCol > fpSpread.MaxCols())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        if (cmbSampleNum.Text().isEmpty())
            return Inform(QStringLiteral("시료번호를 선택하세요!"));
        const QString name = MakeImageName(3, ComboCode(), vb::Trim(GetCellText(fpSpread, SelectedCol, 0)),
                                           QString::number(Index + 1), QStringLiteral(".jpg"));
        const QString picked = PickLinePicture(*this, TestLines(), SelectedCol, Index + 1, CommonDialog, PictureFolder(),
                                               name, StoredCopyPicked::Taken);
        if (picked.isEmpty())
            return;  // cancelled
        ShowLinePictureIn(Index, TestLines().PictureOf(SelectedCol, Index + 1));
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림 파일을 넣을 수 없습니다."), failure);
}

void frmRockUniaxial::PicDelete_Click(int Index)
{
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmdPic_Delete_Click")), [&] {
        if (SelectedCol < 1 || SelectedRow < 0 || SelectedCol > fpSpread.MaxCols())
            return Inform(QStringLiteral("샘플 컬럼을 선택하세요!"));
        // The page alone: the test is saved without the picture and its file goes after that save.
        TestLines().RemovePicture(SelectedCol, Index + 1);
        ShowLinePictureIn(Index, nullptr);
        Edits().NoteTyped();
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("그림을 삭제할 수 없습니다."), failure);
}

// --- insert and delete ------------------------------------------------------------------------------

void frmRockUniaxial::NamePicturesByNumber(long first)
{
    PageEdits::Lines& lines = TestLines();
    for (long c = std::max(first, 1L); !lines.Key(c).isEmpty(); ++c)
        for (int k = 1; k <= kSlots; ++k)
            lines.RenamePicture(c, k, MakeImageName(3, ComboCode(), QString::number(c), QString::number(k),
                                                    QStringLiteral(".jpg")));
}

void frmRockUniaxial::cmInsert_Click()
{
    // Nothing is written (see the class comment): the pictures of the tests behind the new one take the
    // names of their new numbers with the save.
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmInsert_Click")), [&] {
        const long pos = std::clamp(SelectedCol, 0L, fpSpread.MaxCols());
        InsertTestColumn();
        NamePicturesByNumber(pos + 2);  // the columns cut off move on with the ones shown
        ClearPictureBoxes();
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("시험을 삽입할 수 없습니다."), failure);
}

void frmRockUniaxial::cmDelete_Click()
{
    // Nothing is written: the test of the picked column and its pictures go with the save, the tests
    // behind it take their new numbers then, their pictures the names of them.
    QString failure;
    const bool done = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("cmDelete_Click")), [&] {
        const long gone = SelectedCol, columns = fpSpread.MaxCols();
        if (BoxNumber(txtTestNum) < 1 || gone < 1 || gone > columns)
            return;
        RemoveTestColumn(gone);
    }, KeepDescription(&failure));
    if (!done)
        TellFailure(QStringLiteral("시험을 삭제할 수 없습니다."), failure);
}

void frmRockUniaxial::RemoveTestColumn(long gone)
{
    // The pictures of the column go with its line (their stored files with the save); the columns cut off
    // move with the ones shown.
    DeleteTestColumn(gone);
    NamePicturesByNumber(gone);
    ClearPictureBoxes();
}

void frmRockUniaxial::PicturesAfterSave(const QStringList&)
{
    // The pictures are the tests' own: those of the tests deleted, and of those a count cut off (deleted
    // with the save, the user said so), go with their lines (Lines::Saved, PageEdits::StoreFiles).
}
