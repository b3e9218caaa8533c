#pragma once

#include <QString>
#include <QStringList>

// The program folder: where the BorvaneEditer binary and its files (Pelvorn.mdb, Sample.dtd,
// Server.ini, the code folder) lie. BORVANE_PROGRAM_DIR in the environment points elsewhere
// (the tests use it to run beside the built program folder).
QString ProgramFolder();

// The system directory padded with blanks to 100 characters; callers trim it. On this platform the
// "system drive" is the user's home folder: the system directory is the home folder itself.
QString GetSystemDir();

// The root of the drive of a system directory: on this platform the user's home folder.
QString SystemDriveRoot(const QString& systemDir);

// The work folder that holds the projects: the root of the system drive followed by "ObrikWork".
QString WorkFolder();

// what 0: a file of that path exists; 1: a folder; 2: a drive (the root of an absolute path); other: False.
bool PathExists(const QString& path, unsigned char what);

// Makes the folder and every missing parent (paths split at "/"; the first part is never created).
// True when the folder exists at the end; False when an error stopped it (folders made before stay).
bool CreateFolderPath(const QString& path);

// True when `name` is one plain folder name that stays where it is made: not empty, no "/" or "\", no
// "..", no control character, not beginning with a dot.
bool IsPlainFolderName(const QString& name);

// What a path chosen in a dialog names inside `folder`: the path without `folder` and the "/" after it;
// a path elsewhere (or a bare name) is given whole.
QString NameInFolder(const QString& path, const QString& folder);

// The position of a path's last folder separator, "/" or the "\" of a Windows path; -1 when it has none.
int LastPathSeparator(const QString& path);

// The metadata file of a project database path: the path with the extension of its file name (the text
// from the name's last ".") replaced by ".xml"; a name without one gains ".xml". The file name begins
// after the last folder separator (LastPathSeparator), as wherever a project path is split: a "." in a
// folder name is never taken for the extension.
QString MetaXmlPath(const QString& dbPath);
// The project databases a metadata file at xmlPath belongs to: each "<dir>/<base>.mdb" beside
// "<dir>/<base>.xml" that is there, the extension in any case ("U.MDB" as "U.mdb"; both when both are
// there), the base name as it is; none for a file that belongs to no project.
QStringList MetaFileProjects(const QString& xmlPath);
