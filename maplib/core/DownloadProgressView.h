// What a loader shows the user while a map file comes down. The library holds no window of its own:
// the host (the map control) installs the views it shows, and the loaders drive them through this
// interface; without views installed a download runs unseen and only its own limits end it.
#pragma once

#include "maplib/core/DownloadLoop.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DownloadProgressView {
public:
    virtual ~DownloadProgressView() = default;
    virtual void SetFileName(const std::string& name) = 0;
    // The whole length the bar stands for.
    virtual void SetTotal(std::int64_t total) = 0;
    // The bytes copied so far (the bar's position).
    virtual void SetBytes(std::int64_t bytes) = 0;
    // Keeps the view painted and the host's events flowing; false once the user cancelled.
    virtual bool Poll() = 0;
};

using DownloadProgressViews = std::function<std::unique_ptr<DownloadProgressView>()>;

// Installs the host's views (empty: none) and returns the ones they replace.
DownloadProgressViews SetDownloadProgressViews(DownloadProgressViews views);
// A fresh view, shown; null when the host installed none.
std::unique_ptr<DownloadProgressView> OpenDownloadProgressView();

// The loop's progress callback over view (which may be null: the transfer then runs unseen): each
// chunk moves the bar, and every tick polls the view for its cancel.
DownloadProgress ProgressOn(DownloadProgressView* const& view);
