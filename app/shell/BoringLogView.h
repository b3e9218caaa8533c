#pragma once

// The boring-log view of the main window: feeding the boring-log control (Lithmere) the data strings
// of a borehole and having it draw the log or save it as a picture. The main window passes its
// control's dispatch interface; the control is driven by dispatch number only:
//   2 header, 3 layers, 4 samples, 5 SPT, 6 TCR/RQD (count first, then the string), 7 draw,
//   9 save the log as a picture at a path, 8 after each save.
// Both procedures have the error handler of the main window: a failure is logged to "ErrMainInfo.txt"
// (when gLogFormErrors is on) and ends the procedure; the calls already made stay done. Each returns
// true when it ran to its end, else false with the failure's description in `failure` when one is
// given (the main window tells the user).

#include "platform/dispatch/Dispatch.h"

#include <QString>
#include <QStringList>

// Feeds the control the current borehole (gHoleCode) and has it draw the log.
bool SetSichuJusangDo(dispatch::Dispatch& control, QString* failure = nullptr);

// For every hole number of `holeNumbers` (the map's hole list, in its order, "CB001"...; empty when it
// was never made: nothing happens; empty entries, such as an unused entry 0, are passed over) sets
// gHoleCode to the project code and the number, feeds the control and has it save the log as
// "<hole code>.jpg" in the project folder (the folder of gDBPath). Leaves gHoleCode at the last
// borehole. A picture the control could not save, or a hole code that is not of the hole code form
// (a number from the database such as "../x" would name a file outside the project folder), stops the
// run as an error; the refused hole is neither fed nor saved.
bool SaveJusangdo(dispatch::Dispatch& control, const QStringList& holeNumbers, QString* failure = nullptr);

// Where SaveJusangdo puts the log picture of a hole code: the project folder + "/" + code + ".jpg".
// Throws for a code that is not of the hole code form, and when no project is open.
QString BoringLogPicturePath(const QString& holeCode);
