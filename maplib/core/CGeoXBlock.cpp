/*
 * Holds one block of map data as a single memory image (header, layer table, object records) and
 * answers drawing and object queries from it. An image is either read into a vector or mapped;
 * both ways run the same check of sizes and counts before Attach publishes it, so the layer table
 * can later be walked without further bounds tests. Copies of a block share one image by reference
 * count. Object queries go through QueryLayer, which loads from m_strPath on first need, while
 * DrawLayer works only on what is already loaded. A download ends in the same checked read.
 */
#include "maplib/core/CGeoXBlock.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/core/DownloadProgressView.h"
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/DownloadLoop.h"
#include "maplib/io/WholeFile.h"
#include "platform/inet/Http.h"

#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Widened to 64 bits so that sums and products of counts cannot overflow in the checks.
std::int64_t Int32At(const std::uint8_t* image, std::size_t offset) { return ReadInt32(image + offset); }

std::uint32_t UInt32At(const std::uint8_t* image, std::size_t offset)
{
    // Fields can lie at odd offsets, such as 33 bytes into a layer entry, so the value is copied
    // out instead of read through a cast pointer.
    std::uint32_t value;
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}

// The line-like records: where their counts lie and how wide a point is.
bool CheckParts(const std::uint8_t* record, std::uint64_t size, std::size_t countsAt, std::size_t pointBytes)
{
    // These reads come before any look at size, so the record must already be known to cover its
    // fixed part; FindBlockFault compares it with FixedObjectSize first.
    const std::int64_t points = Int32At(record, countsAt);
    const std::int64_t parts = Int32At(record, countsAt + 4);
    if (points < 0 || parts < 0)
        return false;
    const std::uint64_t partsAt = countsAt + 8;
    // The counts are followed by one 4-byte length per part and then the points. With countsAt 24,
    // 2 parts and 5 points of 4 bytes, this is 32 + 8 + 20 = 60. The test below must precede the
    // loop, which reads the part lengths.
    const std::uint64_t need = partsAt + 4 * static_cast<std::uint64_t>(parts) + pointBytes * static_cast<std::uint64_t>(points);
    if (need > size)
        return false;
    std::int64_t sum = 0;
    for (std::int64_t k = 0; k < parts; ++k) {
        const std::int64_t n = Int32At(record, partsAt + 4 * static_cast<std::size_t>(k));
        if (n < 0)
            return false;
        sum += n;
        if (sum > points)
            return false;
    }
    // The parts must use up the points exactly: for 5 points, lengths 2 and 3 pass, 2 and 2 do
    // not. No parts and no points pass too.
    return sum == points;
}

bool CheckObject(int kind, const std::uint8_t* record, std::uint64_t size)
{
    // An odd record size marks 4-byte points instead of 8-byte ones for lines, areas and
    // buildings. A line with 2 parts and 5 points passes with size 61, as it needs 60, but not
    // with size 60, since 8-byte points need 80.
    const bool packed = (size & 1) != 0;
    switch (kind) {
    case XLAYER_LINE:
    case XLAYER_AREA:
        return CheckParts(record, size, 24, packed ? 4 : 8);
    case XLAYER_TRISTRIP:
        return CheckParts(record, size, 24, 8);
    case XLAYER_BUILDING:
        return CheckParts(record, size, 26, packed ? 4 : 8);
    case 113:
        return CheckParts(record, size, 30, 8);
    case XLAYER_TEXT:
        // One byte in the fixed part gives the length of the text that follows it; the kinds
        // differ in where that byte lies.
        return sizeof(XOBJ_TEXT) + std::uint64_t{record[16]} <= size;
    case XLAYER_ATEXT:
        return sizeof(XOBJ_ATEXT) + std::uint64_t{record[24]} <= size;
    case XLAYER_ETEXT:
    case XLAYER_FETEXT:
        return sizeof(XOBJ_ETEXT) + std::uint64_t{record[20]} <= size;
    default:
        return true;
    }
}

}  // namespace

