// Message boxes answer OK at once, for the fuzz targets of readers that report through them.
#pragma once

#include "platform/forms/Interaction.h"

#include <memory>

class SilentInteraction : public forms::Interaction {
public:
    int MsgBox(const QString&, int, const QString&) override { return forms::vbOK; }
    QString InputBox(const QString&, const QString&, const QString&) override { return {}; }
    forms::FileDialogResult ShowOpen(const forms::FileDialogRequest&) override { return {}; }
    forms::FileDialogResult ShowSave(const forms::FileDialogRequest&) override { return {}; }
    std::optional<QColor> ShowColor(const QColor&) override { return std::nullopt; }
    std::optional<QFont> ShowFont(const QFont&) override { return std::nullopt; }

    // Installs one for the rest of the run (once).
    static void InstallOnce()
    {
        static const bool installed = (forms::SetInteraction(std::make_unique<SilentInteraction>()), true);
        (void)installed;
    }
};
