#pragma once

#include "platform/forms/Buttons.h"

#include <QIcon>
#include <QString>

// The pictures of the buttons that show no caption. They ship with the program as Qt resources
// (app/resources/icons, drawn by scripts/make-icons), at 16 and 32 pixels: nothing comes from the
// desktop's icon theme, so every such button draws on every desktop.
enum class ButtonPicture {
    ColumnInsert,  // a table with a new column and a green plus: inserts a test or step column
    ColumnDelete,  // a table with a marked column and a red cross: deletes the selected column
    RowInsert,     // the same for rows
    RowDelete,
    PictureOpen,   // a framed landscape: picks a picture file
};

QIcon ButtonIcon(ButtonPicture picture);

// Gives a caption-less button its picture and the tool tip that says what it does.
void SetButtonPicture(forms::CommandButton& button, ButtonPicture picture, const QString& toolTip);
