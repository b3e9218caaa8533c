#include "monkey/ColumnChecks.h"

#include "monkey/ActionLog.h"
#include "monkey/SaveRules.h"
#include "monkey/SqliteReader.h"

#include <QMap>
#include <QRegularExpression>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace monkey {
namespace {

QMap<QString, int> savesHeld;   // page -> saves held against their columns
long valuesHeld = 0;

const QString kProject = QStringLiteral("P0142");

// A column's value as SQLite gives it back; NULL apart from the empty text.
struct Stored {
    bool null = true;
    QString text;
};
using Row = QMap<QString, Stored>;   // column name in upper case -> value

QString Shown(const Stored& s) { return s.null ? QStringLiteral("NULL") : s.text; }

// The project database, opened for reading beside the program's own connection.
class Database {
public:
    explicit Database(const QString& file) : reader_(file) {}

    bool Open() const { return reader_.Open(); }

    std::vector<Row> Rows(const QString& sql, const QStringList& args = {}) const
    {
        std::vector<Row> rows;
        reader_.Each(sql, args, [&rows](const QStringList& columns, const std::vector<StoredValue>& values) {
            Row row;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                const StoredValue& value = values[static_cast<std::size_t>(c)];
                row[columns[c].toUpper()] = Stored{value.null, value.null ? QString() : value.Text()};
            }
            rows.push_back(row);
        });
        return rows;
    }

    std::optional<Row> First(const QString& sql, const QStringList& args = {}) const
    {
        std::vector<Row> rows = Rows(sql, args);
        return rows.empty() ? std::nullopt : std::optional<Row>(rows.front());
    }

    // The code a code table gives a name ("" for a name it does not hold).
    QString Code(const QString& sql, const QString& name) const
    {
        const std::optional<Row> row = First(sql, {name});
        return row ? row->first().text : QString();
    }

private:
    SqliteReader reader_;
};

// How a shown value is stored in its column.
enum class Kind {
    Text,          // the text (a NULL reads as the empty text)
    Number,        // a number; an empty box or cell is stored as NULL
    Shown,         // not written by the page, but shown from the column: what it shows must be there
    Shape,         // a sample kind's name, stored as its SHAPE_CODE
    Method,        // a sampling method's name, stored as its METHOD_CODE
    EngLayer,      // an engineering layer name, stored as its ID in GEO_ENG_LAYER (0 for none)
    Key,           // the code the row is found by
    NotStored,     // shown, not stored (a caption, a box that edits a cell, a display form)
};

struct Mapping {
    const char* control;   // a box's own name, or a grid column's header
    const char* column;    // the column of the page's table
    Kind kind;
};

