#include "app/shell/BoringLogStrings.h"

#include "app/foundation/CodeLookups.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"
#include "platform/vb/VbRuntime.h"

#include <QStringList>
#include <vector>

namespace {

db::Recordset Query(const QString& sql)
{
    return ProjectConnection().Execute(sql, {db::Value(gHoleCode)});
}

// The text of one column of the current row, made safe for a data string.
QString FieldText(const db::Recordset& rs, const QString& column)
{
    return BoringLogField(rs.Fields(column).ToString());
}

// A column of a record, and what of its value the log shows: its text, or the text `shown` makes of it.
struct RecordColumn {
    QString name;
    QString (*shown)(const QString&) = nullptr;
};

// Every row as one record: the columns' texts joined by "|", ended by "^". `constantAt`/`constant`
// put a fixed text in at that position (the sample string's "0000").
QString Records(const QString& sql, long& count, const std::vector<RecordColumn>& columns, int constantAt = -1,
                const QString& constant = QString())
{
    db::Recordset rs = Query(sql);
    count = rs.RecordCount();
    if (count < 1)
        return QString();
    QString out;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        QStringList fields;
        for (const RecordColumn& column : columns)
            fields << (column.shown ? BoringLogField(column.shown(rs.Fields(column.name).ToString()))
                                    : FieldText(rs, column.name));
        if (constantAt >= 0)
            fields.insert(constantAt, constant);
        out += fields.join(QLatin1Char('|')) + QLatin1Char('^');
    }
    return out;
}

// A depth or a measured number: the log draws every record at a number, so a value never given (null)
// is drawn as 0 here. The tables keep it null; a record with an empty number would end the log's
// reading of its string.
QString NumberOrZero(const QString& value) { return value.isEmpty() ? QStringLiteral("0") : value; }

}  // namespace

QString BoringLogField(const QString& value)
{
    QString out = value;
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('|'), QLatin1Char('/'));
    out.replace(QLatin1Char('^'), QLatin1Char(' '));
    return out;
}

QString GetHoleHeaderData()
{
    const QString sql =
        QStringLiteral("SELECT A.PROJECT_CODE ,A.HOLE_EL ,A.HOLE_TOTAL_DEPTH , A.HOLE_LOCATION_TM_X , "
                       "A.HOLE_LOCATION_TM_Y ,")
        + QStringLiteral(" A.HOLE_LOCATION_LATITUDE , A.HOLE_LOCATION_LONGITUDE , B.PROJECT_NAME , "
                         "B.PROJECT_MASTER_COMPANY, A.HOLE_WL,")
        + QStringLiteral(" A.hole_name ,A.hole_date_to ,  A.hole_inspected_by , A.hole_boring_by , "
                         "A.hole_boring_method,")
        + QStringLiteral(" A.hole_boring_machine , A.hole_casing_depth ,A.hole_administrative_district ")
        + QStringLiteral(" FROM GEO_HEADER A, GEO_PROJECT_INFO B")
        + QStringLiteral(" WHERE TRIM(A.HOLE_CODE) = ? AND A.PROJECT_CODE = B.PROJECT_CODE");
    db::Recordset rs = Query(sql);
    if (rs.RecordCount() < 1)
        return QString();
    rs.MoveFirst();

    static const char* const kColumns[] = {
        "PROJECT_CODE",        "HOLE_EL",           "HOLE_TOTAL_DEPTH",   "HOLE_LOCATION_TM_X",
        "HOLE_LOCATION_TM_Y",  "HOLE_LOCATION_LATITUDE", "HOLE_LOCATION_LONGITUDE", "PROJECT_NAME",
        "PROJECT_MASTER_COMPANY", "HOLE_WL",        "HOLE_NAME",          "HOLE_DATE_TO",
        "HOLE_INSPECTED_BY",   "HOLE_BORING_BY",    "HOLE_BORING_METHOD", "HOLE_BORING_MACHINE",
        "HOLE_CASING_DEPTH",
    };
    QStringList fields;
    for (const char* column : kColumns)
        fields << FieldText(rs, QString::fromLatin1(column));

    QString large, middle, rest;
    GetDistrictCodes(rs.Fields(QStringLiteral("HOLE_ADMINISTRATIVE_DISTRICT")).ToString(), large, middle, rest);
    fields << BoringLogField(large + QLatin1Char(' ') + middle + QLatin1Char(' ') + rest);
    return fields.join(QLatin1Char('|'));
}

QString GetLayerData(long& count)
{
    return Records(QStringLiteral("select Layer_Depth_From,Layer_Depth_To,Layer_Science_Name,layer_eng_name,"
                                  "layer_soil_color,layer_desc from geo_layer_info where TRIM(Hole_Code) = ? "
                                  "order by Layer_Depth_From"),
                   count,
                   // The engineering layer is stored as its number in GEO_ENG_LAYER; the log names it
                   // as the layer page does.
                   {{QStringLiteral("LAYER_DEPTH_FROM"), &NumberOrZero}, {QStringLiteral("LAYER_DEPTH_TO"), &NumberOrZero},
                    {QStringLiteral("LAYER_SCIENCE_NAME")}, {QStringLiteral("LAYER_ENG_NAME"), &GetEngLayerName},
                    {QStringLiteral("LAYER_SOIL_COLOR")}, {QStringLiteral("LAYER_DESC")}});
}

QString GetSampleData(long& count)
{
    return Records(QStringLiteral("select Sample_Code,Sample_Depth_From,Sample_Depth_To,SAMPLE_SHAPE"
                                  " from GEO_sample_info WHERE TRIM(HOLE_CODE) =? order by Sample_Depth_From"),
                   count,
                   {{QStringLiteral("SAMPLE_CODE")}, {QStringLiteral("SAMPLE_DEPTH_FROM"), &NumberOrZero},
                    {QStringLiteral("SAMPLE_DEPTH_TO"), &NumberOrZero}, {QStringLiteral("SAMPLE_SHAPE")}},
                   3, QStringLiteral("0000"));
}

QString GetSptData(long& count)
{
    return Records(QStringLiteral("select Depth_SPT, SPT_N from GEO_SPT WHERE TRIM(HOLE_CODE) = ? order by Depth_SPT"),
                   count, {{QStringLiteral("DEPTH_SPT"), &NumberOrZero}, {QStringLiteral("SPT_N"), &NumberOrZero}});
}

QString GetRqdData(long& count)
{
    return Records(QStringLiteral("select rt_depth_to, rqd, tcr from geo_rqd WHERE TRIM(HOLE_CODE) =?"), count,
                   {{QStringLiteral("RT_DEPTH_TO"), &NumberOrZero}, {QStringLiteral("RQD"), &NumberOrZero},
                    {QStringLiteral("TCR"), &NumberOrZero}});
}
