#pragma once

#include "outside/lithmere/LithmereData.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

// Lithmere: the boring-log control. The host feeds it one borehole through its dispatch interface
// (the five data strings, each multi-record string with its record count) and asks it to draw the
// log in the control or to save it as a picture. It draws a plain log: the header, a depth scale, the
// layers in their colour with their names, the samples, the SPT N values as a curve and the TCR/RQD
// as bars. Whatever part of a string cannot be read is left out; the rest is drawn.
namespace lithmere {

// Everything one log is drawn from.
struct LogData {
    HoleHeader header;
    std::vector<Layer> layers;
    std::vector<Sample> samples;
    std::vector<Spt> spt;
    std::vector<Rqd> rqd;
};

// Paints the log of `data` into `area` of any paint device (white background included).
void PaintBoringLog(QPainter& painter, const QRect& area, const LogData& data);

// Where PaintBoringLog draws the body of the log in `area`: the columns below their headings, the depth
// scale among them; empty when the area is too small for a body.
QRectF BoringLogBody(const QRect& area, const LogData& data);

// The fill colour of a layer's colour text ("암갈색", "담황갈색", "갈흑색"); light grey for a text
// without a known colour word.
QColor LayerFillColor(const QString& colorText);

class LithmereControl : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("DispId.2", "SetHoleHeader")
    Q_CLASSINFO("DispId.3", "SetLayerData")
    Q_CLASSINFO("DispId.4", "SetSampleData")
    Q_CLASSINFO("DispId.5", "SetSptData")
    Q_CLASSINFO("DispId.6", "SetRqdData")
    Q_CLASSINFO("DispId.7", "DrawLog")
    Q_CLASSINFO("DispId.8", "RefreshLog")
    Q_CLASSINFO("DispId.9", "SaveLog")

public:
    explicit LithmereControl(QWidget* parent = nullptr);

    Q_INVOKABLE void SetHoleHeader(const QString& header);
    Q_INVOKABLE void SetLayerData(int count, const QString& data);
    Q_INVOKABLE void SetSampleData(int count, const QString& data);
    Q_INVOKABLE void SetSptData(int count, const QString& data);
    Q_INVOKABLE void SetRqdData(int count, const QString& data);
    // Shows the log of what was fed in the control.
    Q_INVOKABLE void DrawLog();
    // Repaints the control (the host calls it after each saved picture).
    Q_INVOKABLE void RefreshLog();
    // Saves the log of what was fed as a picture; the format follows the file's extension (JPEG for
    // ".jpg"; PNG when the extension names no known format). Missing folders are not created.
    // Returns false when the picture could not be written.
    Q_INVOKABLE bool SaveLog(const QString& path);

    const LogData& Data() const { return data_; }
    bool Drawn() const { return drawn_; }
    // The log as a picture of the given size.
    QImage RenderLog(const QSize& size = QSize(900, 1300)) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LogData data_;
    bool drawn_ = false;
};

}  // namespace lithmere
