#pragma once

#include <QHash>
#include <QString>
#include <stdexcept>

// A failure of the settings reader: a file that cannot be read, a key held twice, a key not held.
class IniError : public std::runtime_error {
public:
    explicit IniError(const QString& description) : std::runtime_error(description.toStdString()) {}
};

// Reads a settings file of "key || value" lines. Lines are stripped of blanks at both ends and split
// at "||"; only a line with "||" exactly once is taken, and a taken line whose key begins with "#" is a
// comment. Keys are unique without regard to letter case.
class clsINIReader {
public:
    // Keeps the path and reads the file into the values (values already held stay). Throws IniError
    // for a file that cannot be read or a key that is already held.
    void setINIFileName(const QString& path);
    QString INIFileName() const { return fileName_; }

    // The value under the key, in any letter case; IniError when the key is not held.
    QString getValue(const QString& key) const;
    int Count() const { return static_cast<int>(values_.size()); }

    // Reads settings lines as the file would give them.
    void ReadLines(const QStringList& lines);

private:
    QString fileName_;
    QHash<QString, QString> values_;  // key in upper case -> value
};
