#pragma once

#include "platform/forms/Forms.h"
#include "platform/xml/Node.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

// The file-search panel "파일 검색정보(C)" on the identification section's page: for the identification
// record being shown (gIDInfoIdx) it edits the element 자료구조형태 of that record: the path of the
// delivered file, the project's large and small class, its start and end region, the borehole type,
// the survey period and one flag per kind of laboratory and field test. The document is the only copy:
// every writer puts its control's value into the document at once, and writes nothing while no record
// is current. Clearing and showing a record never change the document; the list reactions (refilling
// the small-class and middle-district lists) still run then.
//
// The identification section calls the public members late-bound through the control's dispatch
// interface. The lists and the test counts come from the project connection (gConn); the table record
// goes to the metadata tables (gOraConn). Errors reach the caller.
class UctrlSearch : public forms::UserControl {
    Q_OBJECT
public:
    UctrlSearch(forms::ControlHost& host, const QString& name, QWidget* container);

    forms::Frame famFileSST{*this, QStringLiteral("famFileSST")};
    forms::Label lblFilePath{*this, QStringLiteral("lblFilePath"), &famFileSST};
    forms::TextBox txtFilePath{*this, QStringLiteral("txtFilePath"), &famFileSST};
    forms::CommandButton cmdFilePath{*this, QStringLiteral("cmdFilePath"), &famFileSST};

    forms::Frame Frame3{*this, QStringLiteral("Frame3"), &famFileSST};
    forms::Label Label1{*this, QStringLiteral("Label1"), &Frame3};
    forms::ComboBox cmbClass{*this, QStringLiteral("cmbClass"), &Frame3};
    forms::Label Label4{*this, QStringLiteral("Label4"), &Frame3};
    forms::ComboBox cmbDetailClass{*this, QStringLiteral("cmbDetailClass"), &Frame3};

    forms::Frame Frame2{*this, QStringLiteral("Frame2"), &famFileSST};
    forms::Label Label16{*this, QStringLiteral("Label16"), &Frame2};
    forms::ComboBox cmbFileSST_RGLCode{*this, QStringLiteral("cmbFileSST_RGLCode"), &Frame2};
    forms::ComboBox cmbFileSST_RGSCode{*this, QStringLiteral("cmbFileSST_RGSCode"), &Frame2};
    forms::TextBox txtFileSST_RGTCode{*this, QStringLiteral("txtFileSST_RGTCode"), &Frame2};
    forms::Label Label21{*this, QStringLiteral("Label21"), &Frame2};
    forms::ComboBox cmbFileSET_RGLCode{*this, QStringLiteral("cmbFileSET_RGLCode"), &Frame2};
    forms::ComboBox cmbFileSET_RGSCode{*this, QStringLiteral("cmbFileSET_RGSCode"), &Frame2};
    forms::TextBox txtFileSET_RGTCode{*this, QStringLiteral("txtFileSET_RGTCode"), &Frame2};

    forms::Frame Frame1{*this, QStringLiteral("Frame1"), &famFileSST};
    forms::Label Label9{*this, QStringLiteral("Label9"), &Frame1};
    forms::TextBox txtHoleType{*this, QStringLiteral("txtHoleType"), &Frame1};
    forms::Label Label2{*this, QStringLiteral("Label2"), &Frame1};
    forms::DTPicker StartDate{*this, QStringLiteral("StartDate"), &Frame1};
    forms::Label Label3{*this, QStringLiteral("Label3"), &Frame1};
    forms::DTPicker EndDate{*this, QStringLiteral("EndDate"), &Frame1};

