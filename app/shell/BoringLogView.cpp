#include "app/shell/BoringLogView.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/BoringLogStrings.h"
#include "platform/forms/Form.h"
#include "platform/vb/VbRuntime.h"

#include <QFileInfo>
#include <QVariant>
#include <stdexcept>

namespace {

// The boring-log control's operations, by the dispatch ids it publishes.
enum LogDispId : int {
    kLogSetHoleHeader = 2,
    kLogSetLayerData = 3,
    kLogSetSampleData = 4,
    kLogSetSptData = 5,
    kLogSetRqdData = 6,
    kLogDraw = 7,
    kLogRefresh = 8,
    kLogSave = 9,
};

void FeedCount(dispatch::Dispatch& control, LogDispId dispId, QString (*build)(long&))
{
    long count = 0;
    const QString data = build(count);
    control.Invoke(dispId, {QVariant::fromValue(static_cast<int>(count)), data});
}

// The header, then each data string with its count, each built just before its call.
void FeedBorehole(dispatch::Dispatch& control)
{
    control.Invoke(kLogSetHoleHeader, {GetHoleHeaderData()});
    FeedCount(control, kLogSetLayerData, &GetLayerData);
    FeedCount(control, kLogSetSampleData, &GetSampleData);
    FeedCount(control, kLogSetSptData, &GetSptData);
    FeedCount(control, kLogSetRqdData, &GetRqdData);
}

}  // namespace

QString BoringLogPicturePath(const QString& holeCode)
{
    if (!IsHoleCodeForm(holeCode))
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a hole code: no boring-log picture is written for it").arg(holeCode).toStdString());
    if (gDBPath.isEmpty())
        throw vb::VbError(76, QStringLiteral("Path not found: no project is open"));
    return QFileInfo(gDBPath).absolutePath() + QLatin1Char('/') + holeCode + QStringLiteral(".jpg");
}

bool SetSichuJusangDo(dispatch::Dispatch& control, QString* failure)
{
    return HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> SetSichuJusangDo "), [&] {
        FeedBorehole(control);
        control.Invoke(kLogDraw);
    }, KeepDescription(failure));
}

bool SaveJusangdo(dispatch::Dispatch& control, const QStringList& holeNumbers, QString* failure)
{
    return HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> SaveJusangdo "), [&] {
        for (const QString& number : holeNumbers) {
            if (number.isEmpty())  // the unused entry 0 of a list counted from 1
                continue;
            SetCurrentHoleFromHeader(kProjectCode + number);
            const QString path = BoringLogPicturePath(gHoleCode);  // refused before anything is fed
            FeedBorehole(control);
            const QVariant saved = control.Invoke(kLogSave, {path});
            forms::DoEvents();
            control.Invoke(kLogRefresh);
            // A control that tells how the save went is believed: a picture not written is an error.
            if (saved.metaType().id() == QMetaType::Bool && !saved.toBool())
                throw std::runtime_error(("The boring log could not be saved as " + path).toStdString());
        }
    }, KeepDescription(failure));
}