// The borehole page: its one GEO_HEADER row. The boxes stored in a way of their own (district, coordinate
// system, levels, direction, degrees) are held in CheckHole.
const Mapping kHoleBoxes[] = {
    {"txtHoleNum", "HOLE_NAME", Kind::Text},
    {"txtHoleCode", "HOLE_CODE", Kind::Key},
    {"txtBoringBy", "HOLE_BORING_BY", Kind::Text},
    {"txtInspectedBy", "HOLE_INSPECTED_BY", Kind::Text},
    {"txtSdate", "HOLE_DATE_FROM", Kind::Text},
    {"txtEdate", "HOLE_DATE_TO", Kind::Text},
    {"txtDepth", "HOLE_TOTAL_DEPTH", Kind::Number},
    {"txtCashingDepth", "HOLE_CASING_DEPTH", Kind::Number},
    {"txtLayerNum", "HOLE_LAYER_NUM", Kind::Number},
    {"txtEX", "HOLE_DESC", Kind::Text},
    {"cboDia", "HOLE_DIA", Kind::Text},
    {"txtDia", "HOLE_DIA", Kind::Text},
    {"txtMachine", "HOLE_BORING_MACHINE", Kind::Text},
    {"cboMethod", "HOLE_BORING_METHOD", Kind::Text},
    {"txtSiteDesc", "SITE_DESC", Kind::Text},
    {"txtCoreDesc", "CORE_DESC", Kind::Text},
    {"txtX", "HOLE_OR_TM_X", Kind::Number},
    {"txtY", "HOLE_OR_TM_Y", Kind::Number},
    {"cbLdistrict", "HOLE_ADMINISTRATIVE_DISTRICT", Kind::Key},
    {"cbMdistrict", "HOLE_ADMINISTRATIVE_DISTRICT", Kind::Key},
    {"txtSpos", "HOLE_ADMINISTRATIVE_DISTRICT", Kind::Key},
    {"cbCoordinate", "HOLE_COORDINATE", Kind::Key},
    {"txtEL", "HOLE_EL", Kind::Key},
    {"optEL", "HOLE_EL", Kind::Key},
    {"txtWL", "HOLE_WL", Kind::Key},
    {"optWL", "HOLE_WL", Kind::Key},
    {"cboDirection", "BORING_DIRECTIOIN", Kind::Key},
    {"txtAngle", "BORING_DIRECTIOIN", Kind::Key},
    {"txtlongitue", "HOLE_LOCATION_LONGITUDE", Kind::Key},
    {"txtlongitue1", "HOLE_LOCATION_LONGITUDE", Kind::Key},
    {"txtlongitue2", "HOLE_LOCATION_LONGITUDE", Kind::Key},
    {"txtlatitude", "HOLE_LOCATION_LATITUDE", Kind::Key},
    {"txtlatitude1", "HOLE_LOCATION_LATITUDE", Kind::Key},
    {"txtlatitude2", "HOLE_LOCATION_LATITUDE", Kind::Key},
    {"txtPName", "", Kind::NotStored},   // the project's name
    {"optCoord", "", Kind::NotStored},   // the form the position is shown in
    // the photo boxes show the path a photo was picked from; the save stores the path kept with the photo
    // (SITE_LOCAL, CORE_LOCAL), not text typed into them
    {"txtPic", "", Kind::NotStored},
};

// The layer page: a GEO_LAYER_INFO row per grid row, found by its LAYER_CODE (the hole code, "L" and the
// row number in two digits).
const Mapping kLayerBoxes[] = {
    {"txtPName", "", Kind::NotStored},
    {"txtHoleNum", "", Kind::NotStored},
    {"txtHoleCode", "", Kind::NotStored},
    {"txtDesc", "", Kind::NotStored},   // edits the 현장기술 cell
};
const Mapping kLayerColumns[] = {
    {"심도 FROM(m)", "LAYER_DEPTH_FROM", Kind::Number},
    {"심도 TO(m)", "LAYER_DEPTH_TO", Kind::Number},
    {"지층명", "LAYER_ENG_NAME", Kind::EngLayer},
    {"USCS코드", "LAYER_SCIENCE_NAME", Kind::Text},
    {"지층색", "LAYER_SOIL_COLOR", Kind::Text},
    {"", "", Kind::NotStored},   // the colour's "..." buttons
    {"현장기술", "LAYER_DESC", Kind::Text},
};

// The sample page: a GEO_SAMPLE_INFO row per grid row, found by its SAMPLE_CODE (the project code and the
// code shown; a row that shows none gets the hole code, its kind's code and its row in two digits).
const Mapping kSampleBoxes[] = {
    {"txtPName", "", Kind::NotStored},
    {"txtHoleCode", "", Kind::NotStored},
    {"txtHoleName", "", Kind::NotStored},
    {"txtNum", "SAMPLE_NUM", Kind::Key},   // GEO_SITETEST's, when the hole has its row
};
const Mapping kSampleColumns[] = {
    {"시료코드", "SAMPLE_CODE", Kind::Key},
    {"시료종류", "SAMPLE_SHAPE", Kind::Shape},
    {"샘플링 방법", "SAMPLE_SAMPLING_METHOD", Kind::Method},
    {"심도_FROM(m)", "SAMPLE_DEPTH_FROM", Kind::Number},
    {"심도_TO(m)", "SAMPLE_DEPTH_TO", Kind::Number},
};

