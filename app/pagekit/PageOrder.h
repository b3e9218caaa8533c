#pragma once

// The page order: the test pages, the sample page and the material page have numbers by which
// ShowTestForm opens them; a page's Next and Previous buttons walk the order that the hole's test
// selection (GEO_SELECTCLASS_INFO) gives.
//
//   0 frmLabInfo (any field test)   1 frmClassification  2 frmCBR  3 frmConsolidation
//   4 frmUnConfinedComp  5 frmTriaxialSand  6 frmRockUniaxial  7 frmRockTriaxial  8 frmLoadPoint
//   9 frmJointShear  998 frmSampleInfo  999 frmMeterial

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace forms { class Form; }

// The page name of a page number; empty for any other number.
QString TestPageName(int number);

// Opens the page of that number: 0 to 9 with InitArray, then its Setting, then Show; 998 and 999
// with Setting and Show; any other number (or a page not built yet) does nothing. The page is loaded
// through LoadDataPage: input not saved on it is settled first, and a page the user keeps stays as is.
void ShowTestForm(std::int16_t number);

// The laboratory test selection of a hole by page number 1 to 9 (element 0 is unused); nullopt for a
// hole without a test-selection row. Failures go to the caller.
using LabSelection = std::array<bool, 10>;
std::optional<LabSelection> LabTestSelection(const QString& holeCode);

// The focus hand-over after a move: gives the first page from `start` up to 9 (FocusNextTestPage) or
// down to 1 (FocusPrevTestPage) that `selection` holds and that is built its arrival focus
// (ArrivalFocusPage); when none, or when `start` is 999 (as GoPrevTestForm takes it), Next focuses
// nothing and Previous the material page. The selection is
// the one read before the move, which may have made another hole current.
void FocusNextTestPage(const std::optional<LabSelection>& selection, int start);
void FocusPrevTestPage(const std::optional<LabSelection>& selection, int start);

// The moves below work on the borehole `page` shows (PageHoleOf), which becomes current again before
// a page opens, whatever a click in the tree has made current meanwhile.
//
// Opens the first selected laboratory test page from `start` on in place of `page`; pages not built
// yet are passed over. The page that opens is loaded while `page` is still on show, and `page` goes
// only once it is: where the user keeps the input that page holds (취소), `page` stays. After the last
// one the user is asked whether to go on with the next borehole; Yes makes the hole that follows
// the page's hole in gHoleNums current and opens the borehole page; at the last borehole the user is told
// so. A hole without a test-selection row: nothing happens. Failures go to the caller.
void GoNextTestForm(forms::Form& page, std::int16_t start);

// The end of a borehole's page order: asks whether to go on with the next borehole after `holeCode`
// (named in the question); Yes makes the hole that follows it in gHoleNums current and opens the
// borehole page; at the last borehole the user is told so. False when the borehole page stays as it
// was because the user keeps the input it holds (취소): the caller shows again the page the user was
// on. Failures go to the caller.
bool OfferNextBorehole(const QString& holeCode);

// Opens the last selected (and built) laboratory test page from `start` down to 1, or the material
// page (999) when there is none or when start is 999, in place of `page`, as GoNextTestForm does.
// Failures go to the caller.
void GoPrevTestForm(forms::Form& page, std::int16_t start);

// True when the hole has any of the nine field tests selected.
bool HasSiteTests(const QString& holeCode);

// Makes a hole current in the tree: selects its node, runs the main window's TreeViewClick and marks
// the node red (PageHost). The empty code does nothing, and so does any code where no main window
// installed its access (HasMainWindow); any failure (a code without a node) is logged and ends it.
void EnableHole(const QString& holeCode);
