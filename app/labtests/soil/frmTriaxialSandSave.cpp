// The triaxial page's check and save: one transaction for what the page shows, the question before rows it
// no longer shows go, then the picture files.
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/labtests/soil/TriaxialSandTables.h"

#include "app/foundation/ButtonPictures.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridInputChecks.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/TestPictures.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/labtests/soil/SoilTestCounts.h"
#include "app/pagekit/PageOrder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/forms/TypedInput.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

using namespace frmTriaxialSandTables;

bool frmTriaxialSand::CheckTriaxialSand()
{
    bool result = false;
    HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("CheckTriaxialSand")), [this, &result] {
        const auto fail = [this](int Index, long c, long r, const QString& message) {
            WithFlag(showingCell_, [&] { SSTab.SetTab(Index); });
            SetActiveCell(fpSpread(Index), c, r);
            Inform(message);
        };
        grid::SpreadGrid& summary = fpSpread(0);
        const long columns = summary.MaxCols();
        for (long c = 1; c <= columns; ++c) {
            for (long r = 4; r <= 6; ++r) {
                const QString text = vb::Trim(GetCellText(summary, c, r));
                if (!text.isEmpty() && !CellNumber(text))
                    return fail(0, c, r, QString::fromUtf8(kSummaryMessages[r - 4]));
            }
        }
        for (int Index = 1; Index <= 2; ++Index) {
            grid::SpreadGrid& grid = fpSpread(Index);
            for (long c = 1; c <= grid.MaxCols(); ++c) {
                for (long r = 1; r <= grid.MaxRows(); ++r) {
                    const QString text = vb::Trim(GetCellText(grid, c, r));
                    if (!text.isEmpty() && !CellNumber(text))
                        return fail(Index, c, r, QStringLiteral("숫자를 입력하세요"));
                }
            }
        }
        result = true;
    });
    return result;
}

QStringList frmTriaxialSand::SpecimensLeaving(const std::array<bool, 3>& shown)
{
    QStringList leaving;
    const QString sample = mSampleCode;
    if (sample.isEmpty())
        return leaving;
    db::Connection& conn = ProjectConnection();
    for (int Index = 1; Index <= 2; ++Index) {
        const Specimens& s = kSpecimens[Index];
        const QString triCode = sample + QString::fromLatin1(s.type);
        if (shown[static_cast<std::size_t>(Index)]) {
            for (const QString& code : SpecimenLines(Index).Cut())
                leaving << vb::Mid(code, 6);
        } else if (CountRows(conn, QStringLiteral("GEO_TRIAXIAL_USUAL where SAMPLE_CODE = ? and TRI_CODE = ?"), {sample, triCode}) > 0 ||
                   CountRows(conn, QString::fromLatin1(s.table) + QStringLiteral(" where TRI_CODE = ?"), {triCode}) > 0) {
            leaving << vb::Mid(triCode, 6);
        }
    }
    return leaving;
}

bool frmTriaxialSand::SaveTriaxialSand()
{
    QString failure;
    bool refused = false;
    SaveWork work;
    work.sample = mSampleCode;
    const bool saved = HandledErrLog(ErrLog::Form, LogTag(QStringLiteral("SaveTriaxialSand")), [&] {
        if (work.sample.isEmpty())
            return;  // no sample on the page
        // Everything is read and checked before anything is written.
        work.types = SummaryTypes(work.sample);
        // The specimens of a type are written only under the summary row written for that type: a type the
        // summary does not show (unticked) goes with its stored specimens, and its hidden grid writes nothing.
        for (int Index = 1; Index <= 2; ++Index) {
            const QString triCode = work.sample + QString::fromLatin1(kSpecimens[Index].type);
            work.shown[static_cast<std::size_t>(Index)] =
                std::any_of(work.types.begin(), work.types.end(), [&triCode](const SummaryType& type) { return type.key == triCode; });
        }
        for (int Index = 1; Index <= 2; ++Index)
            ReadSpecimens(work, Index);
        // What the page no longer shows because of a count or an unticked type goes only when the user
        // says so; the specimens deleted with 삭제 go as the page shows.
        if (const QStringList leaving = SpecimensLeaving(work.shown); !leaving.isEmpty()) {
            if (!Confirm(QStringLiteral("%1 시험결과와 그 그림을 삭제하시겠습니까?").arg(leaving.join(QStringLiteral(", "))))) {
                refused = true;
                return;
            }
        }
        db::Connection& conn = ProjectConnection();
        db::Transaction transaction(conn);
        WriteSummary(conn, work);
        for (int Index = 1; Index <= 2; ++Index)
            WriteSpecimens(conn, work, Index);
        transaction.Commit();
        // The rows are committed: the edit state is what is stored now.
        SpecimensSaved(work);
    }, KeepDescription(&failure));
    if (refused)
        return false;
    if (!saved) {
        TellFailure(QStringLiteral("삼축압축시험 데이터를 저장할 수 없습니다."), failure);
        return false;
    }
    return Edits().StoreFiles(*this);  // the pictures picked go into the folder, those let go out of it
}

