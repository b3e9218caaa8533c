#pragma once

// The calls of the project archive into the outside zip library Kessik, bound by name at the first
// call. A missing library or function, and every failure the library reports, comes back as false with
// the reason; the library then leaves no partial archive and an older archive as it was.

#include <QString>
#include <QStringList>

// Packs the folder, named relative to its parent ("P/P.mdb"), into a new archive at archivePath, but for
// the entries named in leftOut (as the archive names them, "P/P.mdb.lock"); a name the folder does not
// hold is passed over. Temporaries of the archive that an earlier run killed mid-way left beside it
// ("<archive>.XXXXXX", fs::RemoveLeftoverTemporaries) are removed first; the archive itself never.
bool ArchiveFolder(const QString& archivePath, const QString& folder, const QStringList& leftOut, QString* reason);
// Extracts the archive below the folder; an entry that leads outside it refuses the whole archive.
bool ExtractArchive(const QString& archivePath, const QString& folder, QString* reason);
