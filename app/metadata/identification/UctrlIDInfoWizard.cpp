// The identification section's wizard: one record per borehole of the project, filled by driving the
// section's own controls and handlers as the user would, and the file-search panel through its
// public operations.

#include "app/metadata/identification/UctrlIDInfo.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"
#include "app/metadata/MetaDefaults.h"
#include "app/metadata/modControlMeta.h"
#include "platform/vb/VbRuntime.h"

namespace {

const char* const kProjectQuery =
    "SELECT GEO_PROJECT_INFO.CLASS_CODE, GEO_PROJECT_INFO.PROJECT_START_DATE, GEO_PROJECT_INFO.PROJECT_END_DATE, "
    "GEO_PROJECT_INFO.PROJECT_START_SPOT, GEO_PROJECT_INFO.PROJECT_END_SPOT, GEO_PROJECT_INFO.PROJECT_NAME, "
    "GEO_PROJECT_INFO.PRO_GOAL, GEO_PROJECT_INFO.PROJECT_WORK_COMPANY, GEO_TOPO_GEOLOGY.TGEO_TOPOGRAPHY, "
    "GEO_TOPO_GEOLOGY.TGEO_GEOLOGY  FROM GEO_PROJECT_INFO LEFT JOIN GEO_TOPO_GEOLOGY ON GEO_PROJECT_INFO.PROJECT_CODE = "
    "GEO_TOPO_GEOLOGY.PROJECT_CODE WHERE ((GEO_PROJECT_INFO.PROJECT_CODE)='P0142')";
// The boreholes in the order they were entered.
const char* const kHoleQuery =
    "SELECT HOLE_CODE, HOLE_TYPE, HOLE_NAME, HOLE_DB_INPUTDAY, HOLE_DB_INPUTBY, HOLE_EL, HOLE_TOTAL_DEPTH, "
    "HOLE_DB_INPUTCOMP, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_DATE_TO, HOLE_DATE_FROM  FROM GEO_HEADER WHERE "
    "trim(PROJECT_CODE) = 'P0142' ORDER BY rowid";

// A number column: 0 when null, as the borehole page never leaves it.
double NumberOf(const db::Recordset& rs, const char* column)
{
    const db::Value& value = rs[QString::fromLatin1(column)];
    return value.IsNull() ? 0.0 : value.ToDouble();
}

void Choose(forms::ComboBox& combo, short listNo, const char* code)
{
    combo.SetListIndex(GetCodeIndex(listNo, QString::fromLatin1(code)));
}

}  // namespace

void UctrlIDInfo::Wizard()
{
    if (!gConn)
        throw vb::VbError(91, QStringLiteral("No project database is open."));
    // The records of the new document are counted from nothing.
    gIDInfoIdx = 0;
    gIDInfoCnt = 0;
    try {
        WizardRecords();
    } catch (...) {
        // The records made so far are shown; the caller reports the error.
        gRs.reset();
        XMLIDToMetaUI(true);
        throw;
    }
    XMLIDToMetaUI(true);
    gRs.reset();
}

