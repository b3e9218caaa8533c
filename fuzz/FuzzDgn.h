// The design readers' fuzz targets run as plain C++: the design messages go nowhere.
#pragma once

#include "maplib/formats/dgn/DgnMessages.h"

#include <string>

// Silences the messages for the rest of the run (once).
inline void QuietDgnMessages()
{
    static const bool quiet = [] {
        dgn::SetMessageSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
}