// The basic-property page: the r-th row is the hole's r-th sample in the order of the two digits that end
// its code; it updates that row's property columns (and SAMPLE_NUMBER from the code).
const Mapping kMaterialBoxes[] = {
    {"txtPName", "", Kind::NotStored},
    {"txtHoleNum", "", Kind::NotStored},
};
const Mapping kMaterialColumns[] = {
    {"시료종류", "SAMPLE_SHAPE", Kind::Shown},
    {"심도(m)", "SAMPLE_DEPTH_TO", Kind::Shown},
    {"지반분류코드(USCS)", "SAMPLE_USCS", Kind::Text},
    {"비중(Gs)", "SAMPLE_GS", Kind::Number},
    {"함수율(Wn, %)", "SAMPLE_WC", Kind::Number},
    {"액성한계(LL, %)", "SAMPLE_LL", Kind::Number},
    {"소성지수(PI)", "SAMPLE_PI", Kind::Number},
    {"단위중량(γ, kg/㎤)", "SAMPLE_RD", Kind::Number},
};

template <std::size_t N>
const Mapping* Find(const Mapping (&map)[N], const QString& name)
{
    for (const Mapping& m : map)
        if (QString::fromUtf8(m.control) == name)
            return &m;
    return nullptr;
}

// A box's own name: the last part of its path, without the number of a control of an array.
// The value of the page's box of that own name, the first of an array ("" and false when not shown).
bool BoxValue(const PageValues& page, const char* name, QString& value)
{
    for (auto it = page.values.cbegin(); it != page.values.cend(); ++it)
        if (const QString own = it.key().section('.', -1);
            !it.key().contains('[') && (own == QLatin1String(name) || own == QLatin1String(name) + QStringLiteral("(0)"))) {
            value = it.value();
            return true;
        }
    return false;
}

// A control of a window the page holds (the layer page's colour composer): such a window has a client
// area of its own, through which its controls are named ("ColorTable.ClientScroll.Frame1.Check1").
bool OfAnotherWindow(const QString& key) { return key.indexOf(QLatin1String(".ClientScroll.")) > 0; }

bool Number(const QString& text, double& value) { return ShownNumber(text, value); }

// A grid cell of the page: grid, row and column.
struct Cell {
    QString grid;
    long row = 0;
    long col = 0;
    QString key;
};

std::vector<Cell> CellsOf(const PageValues& page)
{
    static const QRegularExpression cell(QStringLiteral(R"(^(.*)\[(\d+),(\d+)\]$)"));
    std::vector<Cell> cells;
    for (auto it = page.values.cbegin(); it != page.values.cend(); ++it)
        if (const QRegularExpressionMatch m = cell.match(it.key()); m.hasMatch() && !OfAnotherWindow(it.key()))
            cells.push_back({m.captured(1), m.captured(2).toLong(), m.captured(3).toLong(), it.key()});
    return cells;
}

QString Cut(QString text)
{
    text.replace('\n', "\\n").replace('\r', "\\r");
    return text.size() > 60 ? text.left(60) + "…(" + QString::number(text.size()) + ")" : text;
}

class Checker {
public:
    Checker(const PageValues& page, const Database& db) : page_(page), db_(db) {}

    QStringList failures;

    // A difference: the page, borehole, control, column, shown and stored value.
    void Differs(const QString& control, const QString& where, const QString& shown, const QString& stored)
    {
        failures << QStringLiteral("%1 of borehole %2: %3 showed '%4' at its save, %5 holds '%6'")
                        .arg(page_.page, page_.hole.isEmpty() ? QStringLiteral("-") : page_.hole, control, Cut(shown),
                             where, Cut(stored));
    }

    void Unmapped(const QString& control)
    {
        failures << QStringLiteral("%1 of borehole %2: %3 is shown at its save and stored in no column the monkey knows")
                        .arg(page_.page, page_.hole, control);
    }

    void NoRow(const QString& control, const QString& where)
    {
        failures << QStringLiteral("%1 of borehole %2: %3 was saved, but %4 holds no row")
                        .arg(page_.page, page_.hole, control, where);
    }