void UctrlIDInfo::WizardRecords()
{
    struct Project {
        QString name, goal, company, topography, geology, classCode, startSpot, endSpot;
    } project;
    const db::Recordset info = gConn->Execute(QString::fromLatin1(kProjectQuery));
    if (info.RecordCount() > 0) {
        project.name = TextOf(info, "PROJECT_NAME");
        project.goal = TextOf(info, "PRO_GOAL");
        project.company = TextOf(info, "PROJECT_WORK_COMPANY");
        Choose(CTTRT.cmbRoleCode, kRoleCodes, "010");
        project.topography = TextOf(info, "TGEO_TOPOGRAPHY");
        project.geology = TextOf(info, "TGEO_GEOLOGY");
        project.classCode = TextOf(info, "CLASS_CODE");
        project.startSpot = TextOf(info, "PROJECT_START_SPOT");
        project.endSpot = TextOf(info, "PROJECT_END_SPOT");
    }
    gRs = gConn->Execute(QString::fromLatin1(kHoleQuery));
    if (gRs->RecordCount() <= 0)
        return;
    const QString linkage = MetaDefault(QStringLiteral("MetaContactWeb"));
    for (gRs->MoveFirst(); !gRs->EOF_(); gRs->MoveNext()) {
        const db::Recordset& hole = *gRs;
        cmdAdd_Click();
        if (project.goal.isEmpty())
            project.goal = QStringLiteral(".");
        txtAbstract.SetText(project.goal);
        txtAbstract_LostFocus();
        Choose(cmbIdInfo_CharsetCode, kCharsetCodes, "023");
        CTTRT.txtOrgName.SetText(project.company);
        txtCTTRT_OrgName_LostFocus();
        Choose(CTTRT.cmbRoleCode, kRoleCodes, "010");
        txtGeoID.SetText(project.topography);
        cmdGeoIDAdd_Click();
        txtGeoID.SetText(project.geology);
        cmdGeoIDAdd_Click();
        Choose(IIRT.cmbFuncCode, kFuncCodes, "001");
        IIRT.txtLinkage.SetText(linkage);
        txtIIRT_Linkage_LostFocus();
        Choose(IIRT.cmbCountryCode, kCountryCodes, "KR");
        Choose(CTTRT.cmbCountryCode, kCountryCodes, "KR");
        Choose(cmbTopicCatCode, kTopicCatCodes, "008");
        cmdTopicCatCodeAdd_Click();
        Choose(cmbSIIRTCode, kRtCodes, "001");
        cmdSIIRTCodeAdd_Click();
        Choose(cmbII_LangCode, kLangCodes, "kor");
        cmdII_LangCodeAdd_Click();
        txtII_Format_Name.SetText(QStringLiteral("shp"));
        txtII_Format_Ver.SetText(QStringLiteral("."));
        cmdII_FormatAdd_Click();

        const double el = NumberOf(hole, "HOLE_EL");
        const double depth = NumberOf(hole, "HOLE_TOTAL_DEPTH");
        txtUnitOfM.SetText(QStringLiteral("미터"));
        txtVertDatum.SetText(QStringLiteral("수준점"));
        txtMinValue.SetText(vb::CStr(el - depth));
        txtMaxValue.SetText(vb::CStr(el));
        cmdVETAdd_Click();

        txtTitle.SetText(project.name + QStringLiteral("[") + TextOf(hole, "HOLE_NAME") + QStringLiteral("]"));
        txtTitle_LostFocus();
        // An input day the picker cannot read counts as none: the picker keeps its date.
        if (!hole["HOLE_DB_INPUTDAY"].IsNull()) {
            try {
                DTPicker.SetValue(CompleteDate(TextOf(hole, "HOLE_DB_INPUTDAY")));
            } catch (const vb::VbError&) {
            }
        }
        Choose(cmbDateTypeCode, kDateTypeCodes, "001");
        cmdCTTDateAdd_Click();

        IIRT.txtIdvdName.SetText(TextOf(hole, "HOLE_DB_INPUTBY"));
        txtIIRT_IdvdName_LostFocus();
        IIRT.txtOrgName.SetText(TextOf(hole, "HOLE_DB_INPUTCOMP"));
        txtIIRT_OrgName_LostFocus();
        Choose(IIRT.cmbRoleCode, kRoleCodes, "008");

        const QString from = TextOf(hole, "HOLE_DATE_FROM");
        const QString to = TextOf(hole, "HOLE_DATE_TO");
        txtTET.SetText(QString(from).remove(QLatin1Char('-')) + QStringLiteral("-") + QString(to).remove(QLatin1Char('-')));
        cmdTETAdd_Click();

        WizardBox(hole);

        searchDispatch_.Invoke(QStringLiteral("ReLoadProjectInfo"), {project.classCode, project.startSpot, project.endSpot});
        searchDispatch_.Invoke(QStringLiteral("ReLoadHoleInfo"), {TextOf(hole, "HOLE_TYPE"), from, to});
        const QString holeCode = TextOf(hole, "HOLE_CODE").trimmed();
        searchDispatch_.Invoke(QStringLiteral("ReLabTest"), {holeCode});
        searchDispatch_.Invoke(QStringLiteral("ReSiteTest"), {holeCode});
    }
}

// The borehole's point as the record's box: its TM coordinates as typed, and their GRS80 TM
// conversion as all four bounds. A borehole without both coordinates, or one the library cannot
// convert, gets no box.
//
// HOLE_LOCATION_TM_X is the easting and HOLE_LOCATION_TM_Y the northing (the borehole page's X and Y),
// while the library's x is the northing and its y the easting, as the axes of the Korean TM systems
// (EPSG:5174, EPSG:5181) are ordered. The point goes in as (northing, easting) and comes out so: west
// and east are the converted easting, south and north the converted northing.
void UctrlIDInfo::WizardBox(const db::Recordset& hole)
{
    const db::Value& tmX = hole[QStringLiteral("HOLE_LOCATION_TM_X")];
    const db::Value& tmY = hole[QStringLiteral("HOLE_LOCATION_TM_Y")];
    if (tmX.IsNull() || tmY.IsNull())
        return;
    const double easting = tmX.ToDouble();
    const double northing = tmY.ToDouble();
    txtTMWest.SetText(vb::CStr(easting));
    txtTMEast.SetText(vb::CStr(easting));
    txtTMSouth.SetText(vb::CStr(northing));
    txtTMNorth.SetText(vb::CStr(northing));
    double northingOut = 0, eastingOut = 0;
    if (!BesselTMToGRS80TM(2, northing, easting, northingOut, eastingOut))
        return;
    const QString picture = QStringLiteral("###,###,###.000");
    txtWest.SetText(vb::Format(eastingOut, picture));
    txtEast.SetText(vb::Format(eastingOut, picture));
    txtSouth.SetText(vb::Format(northingOut, picture));
    txtNorth.SetText(vb::Format(northingOut, picture));
    cmdGeoBoxAdd_Click();
}
