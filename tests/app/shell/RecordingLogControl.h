#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QWidget>

// A boring-log control that records every call it gets, by dispatch number.
class RecordingLogControl : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("DispId.2", "Header")
    Q_CLASSINFO("DispId.3", "Layers")
    Q_CLASSINFO("DispId.4", "Samples")
    Q_CLASSINFO("DispId.5", "Spt")
    Q_CLASSINFO("DispId.6", "Rqd")
    Q_CLASSINFO("DispId.7", "Draw")
    Q_CLASSINFO("DispId.8", "AfterSave")
    Q_CLASSINFO("DispId.9", "Save")

public:
    QStringList calls;
    bool saveSucceeds = true;
    int failOnSave = -1;  // the save (0-based) that raises no result but fails
    int saves = 0;
    bool writeFiles = false;  // a save writes a small file at the path it is given, as the real control does

    Q_INVOKABLE void Header(const QString& header) { calls << "2 " + header; }
    Q_INVOKABLE void Layers(int count, const QString& data) { calls << QString("3 %1 %2").arg(count).arg(data); }
    Q_INVOKABLE void Samples(int count, const QString& data) { calls << QString("4 %1 %2").arg(count).arg(data); }
    Q_INVOKABLE void Spt(int count, const QString& data) { calls << QString("5 %1 %2").arg(count).arg(data); }
    Q_INVOKABLE void Rqd(int count, const QString& data) { calls << QString("6 %1 %2").arg(count).arg(data); }
    Q_INVOKABLE void Draw() { calls << "7"; }
    Q_INVOKABLE void AfterSave() { calls << "8"; }
    Q_INVOKABLE bool Save(const QString& path)
    {
        calls << "9 " + path;
        if (saves++ == failOnSave)
            return false;
        if (writeFiles) {
            QFile picture(path);
            return picture.open(QIODevice::WriteOnly) && picture.write("log") == 3;
        }
        return true;
    }
};
