/*
 * Holds the host's view factory in one static and adapts an open view to the download loop's
 * callback.
 */
#include "maplib/core/DownloadProgressView.h"

#include <utility>

namespace {

DownloadProgressViews& Views()
{
    static DownloadProgressViews views;
    return views;
}

}  // namespace

DownloadProgressViews SetDownloadProgressViews(DownloadProgressViews views)
{
    return std::exchange(Views(), std::move(views));
}

std::unique_ptr<DownloadProgressView> OpenDownloadProgressView()
{
    return Views() ? Views()() : nullptr;
}

DownloadProgress ProgressOn(DownloadProgressView* const& view)
{
    // Captures the caller's pointer variable by reference, so that variable must outlive the
    // callback.
    return [&view](const DownloadTick& tick) {
        if (!view)
            return true;
        if (tick.chunk)
            view->SetBytes(tick.bytes);
        return view->Poll();
    };
}
