#include "app/foundation/modGlobal.h"


std::unique_ptr<db::Connection> gConn;
QString gDBPath;
QString gProjectName;
QString gHoleCode;
QString gHoleName;
QString gSampleCode;
QString gImagePath;
std::shared_ptr<fs::FileSystemObject> gFSO;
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
