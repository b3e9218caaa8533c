// Opening the project tree of a large project: LoadProjectTree("None") on generated projects of 700 and
// 6,993 holes (100 and 999 of each of the seven hole types, every hole with a header and a test
// selection), beside the same statements, in the same order and with the same values, run directly
// through SQLite's C API, each prepared once, in one read transaction.
#include "app/foundation/DbConnection.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/MainInfo.h"
#include "app/pagekit/ProjectTree.h"
#include "bench/support/BenchRun.h"
#include "bench/support/ProgramBenchStart.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Text(sqlite3_stmt* stmt, int col)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

// A generated project database in a folder of its own.
struct GeneratedProject {
    QTemporaryDir dir;
    QString path;
    QStringList holeCodes;  // every hole, in the order of the hole list
};

// Every hole of `perType` holes of each type: a header (every fifth without a name), a test selection
// (field tests for every other hole, the nine laboratory flags in a rotating pattern), none to two
// layers, none to two samples, a field test for a third of the holes whose field tests are selected,
// and a rock test for every seventh hole. The soil test tables hold a few rows, as a project begun.
std::unique_ptr<GeneratedProject> Generate(int perType)
{
    auto project = std::make_unique<GeneratedProject>();
    if (!project->dir.isValid())
        throw std::runtime_error("no temporary folder");
    project->path = project->dir.filePath(QStringLiteral("Large.mdb"));
    if (!QFile::copy(TemplateDatabasePath(), project->path))
        throw std::runtime_error("the template database could not be copied");
    QFile::setPermissions(project->path, QFile::ReadOwner | QFile::WriteOwner);

    db::Connection conn;
    conn.Open(ProjectConnectionString(project->path));
    db::Transaction unit(conn);
    conn.Execute(QStringLiteral(
                     "INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME, HOLE_CB_NUM, HOLE_SB_NUM, HOLE_BB_NUM, "
                     "HOLE_TB_NUM, HOLE_BH_NUM, HOLE_TESTPITT_NUM, HOLE_ORGERBORING_NUM) "
                     "VALUES ('P0142', '대규모 조사', ?, ?, ?, ?, ?, ?, ?)"),
                 {perType, perType, perType, perType, perType, perType, perType});
    conn.Execute(QStringLiteral("INSERT INTO GEO_TOPO_GEOLOGY (PROJECT_CODE, TGEO_TOPOGRAPHY) VALUES ('P0142', '구릉지')"));
    int i = 0;
    for (const HoleType& type : HoleTypes()) {
        for (int n = 1; n <= perType; ++n, ++i) {
            const QString code = MakeHoleCode(type.type, n);
            project->holeCodes << code;
            const db::Value name = i % 5 == 0 ? db::Value() : db::Value(QStringLiteral("%1-%2").arg(type.type).arg(n));
            conn.Execute(QStringLiteral("INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME) VALUES ('P0142', ?, ?)"),
                         code, name);
            const int labCheck = i % 2;
            std::vector<db::Value> selection{code, labCheck};
            for (int k = 0; k < 9; ++k)
                selection.emplace_back((i + k) % 3 != 0 ? 1 : 0);
            conn.Execute(QStringLiteral(
                             "INSERT INTO GEO_SELECTCLASS_INFO (HOLE_CODE, LAB_CHECK, SAND_CLASSIFICATION, SAND_CBR, "
                             "SAND_CONSOLIDATION, SAND_UNCONFINEDCOMP, SAND_TRIAXIAL, ROCK_UNIXIAL, ROCK_TRIAXIAL, "
                             "ROCK_LOADPOINT, ROCK_JOINTSHEAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         selection);
            for (int layer = 1; layer <= i % 3; ++layer)
                conn.Execute(QStringLiteral("INSERT INTO GEO_LAYER_INFO (HOLE_CODE, LAYER_CODE) VALUES (?, ?)"), code,
                             code + QStringLiteral("%1").arg(layer, 2, 10, QLatin1Char('0')));
            for (int sample = 1; sample <= (i / 2) % 3; ++sample)
                conn.Execute(QStringLiteral("INSERT INTO GEO_SAMPLE_INFO (HOLE_CODE, SAMPLE_CODE) VALUES (?, ?)"), code,
                             MakeSampleCode(code, QStringLiteral("SS"), sample));
            if (labCheck == 1 && i % 3 == 0)
                conn.Execute(QStringLiteral("INSERT INTO GEO_SITETEST (HOLE_CODE) VALUES (?)"), code);
            if (i % 7 == 0)
                conn.Execute(QStringLiteral("INSERT INTO GEO_ROCK_UNIAXIAL (HOLE_CODE, RUNI_CODE) VALUES (?, ?)"), code,
                             code + QStringLiteral("R01"));
        }
    }
    for (int k = 0; k < 20; ++k)
        conn.Execute(QStringLiteral("INSERT INTO GEO_CBR_COMPAC (SAMPLE_CODE) VALUES (?)"),
                     MakeSampleCode(project->holeCodes[k * 3], QStringLiteral("SS"), 1));
    unit.Commit();
    return project;
}

const GeneratedProject& Project(int perType)
{
    static std::map<int, std::unique_ptr<GeneratedProject>> projects;
    auto& project = projects[perType];
    if (!project)
        project = Generate(perType);
    return *project;
}

// Opens the generated project as the program does before it loads the tree.
void OpenProject(const GeneratedProject& project)
{
    gDBPath = project.path;
    gConn = std::make_unique<db::Connection>();
    gConn->Open(ProjectConnectionString(gDBPath));
    if (!CreateHoleNum())
        throw std::runtime_error("the hole list could not be built");
}

// The nodes the tree of the project holds, counted with plain SQL on its database: the project's node
// and its three (project, topography, holes), then for every hole the list numbers from the project's
// hole counts its node and either its whole branch of 16 (where the hole has a header and a test
// selection) or the three first nodes.
std::size_t ExpectedNodes(const GeneratedProject& project)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(project.path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("the project could not be opened");
    }
    auto single = [db](const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        long long value = -1;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        if (value < 0)
            throw std::runtime_error(std::string("no count from ") + sql);
        return static_cast<std::size_t>(value);
    };
    const std::size_t holes = single(
        "select HOLE_CB_NUM + HOLE_SB_NUM + HOLE_BB_NUM + HOLE_TB_NUM + HOLE_BH_NUM + HOLE_TESTPITT_NUM + "
        "HOLE_ORGERBORING_NUM from GEO_PROJECT_INFO");
    const std::size_t branches = single(
        "select count(distinct A.HOLE_CODE) from GEO_HEADER A join GEO_SELECTCLASS_INFO B on B.HOLE_CODE = A.HOLE_CODE");
    sqlite3_close(db);
    return 4 + holes * 4 + branches * 13;
}

// The tree as text, a line a node: its depth, key and label, children in their order.
void DumpNode(const forms::Node& node, int depth, std::string& out)
{
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + node.Key().toStdString() + " " +
           node.Text().toStdString() + "\n";
    for (forms::Node child = node.Child(); !child.IsNothing(); child = child.Next())
        DumpNode(child, depth + 1, out);
}

// The tree the project must give, as DumpNode writes it: the labels of the holes read with plain SQL
// (the hole's number, with its name in brackets where it has one), every hole with its whole branch
// (each has a header and a test selection), the holes in the order of the hole list.
std::string ExpectedTree(const GeneratedProject& project)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(project.path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("the project could not be opened");
    }
    std::map<std::string, std::string> labels;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "select HOLE_CODE, HOLE_NAME from GEO_HEADER", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string code = Text(stmt, 0);
            const std::string no = code.substr(5);
            labels[code] = sqlite3_column_type(stmt, 1) == SQLITE_NULL ? no : no + " (" + Text(stmt, 1) + ")";
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);

    const QString file = QFileInfo(project.path).fileName();
    std::string out = "projectName " + file.toStdString() + "\n  Project 프로젝트 정보\n  Topology 지형지질 정보\n  Hole 시추공 정보\n";
    for (const QString& code : project.holeCodes) {
        const std::string no = code.mid(5).toStdString();
        const auto label = labels.find(code.toStdString());
        out += "    " + no + "Hole " + (label == labels.end() ? std::string("(no header)") : label->second) + "\n";
        const char* const first[][2] = {{"Class", "시험항목정보"},     {"Layer", "지층 정보"},
                                        {"Lab", "기본현장시험정보"},   {"Sample", "시료채취정보"},
                                        {"Meterial", "기본물성시험정보"}};
        for (const auto& node : first)
            out += "      " + no + node[0] + " " + node[1] + "\n";
        out += "      " + no + "Sand 토사시험\n";
        const char* const sand[][2] = {{"Sandgrain", "입도시험"},
                                       {"Sandput", "다짐시험"},
                                       {"Sandconsolidation", "압밀시험"},
                                       {"Sanduniaxial", "일축압축시험"},
                                       {"Sandtriaxial", "삼축압축시험"}};
        for (const auto& node : sand)
            out += "        " + no + node[0] + " " + node[1] + "\n";
        out += "      " + no + "Rock 암석시험\n";
        const char* const rock[][2] = {{"Rockuniaxial", "일축압축시험"},
                                       {"Rocktriaxial", "삼축압축시험"},
                                       {"RockPointLoad", "점하중시험"},
                                       {"RockJointshear", "절리면전단시험"}};
        for (const auto& node : rock)
            out += "        " + no + node[0] + " " + node[1] + "\n";
    }
    return out;
}

