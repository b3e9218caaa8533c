#pragma once

#include <QString>

// A default of the metadata wizards from the settings file Server.ini: the settings read at start-up,
// or the program folder's file when none were read. A missing key (or file) gives the empty text.
QString MetaDefault(const QString& key);
