// What the soil and rock test pages do alike: their log tag, and Next and Previous along the page
// order. (Their message boxes are those of UserMessages; their graph pictures are picked as every
// page's are, by PickPicture of TestPictures.)
#pragma once

#include "app/foundation/CountBoxes.h"
#include "app/foundation/DataPages.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "platform/grid/SpreadGrid.h"

#include <QString>

// " [Err]<object>-> <procedure> "
QString LabLogTag(const char* object, const QString& procedure);

// Next of test page `pageNumber`: the page checks and saves (a failure keeps it), then the next
// selected page from pageNumber + 1 opens with the focus handed over, and the tree's marks of the
// borehole just saved are renewed. Anything thrown is logged under `logTag` and told (RunPageCommand).
void GoToNextLabPage(forms::Form& form, DataPage& page, int pageNumber, const QString& logTag);
// Previous: a page that checks is saved (a failed save keeps it) and the tree's marks renewed; one
// that does not check asks whether to go on without saving. Then the selected page from
// `previousNumber` down opens with the focus handed over. Anything thrown is logged under `logTag` and
// told (RunPageCommand).
void GoToPreviousLabPage(forms::Form& form, DataPage& page, int previousNumber, const QString& logTag);