// The first line where two dumps differ, with its number, for the error message.
std::string FirstDifference(const std::string& got, const std::string& expected)
{
    std::size_t line = 1, a = 0, b = 0;
    for (;;) {
        const std::size_t ea = got.find('\n', a), eb = expected.find('\n', b);
        const std::string la = ea == std::string::npos ? got.substr(a) : got.substr(a, ea - a);
        const std::string lb = eb == std::string::npos ? expected.substr(b) : expected.substr(b, eb - b);
        if (la != lb)
            return "line " + std::to_string(line) + ": the tree has '" + la + "', the database gives '" + lb + "'";
        if (ea == std::string::npos || eb == std::string::npos)
            return "the dumps differ in length";
        a = ea + 1;
        b = eb + 1;
        ++line;
    }
}

// Ends the benchmark with an error unless the tree holds the nodes the raw statements count, with the
// labels and in the places the database gives; the counters "nodes" and "checked" tell the reading.
void CheckTree(benchmark::State& state, const GeneratedProject& project, forms::TreeView& tree)
{
    static std::string message;
    const std::size_t nodes = static_cast<std::size_t>(tree.Nodes.Count());
    const std::size_t expected = ExpectedNodes(project);
    state.counters["nodes"] = static_cast<double>(nodes);
    if (nodes != expected) {
        message = "the tree holds " + std::to_string(nodes) + " nodes, the database " + std::to_string(expected);
        state.SkipWithError(message.c_str());
        return;
    }
    std::string dump;
    DumpNode(tree.Nodes(QStringLiteral("projectName")), 0, dump);
    const std::string want = ExpectedTree(project);
    if (dump != want) {
        message = "the tree's labels or structure differ from the database: " + FirstDifference(dump, want);
        state.SkipWithError(message.c_str());
        return;
    }
    state.counters["checked"] = 1;
}