// The least size a record of this kind may have, so that its fixed fields can be read. An unknown
// kind needs only the common head. The result is at least 1, which also keeps the walk in
// FindBlockFault moving forward.
std::uint32_t FixedObjectSize(int kind)
{
    switch (kind) {
    case XLAYER_LINE:
    case XLAYER_AREA:
    case XLAYER_TRISTRIP:
        return sizeof(XOBJ_LINE);
    case XLAYER_BUILDING:
        return sizeof(XOBJ_BUILDING);
    case XLAYER_TEXT:
        return sizeof(XOBJ_TEXT);
    case XLAYER_SYMBOL:
        return 16;
    case XLAYER_ATEXT:
        return sizeof(XOBJ_ATEXT);
    case XLAYER_ETEXT:
    case XLAYER_FETEXT:
        return sizeof(XOBJ_ETEXT);
    case 113:
        return sizeof(XOBJ_EXLINE);
    default:
        return sizeof(XOBJ_HEAD);
    }
}

namespace {

// Why an image is refused and where; empty why when it is whole.
struct BlockFault {
    // Points to a string literal, so nobody has to free it.
    const char* why = nullptr;
    std::uint64_t at = 0;
};

BlockFault FindBlockFault(const std::uint8_t* image, std::size_t size)
{
    if (!image || size < sizeof(XIB_HDR))
        return {"shorter than the block header", 0};
    // The size field has 32 bits, so an image of 4 GiB or more cannot match.
    if (UInt32At(image, 0) != size)
        return {"the header's file size is not the file's", 0};
    // The table must fit in the file before the loop reads it, which also bounds the number of
    // rounds.
    const std::int64_t layers = Int32At(image, 28);
    if (layers < 0 || sizeof(XIB_HDR) + static_cast<std::uint64_t>(layers) * sizeof(CGeoXLayerInfo) > size)
        return {"a layer count past the file", 28};
    for (std::int64_t i = 0; i < layers; ++i) {
        const std::size_t at = sizeof(XIB_HDR) + static_cast<std::size_t>(i) * sizeof(CGeoXLayerInfo);
        const int kind = image[at + 24];
        const std::int64_t objects = Int32At(image, at + 25);
        // Kept in 64 bits so that the additions below cannot wrap: a record size of 4294967290 at
        // offset 100 would come out as 94 in 32 bits and pass.
        std::uint64_t offset = UInt32At(image, at + 33);
        if (objects < 0 || offset > size)
            return {"a layer's objects outside the file", at};
        const std::uint32_t fixed = FixedObjectSize(kind);
        for (std::int64_t k = 0; k < objects; ++k) {
            if (offset + sizeof(XOBJ_HEAD) > size)
                return {"an object cut off by the end of the file", offset};
            const std::uint64_t recordSize = UInt32At(image, static_cast<std::size_t>(offset));
            if (recordSize < fixed || offset + recordSize > size)
                return {"an object size out of range", offset};
            if (!CheckObject(kind, image + offset, recordSize))
                return {"an object's counts past its record", offset};
            // A layer's objects lie back to back, and the size at the start of each leads to the
            // next; one wrong size would misplace all that follow in that layer.
            offset += recordSize;
        }
    }
    return {};
}

}  // namespace

bool CheckBlockImage(const std::uint8_t* image, std::size_t size) { return FindBlockFault(image, size).why == nullptr; }

// The same verdict as CheckBlockImage, but a refusal is also reported with its reason and byte
// offset.
bool CheckBlockImageTelling(const std::uint8_t* image, std::size_t size)
{
    const BlockFault fault = FindBlockFault(image, size);
    if (fault.why)
        ShowDiagnosticAt({}, DiagnosticUnit::Offset, static_cast<std::int64_t>(fault.at), fault.why, DiagnosticLevel::Reason);
    return fault.why == nullptr;
}

// ---- the loaded image

struct CGeoXBlock::Image {
    // Exactly one of the two storages is in use, and a null view means the vector. The blocks
    // sharing the image hold raw pointers into it, so the vector must not be resized once
    // attached.
    std::vector<std::uint8_t> bytes;  // a read image
    void* view = nullptr;             // a mapped image
    std::size_t viewSize = 0;
    int file = -1;

