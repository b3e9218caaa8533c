#pragma once

// What a site holds, read outside the program: every row of every table and the bytes of every picture
// file, to tell that a step wrote nothing (or what it wrote); and picture files made for it.

#include "app/foundation/DbConnection.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <set>

namespace sitesnapshot {

// The rows of a query on the site's database, columns joined with "|", null as "<null>".
inline QStringList SiteRows(const QString& site, const QString& query)
{
    db::Connection conn;
    conn.Open(ProjectConnectionString(site));
    QStringList rows;
    for (db::Recordset rs = conn.Execute(query); !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << (rs.Fields(i).IsNull() ? QStringLiteral("<null>") : rs.Fields(i).ToString());
        rows << cells.join(u'|');
    }
    conn.Close();
    return rows;
}

inline QString Checksum(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex())
               : QStringLiteral("unreadable");
}

// Every row of every table of the site (with its rowid), table by table, and the bytes of every file of
// the picture folder `images` by their checksum. The rows, not the database file's bytes: the field test
// page's tab change stores the tab it leaves (a save of the page's own), which writes the same rows anew.
inline std::map<QString, QStringList> Snapshot(const QString& site, const QString& images)
{
    std::map<QString, QStringList> shot;
    for (const QString& table : SiteRows(site, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        shot["table " + table] = SiteRows(site, "SELECT rowid, * FROM " + table + " ORDER BY rowid");
    QDirIterator it(images, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        shot["picture folder"] << QDir(images).relativeFilePath(path) + " " + Checksum(path);
    }
    shot["picture folder"].sort();
    return shot;
}

// What differs between two snapshots, one line for each table or the picture folder, with the lines that
// are only before (-) or only after (+).
inline QStringList Differences(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
{
    QStringList out;
    std::set<QString> keys;
    for (const auto& [k, v] : before)
        keys.insert(k);
    for (const auto& [k, v] : after)
        keys.insert(k);
    for (const QString& key : keys) {
        const QStringList a = before.count(key) ? before.at(key) : QStringList();
        const QStringList b = after.count(key) ? after.at(key) : QStringList();
        if (a == b)
            continue;
        QStringList lines;
        for (const QString& line : a)
            if (!b.contains(line))
                lines << "  - " + line;
        for (const QString& line : b)
            if (!a.contains(line))
                lines << "  + " + line;
        out << key + (lines.isEmpty() ? QStringLiteral(" (order changed)") : ":\n" + lines.join('\n'));
    }
    return out;
}

// A small JPEG picture of one colour at `path` (its folder made); false when it cannot be written.
inline bool MakePicture(const QString& path, Qt::GlobalColor colour)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

}  // namespace sitesnapshot