void BM_LoadProjectTree(benchmark::State& state)
{
    const GeneratedProject& project = Project(static_cast<int>(state.range(0)));
    OpenProject(project);
    forms::Instance<MainInfo>().Show();
    for (auto _ : state) {
        // Each load opens the project into an empty tree, as after the project was closed: the
        // previous tree goes outside the measure.
        state.PauseTiming();
        ClearProjectTree();
        QApplication::processEvents();
        state.ResumeTiming();
        LoadProjectTree(QStringLiteral("None"));
        QApplication::processEvents();
    }
    CheckTree(state, project, ProjectTreeView());
    state.counters["holes"] = static_cast<double>(project.holeCodes.size());
    ClearProjectTree();
    forms::UnloadAll();
    gConn.reset();
}
BENCHMARK(BM_LoadProjectTree)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);

// One prepared statement, stepped through its rows with every column read as the record set reads it.
class Raw {
public:
    Raw(sqlite3* db, const char* sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Raw() { sqlite3_finalize(stmt_); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    // Runs with the texts bound in order; calls `row` for each row.
    template <typename RowFn>
    void Run(std::initializer_list<const std::string*> params, RowFn&& row)
    {
        sqlite3_reset(stmt_);
        int index = 1;
        for (const std::string* p : params)
            sqlite3_bind_text(stmt_, index++, p->data(), static_cast<int>(p->size()), SQLITE_STATIC);
        const int columns = sqlite3_column_count(stmt_);
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(sqlite3_column_name(stmt_, c));
        int rc;
        while ((rc = sqlite3_step(stmt_)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt_, c)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(stmt_, c)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(stmt_, c)); break;
                case SQLITE_NULL: break;
                default: benchmark::DoNotOptimize(sqlite3_column_text(stmt_, c));
                }
            }
            row(stmt_);
        }
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    void Run(std::initializer_list<const std::string*> params)
    {
        Run(params, [](sqlite3_stmt*) {});
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};


void BM_RawStatements(benchmark::State& state)
{
    const GeneratedProject& project = Project(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(project.path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("the project could not be opened");
    std::vector<std::string> codes;
    for (const QString& code : project.holeCodes)
        codes.push_back(code.toStdString());
    const std::string projectCode = "P0142";
    {
        Raw projectInfo(db, "select * from geo_project_info");
        Raw holeRows(db, "select A.HOLE_CODE, A.HOLE_NAME, B.* from GEO_HEADER A, GEO_SELECTCLASS_INFO B "
                         "where A.HOLE_CODE =? and B.HOLE_CODE =?");
        Raw topo(db, "select * from GEO_TOPO_GEOLOGY where project_code =?");
        Raw headers(db, "select HOLE_CODE, HOLE_NAME from GEO_HEADER order by HOLE_CODE");
        Raw selection(db, "select HOLE_CODE from GEO_SELECTCLASS_INFO GROUP BY HOLE_CODE");
        Raw layers(db, "select HOLE_CODE from GEO_LAYER_INFO where HOLE_CODE = ?");
        Raw samples(db, "select HOLE_CODE from GEO_SAMPLE_INFO where HOLE_CODE = ?");
        Raw lab(db, "select HOLE_CODE, LAB_CHECK from GEO_SELECTCLASS_INFO");
        Raw siteTests(db, "select HOLE_CODE from GEO_SITETEST where HOLE_CODE = ?");
        Raw holeSelection(db, "select * from GEO_SELECTCLASS_INFO where HOLE_CODE =?");
        const std::array<const char*, 9> countTexts{
            "select count(*) AS co from geo_classification where substr(sample_code,1,10) = ?",
            "select count(*) AS co from geo_cbr_compac where substr(sample_code,1,10) = ?",
            "select count(*) AS co from geo_consolidation_usual where substr(sample_code,1,10) = ?",
            "select count(*) AS co from GEO_TRIAXIAL_USUAL where substr(sample_code,1,10) = ?",
            "select count(*) AS co from GEO_UNCONFINED_USUAL where substr(sample_code,1,10) = ?",
            "select count(*) AS co from GEO_ROCK_UNIAXIAL where hole_code = ?",
            "select count(*) AS co from GEO_ROCK_TRIAXIAL where hole_code = ?",
            "select count(*) AS co from GEO_ROCK_POINTLOAD where hole_code = ?",
            "select count(*) AS co from GEO_ROCK_JOINTSHEAR where hole_code = ?",
        };
        std::vector<std::unique_ptr<Raw>> counts;
        for (const char* text : countTexts)
            counts.push_back(std::make_unique<Raw>(db, text));

        // Runs `each` on every hole code the grouped selection returns.
        auto forSelection = [&](Raw& perHole) {
            std::vector<std::string> holes;
            selection.Run({}, [&](sqlite3_stmt* s) { holes.push_back(Text(s, 0)); });
            for (const std::string& hole : holes)
                perHole.Run({&hole});
        };

        for (auto _ : state) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            projectInfo.Run({});
            for (const std::string& code : codes)
                holeRows.Run({&code, &code});
            topo.Run({&projectCode});
            headers.Run({});
            selection.Run({});
            forSelection(layers);
            forSelection(samples);
            std::vector<std::string> checked;
            lab.Run({}, [&](sqlite3_stmt* s) {
                if (sqlite3_column_int64(s, 1) == 1)
                    checked.push_back(Text(s, 0));
            });
            for (const std::string& hole : checked)
                siteTests.Run({&hole});
            forSelection(samples);
            for (const std::string& code : codes) {
                holeSelection.Run({&code});
                for (auto& count : counts)
                    count->Run({&code});
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close(db);
    state.counters["holes"] = static_cast<double>(codes.size());
}
BENCHMARK(BM_RawStatements)->Arg(100)->Arg(999)->Unit(benchmark::kMillisecond);

// The report the command line asks for, followed by the growth figures of the run: the 6,993-hole load
// against the 700-hole load, and against the raw statements on the same project. With repetitions the
// medians are compared.
class GrowthReporter : public FailureCountingReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        FailureCountingReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median || run.run_type == Run::RT_Iteration)
                times_[run.run_name.str()] = run.GetAdjustedRealTime();  // a median comes after its runs
        }
    }
    void Finalize() override
    {
        FailureCountingReporter::Finalize();
        auto ratio = [this](const char* over, const char* under) -> std::string {
            const auto a = times_.find(over);
            const auto b = times_.find(under);
            if (a == times_.end() || b == times_.end() || b->second <= 0)
                return "not measured";
            char text[32];
            std::snprintf(text, sizeof text, "%.2fx", a->second / b->second);
            return text;
        };
        // after the console's table; beside a JSON or CSV report on the error stream, which keeps that
        // report whole
        FILE* out = Console() ? stdout : stderr;
        std::fprintf(out, "Load of 6,993 holes against 700: %s\n",
                     ratio("BM_LoadProjectTree/999", "BM_LoadProjectTree/100").c_str());
        std::fprintf(out, "Load of 6,993 holes against its raw statements: %s\n",
                     ratio("BM_LoadProjectTree/999", "BM_RawStatements/999").c_str());
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv)
{
    ProgramBenchStart start(argc, argv);
    // By default each benchmark runs five times, the runs of all of them shuffled, so that a machine
    // that slows down for a while weighs on every figure alike; flags given on the command line come
    // after these and win.
    std::vector<char*> args{argv[0]};
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    args.push_back(repetitions.data());
    args.push_back(interleaving.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    GrowthReporter reporter;
    return RunBenchmarksCounted(reporter);
}
