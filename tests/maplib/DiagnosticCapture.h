// Collects the library's diagnostics for the life of a test instead of showing them.
#pragma once

#include "maplib/codecs/Diagnostics.h"

#include <string>
#include <vector>

struct DiagnosticCapture {
    DiagnosticCapture()
    {
        previous = SetDiagnosticSink([this](const Diagnostic& diagnostic) { records.push_back(diagnostic); });
    }
    ~DiagnosticCapture() { SetDiagnosticSink(previous); }
    DiagnosticCapture(const DiagnosticCapture&) = delete;
    DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

    // The texts in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Diagnostic& d : records)
            texts.push_back(d.text);
        return texts;
    }
    // The texts of one level in order.
    std::vector<std::string> Texts(DiagnosticLevel level) const
    {
        std::vector<std::string> texts;
        for (const Diagnostic& d : records)
            if (d.level == level)
                texts.push_back(d.text);
        return texts;
    }

    std::vector<Diagnostic> records;
    DiagnosticSink previous;
};