    // `shown` against the value `kind` says the column holds.
    void Hold(const Mapping& m, const QString& control, const QString& shown, const Row& row, const QString& where)
    {
        if (m.kind == Kind::NotStored || m.kind == Kind::Key)
            return;
        ++valuesHeld;
        const QString column = QString::fromUtf8(m.column);
        const QString at = where + "." + column;
        if (!row.contains(column)) {
            // (a column a project database may lack, such as HOLE_DESC: the save leaves it out)
            if (column != QLatin1String("HOLE_DESC"))
                Differs(control, at, shown, QStringLiteral("(no such column)"));
            return;
        }
        const Stored stored = row.value(column);
        switch (m.kind) {
        case Kind::Text:
            if (!Alike(shown, stored.null ? QString() : stored.text))
                Differs(control, at, shown, Shown(stored));
            return;
        case Kind::Number:
            if (shown.trimmed().isEmpty()) {
                if (!stored.null)
                    Differs(control, at, shown, Shown(stored));
            } else if (stored.null || !Alike(Unseparated(shown), stored.text))
                Differs(control, at, shown, Shown(stored));
            return;
        case Kind::Shown:
            if (!shown.isEmpty() && (stored.null || !Alike(shown, stored.text)))
                Differs(control, at, shown, Shown(stored));
            return;
        case Kind::Shape:
        case Kind::Method: {
            const QString code = shown.trimmed().isEmpty()
                                     ? QString()
                                     : db_.Code(m.kind == Kind::Shape
                                                    ? QStringLiteral("select SHAPE_CODE from GEO_SAMPLE_SHAPE_TB where SHAPE_NAME = ?")
                                                    : QStringLiteral("select METHOD_CODE from GEO_SAMPLE_METHOD_TB where METHOD_NAME = ?"),
                                                shown);
            if (!Alike(code, stored.null ? QString() : stored.text))
                Differs(control, at + " (code '" + code + "')", shown, Shown(stored));
            return;
        }
        case Kind::EngLayer: {
            // the name's ID; "잔적토층" is "잔류토층" in a code table that holds only that name
            const QString sql = QStringLiteral("select ID from GEO_ENG_LAYER where ENG_LAYER_NAME = ?");
            QString id = db_.Code(sql, shown);
            if (id.isEmpty() && shown == QStringLiteral("잔적토층"))
                id = db_.Code(sql, QStringLiteral("잔류토층"));
            if (id.isEmpty())
                id = QStringLiteral("0");
            if (stored.null || !Alike(id, stored.text))
                Differs(control, at + " (ID " + id + ")", shown, Shown(stored));
            return;
        }
        case Kind::Key:
        case Kind::NotStored:
            return;
        }
    }

    // Equal, or alike but for what the save does to any value.
    static bool Alike(const QString& shown, const QString& stored) { return shown == stored || StoredAlike(shown, stored); }

    // A number shown with thousands separators ("203,769.128") is that number.
    static QString Unseparated(const QString& text)
    {
        static const QRegularExpression grouped(QStringLiteral(R"(^\s*-?\d{1,3}(,\d{3})+(\.\d*)?\s*$)"));
        return grouped.match(text).hasMatch() ? QString(text).remove(',') : text;
    }

    // The boxes of a page against `row`, by the page's map; a box the map does not know is a failure.
    template <std::size_t N>
    void Boxes(const Mapping (&map)[N], const Row& row, const QString& where)
    {
        for (auto it = page_.values.cbegin(); it != page_.values.cend(); ++it) {
            if (it.key().contains('[') || OfAnotherWindow(it.key()))
                continue;
            const Mapping* m = Find(map, OwnName(it.key()));
            if (!m)
                Unmapped(it.key());
            else
                Hold(*m, it.key(), it.value(), row, where);
        }
    }

    const PageValues& page_;
    const Database& db_;
};