    Image() = default;
    // A copy would unmap and close the same view and descriptor a second time.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image()
    {
        if (view)
            munmap(view, viewSize);
        if (file >= 0)
            close(file);
    }
    std::uint8_t* Data() { return view ? static_cast<std::uint8_t*>(view) : bytes.data(); }
};

CGeoXBlock::CGeoXBlock() = default;

CGeoXBlock::~CGeoXBlock() { UnLoad(); }

CGeoXBlock::CGeoXBlock(const CGeoXBlock& other)
    : m_Bound(other.m_Bound), m_nFileSize(other.m_nFileSize), m_strPath(other.m_strPath)
{
    // The raw pointers are derived anew from the shared image, whose bytes are not copied.
    Attach(other.m_Image);
}

CGeoXBlock& CGeoXBlock::operator=(const CGeoXBlock& other)
{
    if (this != &other) {
        m_Bound = other.m_Bound;
        m_nFileSize = other.m_nFileSize;
        m_strPath = other.m_strPath;
        Attach(other.m_Image);
    }
    return *this;
}

// The one place that sets the image and the three pointers into it, so they are either all null or
// all of the same image. Only a checked image may be passed in. The previous one is freed here if
// no other block shares it, and layer pointers taken from it then dangle.
void CGeoXBlock::Attach(std::shared_ptr<Image> image)
{
    m_Image = std::move(image);
    m_pData = m_Image ? m_Image->Data() : nullptr;
    m_pHeader = m_pData ? reinterpret_cast<XIB_HDR*>(m_pData) : nullptr;
    m_pLayers = m_pData ? reinterpret_cast<CGeoXLayerInfo*>(m_pData + sizeof(XIB_HDR)) : nullptr;
}

int CGeoXBlock::UnLoad()
{
    Attach(nullptr);
    return 1;
}

// Loads from m_strPath. Success gives 1 for a mapped image and the number of bytes for a read one;
// failure gives 0. Mapping drops the old image at once; reading keeps it until the new file has
// been read, but loses it if that file then fails the check.
int CGeoXBlock::Load(int mapped)
{
    const DiagnosticScope scope(m_strPath);
    if (mapped != 0) {
        UnLoad();
        auto image = std::make_shared<Image>();
        image->file = open(m_strPath.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (image->file < 0 || fstat(image->file, &info) != 0) {
            LogDiagnosticReason("cannot be opened");
            return 0;
        }
        // The upper limit is what the header's 32-bit size field can express.
        if (info.st_size < static_cast<off_t>(sizeof(XIB_HDR)) ||
            static_cast<std::uint64_t>(info.st_size) > std::numeric_limits<std::uint32_t>::max()) {
            LogDiagnosticReason(info.st_size < static_cast<off_t>(sizeof(XIB_HDR)) ? "shorter than the block header"
                                                                                  : "larger than a block can be");
            return 0;
        }
        image->viewSize = static_cast<std::size_t>(info.st_size);
        void* view = mmap(nullptr, image->viewSize, PROT_READ, MAP_PRIVATE, image->file, 0);
        if (view == MAP_FAILED) {
            LogDiagnosticReason("cannot be mapped");
            return 0;
        }
        // Stored only after the test: MAP_FAILED is not null, and the destructor would try to
        // unmap it.
        image->view = view;
        if (!CheckBlockImageTelling(image->Data(), image->viewSize))
            return 0;
        Attach(std::move(image));
        return 1;
    }
    WholeFileRefusal why;
    auto whole = ReadWholeFile(m_strPath, MaxWholeFileBytes, &why);
    if (!whole) {
        LogDiagnosticReason(why.reason.empty() ? std::string("cannot be read") : why.reason);
        return 0;
    }
    UnLoad();
    std::vector<std::uint8_t> bytes = std::move(*whole);
    if (!CheckBlockImageTelling(bytes.data(), bytes.size()))
        return 0;
    auto image = std::make_shared<Image>();
    image->bytes = std::move(bytes);
    // Taken before the move below leaves image empty.
    const auto read = static_cast<int>(image->bytes.size());
    Attach(std::move(image));
    return read;
}

int CGeoXBlock::Load(const std::string& path, int mapped)
{
    // With mapped set, the file is the one in m_strPath and the path argument plays no part.
    if (mapped != 0)
        return Load(mapped);
    const DiagnosticScope scope(path);
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        LogDiagnosticReason("cannot be opened");
        return 0;
    }
    // From here on a failure leaves the block without an image; a file that could not be opened
    // leaves the old one in place.
    UnLoad();
    // The file was opened at its end, so the position is its length; hence also the seek back to 0
    // before reading.
    const std::streamoff length = file.tellg();
    if (length < 0 || static_cast<std::uint64_t>(length) != m_nFileSize) {
        LogDiagnosticReason("not the size the map says (" + std::to_string(m_nFileSize) + " bytes)");
        return 0;
    }
    auto image = std::make_shared<Image>();
    image->bytes.resize(static_cast<std::size_t>(length));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(image->bytes.data()), length)) {
        ShowDiagnosticAt({}, DiagnosticUnit::Offset, file.gcount(), "cannot be read", DiagnosticLevel::Reason);
        return 0;
    }
    if (!CheckBlockImageTelling(image->bytes.data(), image->bytes.size()))
        return 0;
    Attach(std::move(image));
    return 1;
}