    forms::Frame TESTTYPE{*this, QStringLiteral("TESTTYPE"), &Frame1};
    forms::Frame Frame4{*this, QStringLiteral("Frame4"), &TESTTYPE};
    forms::Label lblClassification{*this, QStringLiteral("lblClassification"), &Frame4};
    forms::TextBox txtClassification{*this, QStringLiteral("txtClassification"), &Frame4};
    forms::Label lblCBRCompac{*this, QStringLiteral("lblCBRCompac"), &Frame4};
    forms::TextBox txtCBRCompac{*this, QStringLiteral("txtCBRCompac"), &Frame4};
    forms::Label lblConsolidation_Usual{*this, QStringLiteral("lblConsolidation_Usual"), &Frame4};
    forms::TextBox txtConsolidation_Usual{*this, QStringLiteral("txtConsolidation_Usual"), &Frame4};
    forms::Label lblUnconfined_Usual{*this, QStringLiteral("lblUnconfined_Usual"), &Frame4};
    forms::TextBox txtUnconfined_Usual{*this, QStringLiteral("txtUnconfined_Usual"), &Frame4};
    forms::Label lblTriaxial_CU{*this, QStringLiteral("lblTriaxial_CU"), &Frame4};
    forms::TextBox txtTriaxial_CU{*this, QStringLiteral("txtTriaxial_CU"), &Frame4};
    forms::Label lblTriaxial_UU{*this, QStringLiteral("lblTriaxial_UU"), &Frame4};
    forms::TextBox txtTriaxial_UU{*this, QStringLiteral("txtTriaxial_UU"), &Frame4};
    forms::Frame Frame6{*this, QStringLiteral("Frame6"), &TESTTYPE};
    forms::Label lblJointShear{*this, QStringLiteral("lblJointShear"), &Frame6};
    forms::TextBox txtJointShear{*this, QStringLiteral("txtJointShear"), &Frame6};
    forms::Label lblPointLoad{*this, QStringLiteral("lblPointLoad"), &Frame6};
    forms::TextBox txtPointLoad{*this, QStringLiteral("txtPointLoad"), &Frame6};
    forms::Label lblRockTriaxial{*this, QStringLiteral("lblRockTriaxial"), &Frame6};
    forms::TextBox txtRockTriaxial{*this, QStringLiteral("txtRockTriaxial"), &Frame6};
    forms::Label lblRockUniaxial{*this, QStringLiteral("lblRockUniaxial"), &Frame6};
    forms::TextBox txtRockUniaxial{*this, QStringLiteral("txtRockUniaxial"), &Frame6};
    forms::Frame Frame5{*this, QStringLiteral("Frame5"), &TESTTYPE};
    forms::Label lblDSF{*this, QStringLiteral("lblDSF"), &Frame5};
    forms::TextBox txtDSF{*this, QStringLiteral("txtDSF"), &Frame5};
    forms::Label lblPermeability{*this, QStringLiteral("lblPermeability"), &Frame5};
    forms::TextBox txtPermeability{*this, QStringLiteral("txtPermeability"), &Frame5};
    forms::Label lblWaterPressure{*this, QStringLiteral("lblWaterPressure"), &Frame5};
    forms::TextBox txtWaterPressure{*this, QStringLiteral("txtWaterPressure"), &Frame5};
    forms::Label lblPressuremeter{*this, QStringLiteral("lblPressuremeter"), &Frame5};
    forms::TextBox txtPressuremeter{*this, QStringLiteral("txtPressuremeter"), &Frame5};
    forms::Label lblQsystem{*this, QStringLiteral("lblQsystem"), &Frame5};
    forms::TextBox txtQsystem{*this, QStringLiteral("txtQsystem"), &Frame5};
    forms::Label lblRMR{*this, QStringLiteral("lblRMR"), &Frame5};
    forms::TextBox txtRMR{*this, QStringLiteral("txtRMR"), &Frame5};
    forms::Label lblTCRRQD{*this, QStringLiteral("lblTCRRQD"), &Frame5};
    forms::TextBox txtTCRRQD{*this, QStringLiteral("txtTCRRQD"), &Frame5};
    forms::Label lblSlickenSide{*this, QStringLiteral("lblSlickenSide"), &Frame5};
    forms::TextBox txtSlickenSide{*this, QStringLiteral("txtSlickenSide"), &Frame5};