void CheckHole(Checker& check, const Database& db)
{
    const PageValues& page = check.page_;
    const std::optional<Row> found = db.First(QStringLiteral("select * from GEO_HEADER where HOLE_CODE = ?"), {page.hole});
    const QString where = "GEO_HEADER[" + page.hole + "]";
    if (!found) {
        check.NoRow(QStringLiteral("the page"), where);
        return;
    }
    const Row& row = *found;
    check.Boxes(kHoleBoxes, row, where);
    auto text = [&row](const char* column) { return row.value(QString::fromLatin1(column)).text; };
    QString value;
    // the code shown is the hole code less the project code
    if (BoxValue(page, "txtHoleCode", value)) {
        ++valuesHeld;
        if (QString(kProject + value).compare(text("HOLE_CODE"), Qt::CaseInsensitive) != 0)
            check.Differs(QStringLiteral("txtHoleCode"), where + ".HOLE_CODE", value, text("HOLE_CODE"));
    }
    // district: the large district's LD_ID, the middle district's MD_ID (three characters each), then the
    // location text
    QString large, middle, place;
    if (BoxValue(page, "cbLdistrict", large) && BoxValue(page, "cbMdistrict", middle) && BoxValue(page, "txtSpos", place)) {
        valuesHeld += 3;
        const QString stored = text("HOLE_ADMINISTRATIVE_DISTRICT");
        const QString at = where + ".HOLE_ADMINISTRATIVE_DISTRICT";
        const QString largeId = db.Code(QStringLiteral("select LD_ID from geo_district where LD_DISTRICTCODE = ?"), large);
        if (stored.left(3) != largeId || largeId.size() != 3)
            check.Differs(QStringLiteral("cbLdistrict"), at + " (characters 1-3, LD_ID '" + largeId + "')", large, stored);
        QStringList middleIds;
        for (const Row& r : db.Rows(QStringLiteral("select MD_ID from geo_m_district where MD_DISTRICTCODE = ?"), {middle}))
            middleIds << r.value(QStringLiteral("MD_ID")).text;
        if (!middleIds.contains(stored.mid(3, 3)))
            check.Differs(QStringLiteral("cbMdistrict"), at + " (characters 4-6, MD_ID of " + middleIds.join('/') + ")",
                          middle, stored);
        if (!Checker::Alike(place, stored.mid(6)))
            check.Differs(QStringLiteral("txtSpos"), at + " (from character 7)", place, stored);
    }
    // the coordinate system's code
    QString system;
    const bool systemShown = BoxValue(page, "cbCoordinate", system);
    if (systemShown) {
        ++valuesHeld;
        const QString code = db.Code(QStringLiteral("select COORDINATE_CODE from GEO_COORDINATE where COORDINATE_S = ?"), system);
        if (!Checker::Alike(code, text("HOLE_COORDINATE")))
            check.Differs(QStringLiteral("cbCoordinate"), where + ".HOLE_COORDINATE (code '" + code + "')", system,
                          Shown(row.value(QStringLiteral("HOLE_COORDINATE"))));
    }
    // a level: NULL when its box is empty or no number; else the amount under "+", its negative under "-"
    // (stored in single precision)
    for (const auto& [box, option, column] : {std::tuple{"txtEL", "optEL", "HOLE_EL"}, std::tuple{"txtWL", "optWL", "HOLE_WL"}}) {
        QString amount, plus;
        if (!BoxValue(page, box, amount) || !BoxValue(page, option, plus))
            continue;
        ++valuesHeld;
        const Stored stored = row.value(QString::fromLatin1(column));
        const QString shown = amount + (plus == QLatin1String("checked") ? " (+)" : " (-)");
        double a = 0, s = 0;
        if (amount.isEmpty() || !Number(amount, a)) {
            if (!stored.null)
                check.Differs(QString::fromLatin1(box), where + "." + column, shown, Shown(stored));
            continue;
        }
        const double expected = plus == QLatin1String("checked") ? a : -a;
        if (stored.null || !Number(stored.text, s) || std::abs(s - expected) > 1e-6 * std::max(1.0, std::abs(expected)))
            check.Differs(QString::fromLatin1(box), where + "." + column, shown, Shown(stored));
    }
    // direction: the direction item followed directly by the angle
    QString direction, angle;
    if (BoxValue(page, "cboDirection", direction) && BoxValue(page, "txtAngle", angle)) {
        valuesHeld += 2;
        if (!Checker::Alike(direction + angle, text("BORING_DIRECTIOIN")))
            check.Differs(QStringLiteral("cboDirection & txtAngle"), where + ".BORING_DIRECTIOIN", direction + angle,
                          Shown(row.value(QStringLiteral("BORING_DIRECTIOIN"))));
    }
    // degrees, minutes and seconds packed into one number (degrees, ".", minutes, the seconds' digits)
    // for a position in WGS84 or GRS80, 0 for any other system; the minutes and the seconds' whole part
    // come in two digits each, so that a part below 10 keeps its place
    if (!systemShown)
        return;
    const bool degrees = system == QStringLiteral("WGS84") || system == QStringLiteral("GRS80");
    for (const auto& [stem, column] : {std::pair{"txtlongitue", "HOLE_LOCATION_LONGITUDE"}, std::pair{"txtlatitude", "HOLE_LOCATION_LATITUDE"}}) {
        QString d, m, s;
        const QByteArray name = stem;
        if (!BoxValue(page, name.constData(), d) || !BoxValue(page, (name + "1").constData(), m) ||
            !BoxValue(page, (name + "2").constData(), s))
            continue;
        ++valuesHeld;
        const Stored stored = row.value(QString::fromLatin1(column));
        double value = 0, packed = 0;
        if (degrees) {
            const QString mm = m.trimmed().isEmpty() ? QStringLiteral("0") : m.trimmed();
            const QString ss = s.trimmed().isEmpty() ? QStringLiteral("0") : s.trimmed();
            double dv = 0, mv = 0, sv = 0;
            if (Number(d, dv) && Number(mm, mv) && Number(ss, sv)) {
                // a fraction of a degree or a minute is carried down, so that the number stands for the
                // angle the boxes show (127.5° packs as 127.30)
                if (dv != std::floor(dv) || mv != std::floor(mv)) {
                    const double angle = dv + mv / 60 + sv / 3600;
                    dv = std::floor(angle);
                    mv = std::floor((angle - dv) * 60);
                    sv = ((angle - dv) * 60 - mv) * 60;
                    if (sv >= 60 - 1e-10) {  // seconds that round up to a whole minute
                        sv = 0;
                        if (++mv >= 60) {
                            mv = 0;
                            ++dv;
                        }
                    }
                }
                packed = dv + mv / 100 + sv / 10000;
            }
        }
        const QString shown = QStringLiteral("%1° %2' %3\" (%4)").arg(d, m, s, system);
        if (stored.null || !Number(stored.text, value) || std::abs(value - packed) > 1e-9 * std::max(1.0, std::abs(packed)))
            check.Differs(QString::fromLatin1(stem) + ", 1, 2", where + "." + column + " (" + QString::number(packed, 'g', 15) + ")",
                          shown, Shown(stored));
    }
}

