/*
 * Works out how each of nine laboratory tests stands for one hole and passes the results to the
 * tree's sand and rock setters. A test's state combines its flag in the hole's
 * GEO_SELECTCLASS_INFO row with a row count from that test's own table. The position in kLabTests
 * ties the two together and also fixes which setter argument receives the state.
 */
#include "app/pagekit/LabTestNodes.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/TreeNodeStates.h"
#include "platform/vb/VbRuntime.h"

#include <array>

bool IsSelectedFlag(const db::Value& flag)
{
    if (flag.IsNull())
        return false;
    // The && keeps CDbl away from text that is not a number, empty text included. "1" and "1.0"
    // give true, "2" and "Y" give false.
    if (flag.IsText())
        return vb::IsNumeric(flag.ToString()) && vb::CDbl(flag.ToString()) == 1.0;
    return flag.ToDouble() == 1.0;
}

namespace {

struct LabTest {
    const char* flag;
    // Takes one parameter, the full hole code. The sand queries compare it with the first ten
    // characters of sample_code, so a longer hole code would match no sand row; the rock queries
    // compare hole_code whole.
    const char* countSql;
};

// In the order the states are counted and handed to the group setters.
const std::array<LabTest, 9> kLabTests{{
    {"SAND_CLASSIFICATION", "select count(*) AS co from geo_classification where substr(sample_code,1,10) = ?"},
    {"SAND_CBR", "select count(*) AS co from geo_cbr_compac where substr(sample_code,1,10) = ?"},
    {"SAND_CONSOLIDATION", "select count(*) AS co from geo_consolidation_usual where substr(sample_code,1,10) = ?"},
    {"SAND_TRIAXIAL", "select count(*) AS co from GEO_TRIAXIAL_USUAL where substr(sample_code,1,10) = ?"},
    {"SAND_UNCONFINEDCOMP", "select count(*) AS co from GEO_UNCONFINED_USUAL where substr(sample_code,1,10) = ?"},
    {"ROCK_UNIXIAL", "select count(*) AS co from GEO_ROCK_UNIAXIAL where hole_code = ?"},
    {"ROCK_TRIAXIAL", "select count(*) AS co from GEO_ROCK_TRIAXIAL where hole_code = ?"},
    {"ROCK_LOADPOINT", "select count(*) AS co from GEO_ROCK_POINTLOAD where hole_code = ?"},
    {"ROCK_JOINTSHEAR", "select count(*) AS co from GEO_ROCK_JOINTSHEAR where hole_code = ?"},
}};

}  // namespace

void RefreshLabTestNodes(forms::TreeView& tree, const QString& holeNumber)
{
    const QString holeCode = kProjectCode + holeNumber;
    db::Connection& conn = ProjectConnection();  // db::Error when no project is connected
    const db::ReadUnit reading(conn);
    db::Recordset selection =
        conn.Execute(QStringLiteral("select * from GEO_SELECTCLASS_INFO where HOLE_CODE =?"), holeCode);
    if (selection.RecordCount() < 1)
        return;
    std::array<int, 9> states{};
    for (std::size_t i = 0; i < kLabTests.size(); ++i) {
        db::Recordset count = conn.Execute(QString::fromLatin1(kLabTests[i].countSql), holeCode);
        const double rows = count.Fields(QStringLiteral("co")).ToDouble();
        // Flag 1 with 3 rows gives 1, flag 1 with no rows gives 2. A cleared flag gives 4 even
        // when rows are still stored.
        if (IsSelectedFlag(selection.Fields(QString::fromLatin1(kLabTests[i].flag))))
            states[i] = rows > 0 ? 1 : 2;
        else
            states[i] = 4;
    }
    // The arguments go by position: states[3] is triaxial and states[4] unconfined, so reordering
    // kLabTests means reordering these two calls.
    SetSandNodeStates(tree, holeNumber, states[0], states[1], states[2], states[3], states[4]);
    SetRockNodeStates(tree, holeNumber, states[5], states[6], states[7], states[8]);
}
