// The answer of a reader's cheap look at the first bytes of a file, before anything is allocated.
#pragma once

namespace io {

enum class FileIdentity {
    No,      // not this format: opening it fails
    Yes,     // the format's own marks are there
    Unsure,  // nothing tells: only opening it shows
};

}  // namespace io
