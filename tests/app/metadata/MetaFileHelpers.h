#pragma once

// Whole-file reading and writing for the editor's tests, and a metadata file as the editor saves them.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A metadata file naming the shipped DTD, in UTF-8, with the given body lines below the root.
inline QByteArray MetaFile(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE MD_메타데이터 SYSTEM \"Sample.dtd\">\n"
           "<MD_메타데이터>\n" +
           body + "</MD_메타데이터>\n";
}