// The grid cells of a page by their column's header, against the row `rowOf` finds for the grid row.
template <std::size_t N>
void Grid(Checker& check, const Mapping (&map)[N], const QString& table,
          const std::function<std::optional<Row>(long row, QString& where)>& rowOf)
{
    const PageValues& page = check.page_;
    QMap<long, std::vector<Cell>> rows;
    for (const Cell& c : CellsOf(page))
        rows[c.row].push_back(c);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        QString where;
        const std::optional<Row> row = rowOf(it.key(), where);
        for (const Cell& c : it.value()) {
            const QString caption = page.captions.value(c.key);
            const QString control = c.key + " (" + caption + ")";
            const Mapping* m = Find(map, caption);
            if (!m) {
                check.Unmapped(control);
                continue;
            }
            if (m->kind == Kind::NotStored)
                continue;
            if (!row) {
                check.NoRow(control, table + "[" + where + "]");
                break;
            }
            check.Hold(*m, control, page.values.value(c.key), *row, table + "[" + where + "]");
        }
    }
}

// The header cell of the column whose header is `caption` on grid row `row` ("" when not shown).
QString CellUnder(const PageValues& page, long row, const QString& caption)
{
    for (const Cell& c : CellsOf(page))
        if (c.row == row && page.captions.value(c.key) == caption)
            return page.values.value(c.key);
    return {};
}

