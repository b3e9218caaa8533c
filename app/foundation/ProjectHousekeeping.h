#pragma once

// Project creation and the chores the main window, the data pages and the metadata sections share.

#include <QString>
#include <cstdint>
#include <optional>

namespace db { class Recordset; }
namespace forms { class ComboBox; class Form; }

// One project is one folder that holds its database, the metadata DTD "Sample.dtd", its metadata
// document and its picture folder "Image" (with the sub-folders HOLE, SOIL_*, ROCK_*, FIELD_*).
struct ProjectFolder {
    QString folder;        // the project folder
    QString databaseName;  // file name of the project database (name.mdb)

    QString Database() const { return folder + QStringLiteral("/") + databaseName; }
    QString Dtd() const { return folder + QStringLiteral("/Sample.dtd"); }
    QString Images() const { return folder + QStringLiteral("/Image"); }

    // The project folder for a database path chosen in the new-project dialog: the chosen path with
    // the extension of its file name cut (a dot in a folder name stays), holding a database of the
    // chosen file name (".mdb" added when the name has no extension). Nothing for an empty file name.
    static std::optional<ProjectFolder> ForNewProject(const QString& chosenPath);
};

// Puts a new project's database (a copy of the template "Pelvorn.mdb" of the program folder) at
// `target` and the program folder's "Sample.dtd" beside it. When the template is missing: message
// "원본파일이 존재하지 않습니다." and false. When `target` exists the user is asked
// "프로젝트가 존재합니다. 덮어쓰시겠습니까?" (OK/Cancel); Cancel gives false. Both copies are made beside
// their targets first (fs::StagedCopy) and only then put in place, so any failure (a missing DTD, a
// missing folder, a disk that fills up) leaves an existing project untouched and no copy behind: it is
// shown, logged to "Borvane_log.txt" and gives false.
bool CreateProject(const QString& target);

// Hides every loaded data page, in the order of DataPageNames(); pages set aside are forgotten. A hidden
// page keeps its input not saved, and the question counts it (SettleUnsavedInput) wherever it goes next:
// loaded anew, unloaded, or its project closed.
void HideDataForms();
// The data pages belong to the main window: when it gives way (to the metadata editor), the pages on
// screen are hidden with it and set aside, with their input; when it comes back, the pages set aside
// that are still loaded are shown again (a page let go meanwhile loaded anew first). HideDataForms and
// UnloadDataForms forget them.
void SetDataFormsAside();
void BringDataFormsBack();
// Empties gProjectName, the current borehole (code and name), gSampleCode, gHoleNums and gSampleCodes
// and unloads the project, topography, borehole, test-selection, layer, sample, field-test and
// material pages; the nine laboratory test pages keep their instances and are hidden, their input let
// go (LetGoOfPage: the commands that close a project ask about it first).
void UnloadDataForms();

// Moves a window to the centre of the screen, offset by dx and dy twips; its size stays.
void CenterForm(forms::Form& form, long dx, long dy);

// Fills a combo box with the second column of every record (and, with withItemData, the first column
// as item data). An empty record set leaves the combo box as it was.
void FillComboFromRecordset(forms::ComboBox& combo, db::Recordset& records, bool withItemData);
// The first list position whose item data equals value; 0 when none does.
std::int16_t FindComboItemData(const forms::ComboBox& combo, std::int16_t value);

std::int16_t MaxInt(std::int16_t a, std::int16_t b);
std::int16_t MinInt(std::int16_t a, std::int16_t b);
