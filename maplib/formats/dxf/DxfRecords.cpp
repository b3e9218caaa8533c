/*
 * Copies runs of points into large blocks, so that many short runs share one allocation. A block
 * is never resized, and moving the store moves only its ownership, so the returned DxfPoints stay
 * valid until the owning store is cleared, overwritten or destroyed.
 */
#include "maplib/formats/dxf/DxfRecords.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::size_t BlockPoints = std::size_t{1} << 16;

}  // namespace

DxfPointStore::DxfPointStore(DxfPointStore&& other) noexcept
    : blocks_(std::move(other.blocks_)), filling_(std::exchange(other.filling_, nullptr)),
      used_(std::exchange(other.used_, 0))
{
    other.blocks_.clear();
}

DxfPointStore& DxfPointStore::operator=(DxfPointStore&& other) noexcept
{
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        other.blocks_.clear();
        filling_ = std::exchange(other.filling_, nullptr);
        used_ = std::exchange(other.used_, 0);
    }
    return *this;
}

DxfPoints DxfPointStore::Keep(std::span<const DxfPoint> points)
{
    const std::size_t n = points.size();
    if (n == 0 || n > std::numeric_limits<std::uint32_t>::max())
        return {};
    DxfPoint* at = nullptr;
    // Above 8192 points a run gets a block of its own, and the block being filled stays in use.
    if (n > BlockPoints / 8) {
        blocks_.push_back(std::make_unique<DxfPoint[]>(n));
        at = blocks_.back().get();
    }
    else {
        // With 65000 points used, 600 more do not fit: a new block starts and the last 536 places
        // stay empty.
        if (!filling_ || used_ + n > BlockPoints) {
            blocks_.push_back(std::make_unique<DxfPoint[]>(BlockPoints));
            filling_ = blocks_.back().get();
            used_ = 0;
        }
        at = filling_ + used_;
        used_ += n;
    }
    std::copy(points.begin(), points.end(), at);
    return {at, static_cast<std::uint32_t>(n)};
}

void DxfPointStore::Clear()
{
    blocks_.clear();
    filling_ = nullptr;
    used_ = 0;
}