void CheckLayers(Checker& check, const Database& db)
{
    const PageValues& page = check.page_;
    check.Boxes(kLayerBoxes, Row(), QString());
    long last = 0;
    for (const Cell& c : CellsOf(page))
        last = std::max(last, c.row);
    Grid(check, kLayerColumns, QStringLiteral("GEO_LAYER_INFO"), [&](long r, QString& where) {
        where = page.hole + "L" + QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        std::optional<Row> row = db.First(QStringLiteral("select * from GEO_LAYER_INFO where LAYER_CODE = ?"), {where});
        if (row && row->value(QStringLiteral("HOLE_CODE")).text.compare(page.hole, Qt::CaseInsensitive) != 0)
            check.Differs(QStringLiteral("the layer of row %1").arg(r), "GEO_LAYER_INFO[" + where + "].HOLE_CODE", page.hole,
                          row->value(QStringLiteral("HOLE_CODE")).text);
        return row;
    });
    // the bottom of the last layer is the borehole's total depth
    if (last < 1)
        return;
    const QString bottom = CellUnder(page, last, QStringLiteral("심도 TO(m)"));
    if (const std::optional<Row> header =
            db.First(QStringLiteral("select HOLE_TOTAL_DEPTH from GEO_HEADER where HOLE_CODE = ?"), {page.hole})) {
        ++valuesHeld;
        const Stored depth = header->value(QStringLiteral("HOLE_TOTAL_DEPTH"));
        if (depth.null || !Checker::Alike(bottom, depth.text))
            check.Differs(QStringLiteral("fpSpread[%1,2] (심도 TO(m), the last layer's bottom)").arg(last),
                          "GEO_HEADER[" + page.hole + "].HOLE_TOTAL_DEPTH", bottom, Shown(depth));
    }
}

void CheckSamples(Checker& check, const Database& db)
{
    const PageValues& page = check.page_;
    check.Boxes(kSampleBoxes, Row(), QString());
    QSet<QString> shownCodes;
    Grid(check, kSampleColumns, QStringLiteral("GEO_SAMPLE_INFO"), [&](long r, QString& where) {
        const QString code = CellUnder(page, r, QStringLiteral("시료코드"));
        if (!code.isEmpty())
            where = kProject + code;
        else
            where = page.hole +
                    db.Code(QStringLiteral("select SHAPE_CODE from GEO_SAMPLE_SHAPE_TB where SHAPE_NAME = ?"),
                            CellUnder(page, r, QStringLiteral("시료종류"))) +
                    QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'));
        shownCodes.insert(where.toUpper());
        std::optional<Row> row = db.First(QStringLiteral("select * from GEO_SAMPLE_INFO where SAMPLE_CODE = ?"), {where});
        if (row && row->value(QStringLiteral("HOLE_CODE")).text.compare(page.hole, Qt::CaseInsensitive) != 0)
            check.Differs(QStringLiteral("the sample of row %1").arg(r), "GEO_SAMPLE_INFO[" + where + "].HOLE_CODE",
                          page.hole, row->value(QStringLiteral("HOLE_CODE")).text);
        return row;
    });
    // what the save leaves stored is what the page showed: no sample of the borehole that no row showed (a
    // sample the count cut is deleted by the save, or the save is refused)
    for (const Row& row : db.Rows(QStringLiteral("select SAMPLE_CODE from GEO_SAMPLE_INFO where HOLE_CODE = ?"), {page.hole}))
        if (const QString code = row.value(QStringLiteral("SAMPLE_CODE")).text; !shownCodes.contains(code.toUpper()))
            check.failures << QStringLiteral("%1 of borehole %2: GEO_SAMPLE_INFO[%3] is stored after the save, but the "
                                             "page showed %4 rows, none of them that sample")
                                  .arg(page.page, page.hole, code)
                                  .arg(shownCodes.size());
    // the count box: the hole's sample count in GEO_SITETEST, which is updated only where the hole has a row
    QString count;
    if (BoxValue(page, "txtNum", count))
        if (const std::optional<Row> site =
                db.First(QStringLiteral("select SAMPLE_NUM from GEO_SITETEST where HOLE_CODE = ?"), {page.hole})) {
            ++valuesHeld;
            const Stored stored = site->value(QStringLiteral("SAMPLE_NUM"));
            if (stored.null || !Checker::Alike(count, stored.text))
                check.Differs(QStringLiteral("txtNum"), "GEO_SITETEST[" + page.hole + "].SAMPLE_NUM", count, Shown(stored));
        }
}

