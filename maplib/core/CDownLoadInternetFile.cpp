/*
 * Carries out the two general downloads by filling a DownloadRequest, passing it to the download
 * loop and turning the result into the return value. A ShownDownload has to be built on the
 * request before the transfer, because it installs the callbacks that open and move the progress
 * view; Finish follows once the transfer has ended. Failures are reported in both cases, and a bad
 * status also brings up the "File Not Found" message.
 */
#include "maplib/core/CDownLoadInternetFile.h"

#include "maplib/codecs/Diagnostics.h"
#include "maplib/core/DownloadLoop.h"
#include "maplib/core/DownloadProgressView.h"
#include "platform/forms/Interaction.h"
#include "platform/inet/Http.h"

#include <QCoreApplication>

#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace {

// A status other than 200: the message the user has always been shown, about the URL.
void NotFound(const std::string& url) { ShowDiagnosticAt(url, DiagnosticUnit::None, -1, "File Not Found(Url Missing)."); }

// The last name of a URL path (after its last '/').
std::string LastName(const std::string& url)
{
    // "maps/a.tif" gives "a.tif"; a URL ending in '/' gives an empty name, which DownLoadFile
    // refuses.
    const std::size_t slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

// A general download as the user sees it: with showProgress, the host's view opens at the first
// chunk, its total the announced length (or the first chunk's size when none was announced).
class ShownDownload {
public:
    ShownDownload(DownloadRequest& request, bool showProgress) : showProgress_(showProgress)
    {
        request.onChunk = [this](std::span<const char>, const inet::Reply& progress) {
            // The view is opened once; as long as the host gives none, each further chunk asks
            // again.
            if (showProgress_ && !view_) {
                owned_ = OpenDownloadProgressView();
                view_ = owned_.get();
                if (view_)
                    view_->SetTotal(progress.contentLength >= 0 ? progress.contentLength : progress.bytes);
            }
            return true;
        };
        request.progress = ProgressOn(view_);
    }
    // The request's callback holds this object's address, so a copy would not be the one that is
    // updated, and the object must outlive the transfer.
    ShownDownload(const ShownDownload&) = delete;
    ShownDownload& operator=(const ShownDownload&) = delete;

    // The bar to its end once the transfer is over; the view closes with this object.
    void Finish(std::int64_t bytes) const
    {
        if (view_)
            view_->SetBytes(bytes);
    }

private:
    bool showProgress_;
    std::unique_ptr<DownloadProgressView> owned_;
    DownloadProgressView* view_ = nullptr;
};

}  // namespace

int CDownLoadInternetFile::DownLoadFile(std::string url, std::string* target, int showProgress, int askForPath)
{
    namespace fs = std::filesystem;
    if (!target)
        return 0;
    std::error_code error;
    // A failure here matters only if the path has to fall back to the temporary folder, so it is
    // tested there and not at once.
    const fs::path temporaryFolder = fs::temp_directory_path(error);
    std::string path = *target;
    if (path.empty() && askForPath != 0) {
        forms::FileDialogRequest request;
        const forms::FileDialogResult chosen = forms::ui().ShowSave(request);
        if (chosen.cancelled || chosen.fileName.isEmpty())
            return 0;
        path = chosen.fileName.toStdString();
    }
    if (path.empty()) {
        const std::string name = LastName(url);
        // "." and ".." would name a folder instead of a file inside the temporary folder.
        if (name.empty() || name == "." || name == ".." || error)
            return 0;
        path = (temporaryFolder / name).string();
    }
    if (!inet::IsHttpUrl(url))
        return 0;

    DownloadRequest request{.url = url, .agent = QCoreApplication::applicationName().toStdString(), .maxBytes = MaxFileBytes};
    const ShownDownload shown(request, showProgress != 0);
    const DownloadResult result = DownloadToFile(request, path);
    shown.Finish(result.reply.bytes);
    ReportDownloadFailure(request, result);
    if (result.end == DownloadEnd::BadStatus) {
        NotFound(url);
        // Only a bad status empties the target; the other failures leave the caller's text as it
        // was.
        target->clear();
        return 0;
    }
    if (!result.Ok())
        return 0;
    *target = path;
    return 1;
}

long CDownLoadInternetFile::DownLoadFile(std::string url, std::uint8_t* buffer, int size, int showProgress)
{
    // A negative size has to be refused here, because the cast to std::size_t below would turn it
    // into a huge limit.
    if (!buffer || size < 0 || !inet::IsHttpUrl(url))
        return 0;
    DownloadRequest request{.url = url, .agent = QCoreApplication::applicationName().toStdString(), .maxBytes = size};
    const ShownDownload shown(request, showProgress != 0);
    // The body is collected apart from the caller's buffer, which therefore stays untouched unless
    // the whole download succeeded and fits.
    std::vector<std::uint8_t> body;
    const DownloadResult result = DownloadToMemory(request, body);
    shown.Finish(result.reply.bytes);
    ReportDownloadFailure(request, result);
    if (result.end == DownloadEnd::BadStatus) {
        NotFound(url);
        return 0;
    }
    if (!result.Ok() || body.size() > static_cast<std::size_t>(size))
        return 0;
    std::memcpy(buffer, body.data(), body.size());
    return static_cast<long>(body.size());
}
