#pragma once

#include "monkey/ShownValues.h"

#include <QString>

// The changes the system makes to a page's values when it saves them: a value that reads otherwise
// when the page is loaded again is lost, unless one of these rules says the save makes it so.
namespace monkey {

struct SaveChange {
    QString page;      // "frmLayerInfo"
    QString control;   // "txtHoleNum", "fpSpread[3,2]"
    QString caption;   // a grid cell's column header
    QString shown;     // what the page showed at its save
    QString stored;    // what it reads loaded again
    const PageValues& before;
    const PageValues& after;
};

// True when the difference is one the system makes on save.
bool SavedAsTheSystemDoes(const SaveChange& change);

// True for a table whose rows may stand twice alike.
bool DoublesAllowed(const QString& table);

}  // namespace monkey

namespace monkey {

// A control's own name: the last part of its path, without the index of a control of an array or the
// tab and place of a control whose name others share ("txtTestNum" of "ClientScroll.SSTab.txtTestNum(1)").
QString OwnName(const QString& control);

// True when the control shows a picture, not what is typed into it: a laboratory page's picture-name boxes
// (the picture its list keeps for the slot, given by the picture dialog) and the borehole page's photo
// boxes (the path a photo was picked from, kept with the photo).
bool ShowsPicture(const QString& page, const QString& control);

// True when a value shown is stored as `stored` but for what the save does to any value: trimmed as a
// text, or as a number (read as VB formats it).
bool StoredAlike(const QString& shown, const QString& stored);

// A number shown as the pages read one: a sign may stand apart from its digits ("- 12" is -12). False for
// a text that is no number.
bool ShownNumber(const QString& text, double& value);

}  // namespace monkey
