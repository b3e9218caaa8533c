// Tiled vector maps written by the tests: the index file, the block files and a layer table, with a
// view port drawing into a white picture.
#pragma once

#include "maplib/core/CGeoOrrel.h"
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/CGeoXLayerManager.h"

#include "tests/maplib/core/BlockImage.h"
#include "tests/maplib/core/DrawCanvas.h"

#include <QTemporaryDir>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace orrelmap {

using blockimage::Bytes;

struct BlockEntry {
    tagXBOUND extent{};
    std::uint32_t size = 0;
};

// The index image: extent at 8, base name at 344, count at 544, the block records from 548.
inline Bytes Index(const tagXBOUND& extent, const std::string& base, const std::vector<BlockEntry>& blocks)
{
    Bytes out(548 + 20 * blocks.size(), 0);
    std::memcpy(out.data() + 8, &extent, sizeof extent);
    std::memcpy(out.data() + 344, base.data(), std::min<std::size_t>(base.size(), 200));
    const auto count = static_cast<std::int32_t>(blocks.size());
    std::memcpy(out.data() + 544, &count, 4);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        std::memcpy(out.data() + 548 + 20 * i, &blocks[i].extent, 16);
        std::memcpy(out.data() + 548 + 20 * i + 16, &blocks[i].size, 4);
    }
    return out;
}

inline void Write(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

inline XLAYER_CTRL LayerRecord(std::int32_t type, std::int32_t id, const char* name = "layer",
                               std::uint32_t flags = XLAYER_SHOW | XLAYER_SCROLL | XLAYER_SEARCHABLE)
{
    XLAYER_CTRL layer;
    layer.Type = type;
    layer.LayerID = id;
    layer.Flags = flags;
    std::strncpy(layer.Name, name, sizeof layer.Name - 1);
    if (type == XLAYER_LINE)
        SetStyle(layer, LINE_ATTR{0, 1, RGB(0, 0, 0)});
    else if (type == XLAYER_AREA || type == XLAYER_BUILDING)
        SetStyle(layer, AREA_ATTR{0, 1, RGB(0, 0, 0), 0, 0, RGB(0, 0, 0)});
    return layer;
}

inline void SetLayers(CGeoXLayerManager& manager, const std::vector<XLAYER_CTRL>& layers)
{
    manager.m_pLayers = layers;
    manager.m_Header.LayerCount = static_cast<std::int32_t>(layers.size());
}

// A map in a folder of its own: the index "map.xmi" and its blocks.
struct MapFolder {
    MapFolder() = default;
    bool IsValid() const { return dir.isValid(); }
    std::filesystem::path Path(const std::string& name) const
    {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }
    // Writes the blocks (named as the document names them) and the index over them.
    std::string WriteMap(const std::vector<Bytes>& blocks, const std::vector<tagXBOUND>& extents,
                         const tagXBOUND& extent = {0, 0, 200, 100}, bool writeBlocks = true)
    {
        std::vector<BlockEntry> entries;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            entries.push_back({extents[i], static_cast<std::uint32_t>(blocks[i].size())});
            if (writeBlocks)
                Write(Path(BlockName(i, blocks.size())), blocks[i]);
        }
        const std::string index = Path("map.xmi").string();
        Write(index, Index(extent, "map", entries));
        return index;
    }
    static std::string BlockName(std::size_t i, std::size_t count)
    {
        return count == 1 ? "map.XIB" : "map_" + std::to_string(i) + ".XIB";
    }
    QTemporaryDir dir;
};

// A view of 200 × 100 pixels over the integer world 0..200 × 0..100 (one unit a pixel, display
// scale 10) drawing into a white picture, with its layer table.
struct MapView {
    explicit MapView(double zoom = 0.01, double centreX = 1.0, double centreY = 0.5)
    {
        const RECT client{0, 0, 200, 100};
        view.SetWindowInfo(&client, 0);
        view.SetLocation(centreX, centreY, zoom, 1);
        view.SetBackgroundColor(RGB(255, 255, 255));
        view.SetLayerControls(&layers);
        view.SetRedrawFlag();
    }
    ~MapView()
    {
        if (view.DrawStarted())
            view.Flush();
    }
    void Begin()
    {
        view.SetRedrawFlag();
        view.DrawBegin(nullptr, canvas.dc.get());
    }
    int Inked(int left = 0, int top = 0, int right = 200, int bottom = 100) const
    {
        return canvas.Inked(left, top, right, bottom);
    }

    DrawCanvas canvas;
    CGeoXLayerManager layers;
    CGeoViewPort view;
};

}  // namespace orrelmap
