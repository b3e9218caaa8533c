#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>

// A file as folder listings of tests show it: "name=content", or "name=<n bytes>" past 32 bytes so
// that a large file stays readable in a failure.
inline QString ListedFile(const QFileInfo& file)
{
    QFile f(file.filePath());
    const QByteArray content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    return file.fileName() + u'='
        + (content.size() > 32 ? QStringLiteral("<%1 bytes>").arg(content.size()) : QString::fromUtf8(content));
}
