// Lowering a borehole count: the project page's CB count from 999 to 0 (Enter in the box, the question
// answered OK), on a generated project whose 999 CB boreholes each have a header with a position and a
// row in every table that carries a hole code (as HOLE_CODE, or inside a SAMPLE_CODE or a TRI_CODE).
// The measure holds what the user waits for: the removal in one transaction, the markers leaving the
// real map control, the new hole list and the project tree built anew. Target: under 0.5 s.
#include "app/entry/HoleRemoval.h"
#include "app/entry/frmProject.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/MainInfo.h"
#include "app/pagekit/ProjectTree.h"
#include "bench/support/BenchRun.h"
#include "bench/support/ProgramBenchStart.h"
#include "platform/db/Connection.h"
#include "platform/forms/Interaction.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kHoles = 999;

// Answers the count question with OK and counts every box, so that a failure the page tells is seen.
class AnswerOk : public forms::Interaction {
public:
    int boxes = 0;
    int MsgBox(const QString&, int, const QString&) override { return ++boxes, forms::vbOK; }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    forms::FileDialogResult ShowOpen(const forms::FileDialogRequest&) override { return {}; }
    forms::FileDialogResult ShowSave(const forms::FileDialogRequest&) override { return {}; }
    std::optional<QColor> ShowColor(const QColor&) override { return {}; }
    std::optional<QFont> ShowFont(const QFont&) override { return {}; }
};

// The value a generated row gives a column that must hold one: the hole's code where the column
// carries it, the code followed by the column's name otherwise (unique per hole and column).
QString ColumnValue(const QString& column, const QString& code)
{
    const QString upper = column.toUpper();
    if (upper == QLatin1String("HOLE_CODE"))
        return code;
    if (upper == QLatin1String("SAMPLE_CODE"))
        return code + QStringLiteral("SS01");
    if (upper == QLatin1String("TRI_CODE"))
        return code + QStringLiteral("UD01CU");
    if (upper == QLatin1String("PROJECT_CODE"))
        return kProjectCode;
    return code + upper;
}

// The pristine project: 999 CB boreholes, each with a row in every keyed table.
QString Generate(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("Pristine.mdb"));
    if (!QFile::copy(TemplateDatabasePath(), path))
        throw std::runtime_error("the template database could not be copied");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    db::Connection conn;
    conn.Open(ProjectConnectionString(path));
    db::Transaction unit(conn);
    conn.Execute(QStringLiteral("INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, HOLE_CB_NUM, HOLE_SB_NUM, "
                                "HOLE_BB_NUM, HOLE_TB_NUM, HOLE_BH_NUM, HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM) "
                                "VALUES ('P0142', '대규모 조사', ?, 0, 0, 0, 0, 0, 0)"),
                 {kHoles});
    for (const HoleRemoval::KeyedTable& table : HoleRemoval::HoleTables(conn)) {
        // Every column that is part of the key or must not be empty gets a value.
        QStringList columns;
        db::Recordset info = conn.Execute(QStringLiteral("select name, \"notnull\", pk from pragma_table_info(?)"),
                                          {QString(table.table).remove(u'"')});
        for (; !info.EOF_(); info.MoveNext()) {
            const QString name = info.Fields(0).ToString();
            const QString upper = name.toUpper();
            if (upper == QLatin1String("HOLE_CODE") || upper == QLatin1String("SAMPLE_CODE") ||
                upper == QLatin1String("TRI_CODE") || info.Fields(1).ToDouble() != 0 || info.Fields(2).ToDouble() != 0)
                columns << name;
        }
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(table.table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        for (int n = 1; n <= kHoles; ++n) {
            const QString code = MakeHoleCode(QStringLiteral("CB"), n);
            std::vector<db::Value> values;
            for (const QString& column : columns)
                values.emplace_back(ColumnValue(column, code));
            conn.Execute(insert, values);
        }
    }
    // The headers carry positions, so that every borehole has its marker on the map.
    conn.Execute(QStringLiteral("update GEO_HEADER set HOLE_NAME = substr(HOLE_CODE, 6), "
                                "HOLE_LOCATION_TM_X = 200000 + cast(substr(HOLE_CODE, 8) as integer), "
                                "HOLE_LOCATION_TM_Y = 500000 + cast(substr(HOLE_CODE, 8) as integer)"));
    unit.Commit();
    return path;
}

// Opens a fresh copy of the pristine project as the program does, with the markers on the map, the
// tree loaded and the project page showing the stored counts.
frmProject& OpenCopy(const QString& pristine, const QString& work)
{
    gConn.reset();
    QFile::remove(work);
    if (!QFile::copy(pristine, work))
        throw std::runtime_error("the project could not be copied");
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
    gDBPath = work;
    gImagePath = QFileInfo(work).path() + QStringLiteral("/Image");
    gConn = std::make_unique<db::Connection>();
    gConn->Open(ProjectConnectionString(work));
    if (!CreateHoleNum())
        throw std::runtime_error("the hole list could not be built");
    MainInfo& main = forms::Instance<MainInfo>();
    if (!main.MoveProject())
        throw std::runtime_error("the boreholes could not be put on the map");
    LoadProjectTree(QStringLiteral("None"));
    frmProject& page = forms::Instance<frmProject>();
    page.SettingProject();
    page.Show();
    QApplication::processEvents();
    return page;
}

void BM_LowerCountTo0(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString pristine = Generate(dir);
    const QString work = dir.filePath(QStringLiteral("Site.mdb"));
    auto* answers = new AnswerOk;
    std::unique_ptr<forms::Interaction> previous = forms::SetInteraction(std::unique_ptr<forms::Interaction>(answers));
    forms::Instance<MainInfo>().Show();
    for (auto _ : state) {
        state.PauseTiming();
        frmProject& page = OpenCopy(pristine, work);
        answers->boxes = 0;
        state.ResumeTiming();

        page.txtCBNum.SetText(QStringLiteral("0"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&page.txtCBNum, &enter);
        QApplication::processEvents();

        state.PauseTiming();
        const long left = CountRows(*gConn, QStringLiteral("GEO_HEADER"), {});
        if (answers->boxes != 1 || left != 0 || page.StoredCount(0) != 0 || !gHoleNums.isEmpty())
            state.SkipWithError("the boreholes were not removed");
        state.ResumeTiming();
    }
    state.counters["holes"] = kHoles;
    state.counters["tables"] = static_cast<double>(HoleRemoval::HoleTables(*gConn).size());
    forms::UnloadAll();
    gConn.reset();
    forms::SetInteraction(std::move(previous));
}
BENCHMARK(BM_LowerCountTo0)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    ProgramBenchStart start(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    return RunBenchmarksCounted();
}