    // --- Public procedures (dispatch interface) ---
    // Every combo loses its selection and every text box its text; the pickers keep their dates.
    Q_INVOKABLE void ClearControls();
    // Class code (a small class code), start and end region codes of the project row.
    Q_INVOKABLE void ReLoadProjectInfo(const QString& classCode, const QString& startSpot, const QString& endSpot);
    // Borehole type and survey dates (completed with CompleteDate) of the borehole row.
    Q_INVOKABLE void ReLoadHoleInfo(const QString& holeType, const QString& dateFrom, const QString& dateTo);
    // The ten laboratory flags of the hole: "1" when its table has a row of the hole, else "0".
    Q_INVOKABLE void ReLabTest(const QString& holeCode);
    // The eight field flags of the hole.
    Q_INVOKABLE void ReSiteTest(const QString& holeCode);
    // One row of mtdt_search and one of mtdt_search_test for the identification id, read from the
    // record's 자료구조형태; inside the caller's transaction when there is one. std::runtime_error,
    // writing nothing, when the metadata tables are not connected or no metadata id is set.
    Q_INVOKABLE void DataStructDBUpdate(const QString& idInfoId, const xml::Element& element);
    // Shows the record's first 자료구조형태 element in the controls.
    Q_INVOKABLE void DataStructToMetaUI(const xml::Element& element);
    // Fills the class and large-district lists when a project connection object exists.
    Q_INVOKABLE void UserControl_Init();

    // --- Handlers ---
    void cmbClass_Click();
    void cmbClass_Change();
    void cmbDetailClass_Change();
    void cmbFileSST_RGLCode_Click();
    void cmbFileSST_RGLCode_Change();
    void cmbFileSST_RGSCode_Click();
    void cmbFileSST_RGSCode_Change();
    void cmbFileSET_RGLCode_Click();
    void cmbFileSET_RGLCode_Change();
    void cmbFileSET_RGSCode_Click();
    void cmbFileSET_RGSCode_Change();
    void txtFileSST_RGTCode_LostFocus();
    void txtFileSET_RGTCode_LostFocus();
    void txtFilePath_LostFocus();
    void txtHoleType_LostFocus();
    void StartDate_Change();
    void EndDate_Change();
    // The writer of a test flag box (txtClassification_LostFocus and the others).
    void TestFlag_LostFocus(const forms::TextBox& box);

    // One test flag: its box, the group below 시험타입 and the element.
    struct TestFlag {
        forms::TextBox* box;
        QString group;
        QString element;
    };
    // The ten laboratory flags in the order of ReLabTest, then the eight field flags in the order of
    // ReSiteTest.
    const std::vector<TestFlag>& TestFlags() const { return flags_; }

private:
    // Leaving a box writes it (the writer) only when its text changed since the box showed the
    // document; an error is told to the user and leaves the box marked as changed.
    void LeaveTextBox(forms::TextBox& box, const std::function<void()>& writer);
    void ShowDataStruct(const xml::Element& element);
    // One region group: the large- and middle-district combos, the third-level box and its element.
    struct RegionGroup {
        forms::ComboBox* large;
        forms::ComboBox* middle;
        forms::TextBox* third;
        QString element;
    };
    void InitSearchCombos();
    void Layout();
    void RegionLarge_Click(const RegionGroup& group);
    void RegionLarge_Change(const RegionGroup& group);
    // Selects the region of a region code in the group's controls; false when its large or middle
    // district is in no list (those combos are then left with no selection).
    bool SelectRegion(const RegionGroup& group, const QString& code, bool runHandlers);
    void WriteText(std::initializer_list<QString> groups, const QString& name, const QString& text);
    void WriteClassCode(const QString& name, const forms::ComboBox& combo, const QStringList& codes);
    // Counts the rows of each query's table that belong to the hole, then sets and writes the boxes.
    void SetTestFlags(size_t first, size_t count, const QString& holeCode);

    QString ClassNameToCode(const QString& className);
    QString LDistrictCodeToId(const QString& districtName);
    QString LDistrictIdToCode(const QString& districtId);
    QString MDistrictCodeToId(const QString& largeName, const QString& middleName);
    QString MDistrictIdToCode(const QString& districtId);

    std::vector<TestFlag> flags_;
    RegionGroup start_;
    RegionGroup end_;
    // The table codes of the class and small-class entries, by list position.
    QStringList classCodes_;
    QStringList detailCodes_;
    // Set while clearing and showing a record: the writers write nothing.
    bool quiet_ = false;
};
