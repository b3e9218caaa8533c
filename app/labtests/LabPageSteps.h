// What the soil and rock test pages do alike: their log tag, their graph pictures, and Next and
// Previous along the page order. (Their message boxes are those of UserMessages.)
#pragma once

#include "app/foundation/DataPages.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/StaticControls.h"

#include <QString>

// " [Err]<object>-> <procedure> "
QString LabLogTag(const char* object, const QString& procedure);

// Asks for a JPEG file ("File Open", "*.jpg|*.jpg"): the chosen file's full path, or empty when the
// dialog was cancelled.
QString AskLabPicture(forms::CommonDialog& dialog);
// Copies the picked file into `folder` (made when missing) under `name`, replacing an earlier copy in
// one step (it stays whole until then); false when the picked file is that stored copy itself
// (nothing to do). Throws on a name that is not a plain file name or a failed copy.
bool StoreLabPictureCopy(const QString& folder, const QString& picked, const QString& name);

// Next of test page `pageNumber`: the page checks and saves (a failure keeps it), then the next
// selected page from pageNumber + 1 opens with the focus handed over, and the tree's marks of the
// borehole just saved are renewed. Anything thrown is logged under `logTag` and told (RunPageCommand).
void GoToNextLabPage(forms::Form& form, DataPage& page, int pageNumber, const QString& logTag);
// Previous: a page that checks is saved (a failed save keeps it) and the tree's marks renewed; one
// that does not check asks whether to go on without saving. Then the selected page from
// `previousNumber` down opens with the focus handed over. Anything thrown is logged under `logTag` and
// told (RunPageCommand).
void GoToPreviousLabPage(forms::Form& form, DataPage& page, int previousNumber, const QString& logTag);