std::vector<frmTriaxialSand::SummaryType> frmTriaxialSand::SummaryTypes(const QString& sample)
{
    grid::SpreadGrid& summary = fpSpread(0);
    std::vector<SummaryType> types;
    for (long c = 1; c <= summary.MaxCols(); ++c) {
        // A type whose stored code names no test (a row of another program) is written under the code
        // a tick gives it: the sample's and the type's.
        QString key = GetCellText(summary, c, 0);
        if (key.isEmpty())
            key = vb::Mid(sample, 6) + GetCellText(summary, c, 1);
        SummaryType type{kProjectCode + key, {}};
        for (long r = 1; r <= 3; ++r) {
            const QString text = GetCellText(summary, c, r);
            // A blank text stays blank: the empty text, as the page has always written it.
            type.values.emplace_back(QString::fromLatin1(kSummaryColumns[r - 1]), text.isEmpty() ? QStringLiteral("") : text);
        }
        for (long r = 4; r <= 6; ++r)
            type.values.emplace_back(QString::fromLatin1(kSummaryColumns[r - 1]),
                                     StoredNumber(summary, c, r, QStringLiteral("기본정보")));
        types.push_back(std::move(type));
    }
    return types;
}

void frmTriaxialSand::ReadSpecimens(SaveWork& work, int Index)
{
    // The specimens shown are written under the numbers of their places, 1 on, each column one specimen:
    // one given nothing yet is stored with its cells blank, as the page shows it.
    if (!work.shown[static_cast<std::size_t>(Index)])
        return;
    grid::SpreadGrid& grid = fpSpread(Index);
    PageEdits::Lines& lines = SpecimenLines(Index);
    const QString triCode = work.sample + QString::fromLatin1(kSpecimens[Index].type);
    long order = 0;
    for (long c = 1; c <= grid.MaxCols(); ++c) {
        const QString stored = lines.Origin(c);
        std::vector<ColumnValue> values = SpecimenValues(Index, c);
        std::vector<ColumnValue> pictures = SpecimenPictures(Index, c);
        ++order;
        work.specimens[Index].push_back({stored, triCode + vb::Format(static_cast<double>(order), QStringLiteral("00")), order,
                                         std::move(values), std::move(pictures)});
    }
}

void frmTriaxialSand::WriteSummary(db::Connection& conn, const SaveWork& work)
{
    conn.Execute(QStringLiteral("delete from GEO_TRIAXIAL_USUAL where SAMPLE_CODE = ?"), work.sample);
    for (const SummaryType& type : work.types) {
        std::vector<ColumnValue> values{{QStringLiteral("SAMPLE_CODE"), work.sample}, {QStringLiteral("TRI_CODE"), type.key}};
        values.insert(values.end(), type.values.begin(), type.values.end());
        InsertRow(conn, QStringLiteral("GEO_TRIAXIAL_USUAL"), values);
    }
}

void frmTriaxialSand::DeleteSpecimens(db::Connection& conn, int Index, const QString& where, const db::Value& key)
{
    const QString table = QString::fromLatin1(kSpecimens[Index].table);
    conn.Execute(QStringLiteral("delete from %1 where %2").arg(table, where), key);
}