// A linear search that gives the first entry if an ID occurs twice, and null if nothing is loaded.
// The pointer leads into the image and is good only as long as that lives.
CGeoXLayerInfo* CGeoXBlock::FindLayer(std::int32_t layerID) const
{
    if (!m_pData || m_pHeader->LayerCount < 1)
        return nullptr;
    for (std::int32_t i = 0; i < m_pHeader->LayerCount; ++i) {
        CGeoXLayerInfo* layer = m_pLayers + i;
        if (layer->LayerID == layerID)
            return layer;
    }
    return nullptr;
}

int CGeoXBlock::DrawLayer(CGeoViewPort* view, XLAYER_CTRL* layer)
{
    if (!m_pData || !view || !layer)
        return 0;
    CGeoXLayerInfo* info = FindLayer(layer->LayerID);
    if (!info)
        return 0;
    // The 1 returned says that the layer exists here, not that anything was drawn.
    info->DrawLayer(view, m_pData);
    return 1;
}

int CGeoXBlock::InternetLoad(const std::string& localPath, const std::string& baseUrl)
{
    namespace fs = std::filesystem;
    if (localPath.size() < 4)
        return 0;
    // The last four characters are dropped whatever they are: "maps/ab.xib" gives the base
    // "maps/ab", the name "ab" and the target "maps/ab.XIB". The length test above keeps the
    // subtraction from wrapping.
    const std::string base = localPath.substr(0, localPath.size() - 4);
    const fs::path basePath(base);
    const std::string name = basePath.filename().string();
    if (name.empty() || name == "." || name == "..")
        return 0;
    const std::string url = baseUrl + "/" + inet::PercentEncode(name) + ".XIB";
    if (!inet::IsHttpUrl(url))
        return 0;
    const std::string target = base + ".XIB";

    const auto size = static_cast<std::int64_t>(m_nFileSize);
    const std::unique_ptr<DownloadProgressView> view = OpenDownloadProgressView();
    DownloadProgressView* const shown = view.get();
    if (shown) {
        shown->SetFileName(name + ".XIB");
        shown->SetTotal(size);
    }
    // The size the block expects is both the limit and the required length; Load compares the file
    // with the same number afterwards.
    DownloadRequest request{.url = url, .agent = "XBLOCK", .maxBytes = size, .expectedBytes = size};
    request.progress = ProgressOn(shown);
    // The answer goes to the ".TXB" and is renamed over the ".XIB" only when whole: never a moment
    // without a whole file, and the old block untouched by a refused answer.
    const DownloadResult result = DownloadToFile(request, target, base + ".TXB");
    ReportDownloadFailure(request, result);
    if (shown)
        shown->SetBytes(size);

    // A failed transfer gives 0; an answer that came whole but is not the block gives 1 (the
    // block stays not loaded).
    switch (result.end) {
    case DownloadEnd::Done:
        // Reads the target without changing m_strPath, so a later load on demand still goes to the
        // old path. The result is dropped: 1 is returned even if the check refuses the file.
        Load(target, 0);
        return 1;
    case DownloadEnd::TooLarge:
    case DownloadEnd::BadStatus:
    case DownloadEnd::Refused:
        return 1;
    default:
        return 0;
    }
}

