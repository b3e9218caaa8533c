#pragma once

// The session state: everything that more than one window or module of the program needs.
// Text variables start empty, objects unset, switches off. Collections are 0-based here.

#include "app/foundation/MetaDocumentTypes.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/fs/LockFile.h"
#include "platform/xml/Document.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class clsINIReader;

// The one shared connection: the open project, or the template database while the metadata editor
// runs without a project. Set = not null.
extern std::unique_ptr<db::Connection> gConn;
// Full path of the project database file; empty = no project.
extern QString gDBPath;
// The lock of the project this program has open: the kernel's lock on its database file itself, and the
// lock file "<gDBPath>.lock" beside it (ProjectLockPath, DbConnection), held from the project's open or
// creation to its close, so that no other running program opens that file meanwhile by any name. Unset
// while no project is open; set but not held when the project's folder is not there. Shared only with a
// route about to open the same file again (TakeProjectLock); only DbConnection's procedures and the
// routes that open or make a project set it.
extern std::shared_ptr<fs::LockFile> gProjectLock;
// PROJECT_NAME of the open project.
extern QString gProjectName;
// The current borehole as one record: its HOLE_CODE (empty, or the bare project code, means none) and
// its HOLE_NAME. Only SetCurrentHole writes it, code and name together, so that no page shows one
// borehole's code with another's name; gHoleCode and gHoleName read it. SetCurrentHoleFromHeader
// (HoleNumbering) makes a borehole current with the name its header row holds.
struct CurrentHole {
    QString code;
    QString name;
};
extern const QString& gHoleCode;
extern const QString& gHoleName;
void SetCurrentHole(const QString& code, const QString& name);
// Current sample or test code of the laboratory pages.
extern QString gSampleCode;
// Picture folder of the project: the database's folder followed by "/Image". It follows the project's file
// when that is found moved (CheckProjectPath).
extern QString gImagePath;
// Pages reach it through ProjectPictureFolder (PictureFiles.h).
// Folder and file tests, copies, deletes: the one file-system helper of the program. It keeps no
// state, so it is never made anew.
extern const fs::FileSystemObject gFSO;
// The settings file read at start-up.
extern std::shared_ptr<clsINIReader> gIniReader;
// Every HOLE_CODE of the project in the fixed type order.
extern QStringList gHoleNums;
// SAMPLE_CODE of every sample of one borehole.
extern QStringList gSampleCodes;
// Error-log switches: windows and grid checks log to "ErrMainInfo.txt", project creation and hole
// numbering to "Borvane_log.txt".
extern bool gLogFormErrors;
extern bool gLogModuleErrors;
// When on, the borehole and test pages keep graph and photo picture names.
extern bool gUseGraphImages;
// Counts the projects opened, created and closed in this run (OpenConnection and the main window's
// CloseProject count them), so that a window can tell whether what it keeps of one project still holds.
extern unsigned long gProjectChanges;
// Working record set of the metadata wizard.
extern std::optional<db::Recordset> gRs;
// The connection of the metadata tables (mtdt_*), which the program itself never opens, and the id of
// the metadata there (never assigned by the program); only the metadata table writers use them.
extern std::unique_ptr<db::Connection> gOraConn;
extern QString gMetadataID;

// The metadata editor: the metadata document being edited; created once by the editor window (NewMetaDocument).
extern std::unique_ptr<xml::Document> gMetaDoc;
// The document that validates a copy of gMetaDoc before a save; created on first use.
extern std::unique_ptr<xml::Document> gCheckDoc;
// The text of a new, empty document (MetaTemplateText()), built when the editor window loads.
extern QString gMetaTemplate;
// The element path the next GetElementByPath walks; empty between two writers.
extern std::vector<clsElmDesc> gElmPath;
// The child order read from "ElmOrders.code".
extern ElementOrders gElmOrders;
// Current record (1-based) and record count of the repeated identification block.
extern short gIDInfoIdx;
extern short gIDInfoCnt;
// The code lists, read by LoadCodeLists.
extern CodeListSet gCodeLists;