void CheckMaterial(Checker& check, const Database& db)
{
    const PageValues& page = check.page_;
    check.Boxes(kMaterialBoxes, Row(), QString());
    const std::vector<Row> samples = db.Rows(
        QStringLiteral("select * from GEO_SAMPLE_INFO where HOLE_CODE = ? order by substr(SAMPLE_CODE, length(HOLE_CODE) + 3)"),
        {page.hole});
    Grid(check, kMaterialColumns, QStringLiteral("GEO_SAMPLE_INFO"), [&](long r, QString& where) -> std::optional<Row> {
        where = QStringLiteral("sample %1 of %2").arg(r).arg(page.hole);
        if (r < 1 || r > static_cast<long>(samples.size()))
            return std::nullopt;
        const Row& row = samples[static_cast<std::size_t>(r - 1)];
        where = row.value(QStringLiteral("SAMPLE_CODE")).text;
        // the row's sample number is its code from the 11th character on
        ++valuesHeld;
        const Stored number = row.value(QStringLiteral("SAMPLE_NUMBER"));
        if (number.null || number.text.compare(where.mid(10), Qt::CaseInsensitive) != 0)
            check.Differs(QStringLiteral("the sample number of row %1 (시료번호)").arg(r),
                          "GEO_SAMPLE_INFO[" + where + "].SAMPLE_NUMBER", where.mid(10), Shown(number));
        return row;
    });
}

using Check = void (*)(Checker&, const Database&);

// The pages the map covers, with the check of each.
const QMap<QString, Check>& MappedPages()
{
    static const QMap<QString, Check> pages{{QStringLiteral("frmHole"), CheckHole},
                                            {QStringLiteral("frmLayerInfo"), CheckLayers},
                                            {QStringLiteral("frmSampleInfo"), CheckSamples},
                                            {QStringLiteral("frmMeterial"), CheckMaterial}};
    return pages;
}

}  // namespace

QStringList CheckColumns(const PageValues& shown, const QString& database)
{
    const Check check = MappedPages().value(shown.page);
    if (!check || shown.hole.isEmpty())
        return {};
    const Database db(database);
    if (!db.Open())
        return {QStringLiteral("%1 of borehole %2: its database %3 cannot be read").arg(shown.page, shown.hole, database)};
    Checker checker(shown, db);
    check(checker, db);
    ++savesHeld[shown.page];
    LogAction(("check: " + shown.page + " of " + shown.hole + " held against its columns").toStdString());
    return checker.failures;
}

int SavesHeldAgainstColumns()
{
    int saves = 0;
    for (int n : savesHeld)
        saves += n;
    return saves;
}

QString SavesHeldByPage()
{
    QStringList pages;
    for (auto it = savesHeld.cbegin(); it != savesHeld.cend(); ++it)
        pages << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return pages.join(QStringLiteral(", "));
}
long ValuesHeldAgainstColumns() { return valuesHeld; }

bool ColumnsMapped(const QString& page) { return MappedPages().contains(page); }

int SavesHeldOf(const QString& page) { return savesHeld.value(page); }

}  // namespace monkey