// ---- object queries

CGeoXLayerInfo* CGeoXBlock::QueryLayer(std::int32_t layerID)
{
    // A failed load needs no test, because FindLayer gives null without an image. Nothing records
    // the failure, so the next query tries the file again.
    if (!m_pData)
        Load(0);
    return FindLayer(layerID);
}

int CGeoXBlock::DrawObject(gdi::HDC dc, CGeoViewPort* view, std::int32_t layerID, POINT& point, std::uint32_t* foundID)
{
    // The layer has to be fetched before m_pData is used, since QueryLayer may be what sets it;
    // the methods below depend on the same order. Any answer of the layer other than 1 becomes 0.
    CGeoXLayerInfo* layer = QueryLayer(layerID);
    return layer && layer->DrawLayerObject(dc, view, m_pData, point, foundID) == 1 ? 1 : 0;
}

int CGeoXBlock::GetObjectA(CGeoXBound& query, std::int32_t layerID, POINT& point, XOBJ_UNION** found)
{
    CGeoXLayerInfo* layer = QueryLayer(layerID);
    return layer && layer->GetLayerObject(&query, m_pData, point, found) == 1 ? 1 : 0;
}

int CGeoXBlock::GetObjectsBoundByID(std::int32_t layerID, std::uint32_t objectID, CGeoXBound* bound)
{
    // If the block cannot be loaded or lacks the layer, bound is left as the caller passed it.
    CGeoXLayerInfo* layer = QueryLayer(layerID);
    return layer && layer->GetObjectsBoundByID(m_pData, objectID, bound) == 1 ? 1 : 0;
}

int CGeoXBlock::DrawObjectsByID(gdi::HDC dc, CGeoViewPort* view, std::int32_t layerID, std::int32_t objectID)
{
    CGeoXLayerInfo* layer = QueryLayer(layerID);
    return layer && layer->DrawObjectsByID(dc, view, m_pData, objectID) == 1 ? 1 : 0;
}

int CGeoXBlock::DrawObjectByID(gdi::HDC dc, CGeoViewPort* view, std::int32_t layerID, std::int32_t objectID, POINT& centre)
{
    CGeoXLayerInfo* layer = QueryLayer(layerID);
    return layer && layer->DrawObjectByID(dc, view, m_pData, objectID, centre) == 1 ? 1 : 0;
}

int CGeoXBlock::GetObjectsPointsByID(std::int32_t layerID, std::uint32_t objectID, std::vector<POINT>& points)
{
    // The vector is not cleared here, so without the layer it keeps its earlier points.
    CGeoXLayerInfo* layer = QueryLayer(layerID);
    return layer && layer->GetObjectsPointsByID(m_pData, objectID, points) == 1 ? 1 : 0;
}

int CGeoXBlock::GetNearObjectWithPoint(std::int32_t layerID, POINT point, XOBJ_UNION** found, double* distance)
{
    // A 0 can mean no image, no such layer or no hit. In the first two cases found and distance
    // are not written, so the caller should test the result before using them.
    CGeoXLayerInfo* layer = QueryLayer(layerID);
    return layer && layer->GetNearObjectWithPoint(point, m_pData, found, distance) == 1 ? 1 : 0;
}

int CGeoXBlock::GetObjectWithInDistance(std::int32_t layerID, POINT point, double distance, std::vector<XOBJ_UNION*>& found)
{
    // As with the points above, found is not emptied here before the layer gets it.
    CGeoXLayerInfo* layer = QueryLayer(layerID);
    return layer && layer->GetObjectWithInDistance(point, m_pData, distance, found) == 1 ? 1 : 0;
}