void frmTriaxialSand::WriteSpecimens(db::Connection& conn, SaveWork& work, int Index)
{
    const Specimens& s = kSpecimens[Index];
    const QString table = QString::fromLatin1(s.table);
    const QString codeColumn = QString::fromLatin1(s.code);
    const QString byCode = codeColumn + QStringLiteral(" = ?");
    if (!work.shown[static_cast<std::size_t>(Index)]) {
        DeleteSpecimens(conn, Index, QStringLiteral("TRI_CODE = ?"), work.sample + QString::fromLatin1(s.type));
        return;
    }
    PageEdits::Lines& lines = SpecimenLines(Index);
    for (const QStringList& gone : {lines.Deleted(), lines.Cut()})
        for (const QString& code : gone)
            DeleteSpecimens(conn, Index, byCode, code);
    // The stored specimens move to their places first, through names no specimen holds, so that no code
    // taken meets one still to move.
    std::vector<const SavedSpecimen*> moving;
    for (const SavedSpecimen& sp : work.specimens[Index])
        if (!sp.stored.isEmpty() && sp.stored != sp.testCode)
            moving.push_back(&sp);
    for (const SavedSpecimen* sp : moving)
        conn.Execute(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(table, codeColumn), QStringLiteral("#") + sp->stored,
                     sp->stored);
    for (const SavedSpecimen* sp : moving)
        conn.Execute(QStringLiteral("update %1 set %2 = ?, %3 = ? where %2 = ?").arg(table, codeColumn, QString::fromLatin1(s.order)),
                     {sp->testCode, static_cast<double>(sp->order), QStringLiteral("#") + sp->stored});
    for (const SavedSpecimen& sp : work.specimens[Index]) {
        std::vector<ColumnValue> values{{QString::fromLatin1(s.order), static_cast<double>(sp.order)}, {codeColumn, sp.testCode}};
        values.insert(values.end(), sp.values.begin(), sp.values.end());
        values.insert(values.end(), sp.pictures.begin(), sp.pictures.end());
        if (CountRows(conn, table + QStringLiteral(" where ") + byCode, {sp.testCode}) > 0) {
            UpdateRows(conn, table, values, byCode, {sp.testCode});
        } else {
            values.emplace(values.begin(), QStringLiteral("TRI_CODE"), work.sample + QString::fromLatin1(s.type));
            InsertRow(conn, table, values);
        }
    }
}

void frmTriaxialSand::SpecimensSaved(const SaveWork& work)
{
    // The types unticked are gone with their rows: a tick again starts a blank column.
    Edits().HeldRows(kUntickedTypes).clear();
    for (int Index = 1; Index <= 2; ++Index) {
        QStringList keys;
        for (const SavedSpecimen& sp : work.specimens[Index])
            keys << sp.testCode;
        // The lines are the specimens written, in their order, each keeping its pictures under its new key.
        PageEdits::Lines& lines = SpecimenLines(Index);
        if (ListedSample() == work.sample && work.shown[static_cast<std::size_t>(Index)]) {
            lines.CutTexts().Forget();  // the columns cut off by a count are stored no more
            WriteLabels(Index);
        } else if (ListedSample() == work.sample) {
            // The specimens of a type unticked are gone: its grid starts empty when it is ticked again.
            txtTestNum(Index).SetText(QStringLiteral("0"));
            SetGrid(Index, 0);
        }
        lines.Saved(keys);
    }
}

std::vector<TestEntryForm::ColumnValue> frmTriaxialSand::SpecimenValues(int Index, long c)
{
    grid::SpreadGrid& grid = fpSpread(Index);
    const Specimens& s = kSpecimens[Index];
    const QString where = QString::fromLatin1(s.type);
    std::vector<ColumnValue> values;
    for (long r = 1; r <= RowsOf(Index); ++r)
        values.emplace_back(QString::fromLatin1((*s.rows)[static_cast<std::size_t>(r - 1)].column), StoredNumber(grid, c, r, where));
    return values;
}

std::vector<TestEntryForm::ColumnValue> frmTriaxialSand::SpecimenPictures(int Index, long c)
{
    // A slot without a picture stores none: a picture removed on the page goes from its row with the save.
    const PageEdits::Lines& lines = SpecimenLines(Index);
    std::vector<ColumnValue> pictures;
    for (int k = 1; k <= 2; ++k) {
        const QString name = lines.PictureName(c, k);
        const bool none = name.isEmpty();
        pictures.emplace_back(QStringLiteral("GRAPH_IMAGE%1").arg(k), none ? db::Value() : db::Value(name));
        pictures.emplace_back(QStringLiteral("GRAPH_LOCAL%1").arg(k), none ? db::Value() : db::Value(lines.PictureLocal(c, k)));
    }
    return pictures;
}
