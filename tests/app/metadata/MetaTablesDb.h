#pragma once

// A new, empty metadata table database in a file, made from the shipped schema of the mtdt_* tables
// and opened into gOraConn.

#include "app/foundation/modGlobal.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

inline void OpenNewMetaTables(const QString& path)
{
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    gOraConn = std::make_unique<db::Connection>();
    gOraConn->Open(path);
    QFile schema(QStringLiteral(BORVANE_MTDT_SCHEMA));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(schema.readAll());
    for (const QString& statement : text.split(';', Qt::SkipEmptyParts)) {
        QStringList lines;
        for (const QString& line : statement.split('\n'))
            if (!line.trimmed().startsWith("--"))
                lines << line;
        if (!lines.join('\n').trimmed().isEmpty())
            gOraConn->Execute(lines.join('\n'));
    }
}

// The rows of a query, each as its cells joined by "|" (a null cell as empty text).
inline QStringList MetaRows(const QString& sql)
{
    QStringList rows;
    db::Recordset rs = gOraConn->Execute(sql);
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << rs[i].ToString();
        rows << cells.join('|');
    }
    return rows;
}
