/*
 * Defines the session variables shared across the program, with their starting values. The current
 * borehole is the exception to free access: its record is local to this file, read through two
 * const references and written by SetCurrentHole.
 */
#include "app/foundation/modGlobal.h"


std::unique_ptr<db::Connection> gConn;
QString gDBPath;
std::shared_ptr<fs::LockFile> gProjectLock;
QString gProjectName;
namespace {
CurrentHole currentHole;
}  // namespace
// Bound to the record's members for good, so a reader sees each new borehole without the
// references being set again.
const QString& gHoleCode = currentHole.code;
const QString& gHoleName = currentHole.name;

// The new record is built in full before it is assigned, so gHoleCode or gHoleName may itself be
// passed in.
void SetCurrentHole(const QString& code, const QString& name) { currentHole = {code, name}; }
QString gSampleCode;
QString gImagePath;
const fs::FileSystemObject gFSO{};
std::shared_ptr<clsINIReader> gIniReader;
QStringList gHoleNums;
QStringList gSampleCodes;
bool gLogFormErrors = false;
bool gLogModuleErrors = false;
bool gUseGraphImages = false;
std::optional<db::Recordset> gRs;
std::unique_ptr<db::Connection> gOraConn;
QString gMetadataID;
unsigned long gProjectChanges = 0;

std::unique_ptr<xml::Document> gMetaDoc;
std::unique_ptr<xml::Document> gCheckDoc;
QString gMetaTemplate;
std::vector<clsElmDesc> gElmPath;
ElementOrders gElmOrders;
short gIDInfoIdx = 0;
short gIDInfoCnt = 0;
CodeListSet gCodeLists;
