#pragma once

// Everything a page needs of the forms layer: forms, controls, control arrays, menus, bars, views.
#include "platform/forms/Bars.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/DateControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/ListControls.h"
#include "platform/forms/ListView.h"
#include "platform/forms/Menu.h"
#include "platform/forms/SSTab.h"
#include "platform/forms/StaticControls.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TreeView.h"
