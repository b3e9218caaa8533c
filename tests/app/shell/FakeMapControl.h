#pragma once

#include <QFile>
#include <QStringList>
#include <QWidget>

// A stand-in for the map control: the members the main window calls, by dispatch number, each call
// recorded as text; its events are fired by the tests.
class FakeMapControl : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("DispId.2", "OnZoomIn")
    Q_CLASSINFO("DispId.3", "OnZoomOut")
    Q_CLASSINFO("DispId.4", "OnZoomFit")
    Q_CLASSINFO("DispId.8", "ControlHole")
    Q_CLASSINFO("DispId.9", "Initialize")
    Q_CLASSINFO("DispId.10", "AddHole")
    Q_CLASSINFO("DispId.11", "OnMove")
    Q_CLASSINFO("DispId.12", "SelectHole")
    Q_CLASSINFO("DispId.14", "RemoveHole")
    Q_CLASSINFO("DispId.15", "RemoveHoles")

public:
    QStringList calls;

    static QString Num(double v) { return QString::number(v, 'g', 15); }

    Q_INVOKABLE void OnZoomIn() { calls << "OnZoomIn"; }
    Q_INVOKABLE void OnZoomOut() { calls << "OnZoomOut"; }
    Q_INVOKABLE void OnZoomFit() { calls << "OnZoomFit"; }
    Q_INVOKABLE void ControlHole(int mode, const QString& id) { calls << "ControlHole " + QString::number(mode) + " " + id; }
    Q_INVOKABLE void Initialize() { calls << "Initialize"; }
    Q_INVOKABLE void AddHole(double x, double y, const QString& id)
    {
        calls << "AddHole " + Num(x) + " " + Num(y) + " " + id;
    }
    Q_INVOKABLE void OnMove(double xmin, double xmax, double ymin, double ymax)
    {
        calls << "OnMove " + Num(xmin) + " " + Num(xmax) + " " + Num(ymin) + " " + Num(ymax);
    }
    Q_INVOKABLE void SelectHole(const QString& id) { calls << "SelectHole " + id; }
    Q_INVOKABLE int RemoveHole(const QString& id)
    {
        calls << "RemoveHole " + id;
        return 0;
    }
    Q_INVOKABLE int RemoveHoles(const QStringList& ids)
    {
        calls << "RemoveHoles " + ids.join(' ');
        return 0;
    }

    // The calls without the fits that every resize without a project asks for.
    QStringList CallsBut(const QString& left) const
    {
        QStringList kept;
        for (const QString& c : calls)
            if (c != left)
                kept << c;
        return kept;
    }

signals:
    void GetCurrentPos(double& x, double& y);
    void GetInsertPos(double& xPos, double& yPos);
};

// A map control that also offers a member "SaveProjectExtent" (bound by name), which writes a small
// picture file at the path it is given.
class PictureMapControl : public FakeMapControl {
    Q_OBJECT

public:
    Q_INVOKABLE void SaveProjectExtent(const QString& path)
    {
        calls << "SaveProjectExtent " + path;
        QFile picture(path);
        if (picture.open(QIODevice::WriteOnly))
            picture.write("map");
    }
};
