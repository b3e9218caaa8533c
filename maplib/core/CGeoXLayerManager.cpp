/*
 * Loads a layer control file into memory, hands out its records for lookup and style editing, and
 * writes them back with their icons. Open fills the header, the record vector and the image list,
 * and Save builds the file again from those same three, so a Save needs a successful Open before
 * it. A record's position in the vector is its drawing order, which Sort sets after loading and
 * Save writes into the records. Style edits change the records in memory and reach the disk with
 * the next Save. The dialogs are reached through one editor pointer shared by the whole program.
 */
#include "maplib/core/CGeoXLayerManager.h"

#include "maplib/codecs/dib/CDibitmap.h"
#include "maplib/io/ByteView.h"
#include "maplib/io/WholeFile.h"
#include "platform/fs/AtomicFile.h"
#include "maplib/codecs/Diagnostics.h"
#include "platform/gdi/CodePage.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace {

LayerStyleEditor*& EditorStore()
{
    static LayerStyleEditor* editor = nullptr;
    return editor;
}

// Open and Save copy the structures byte for byte, so their sizes in memory are the sizes in the
// file; a changed member changes the file format.
constexpr std::size_t HeaderSize = sizeof(XIC_HDR);
constexpr std::size_t RecordSize = sizeof(XLAYER_CTRL);

}  // namespace

int CGeoXLayerManager::Open(const char* path)
{
    // A failed open leaves the manager closed, never half open with the old records.
    m_Header.LayerCount = 0;
    m_pLayers.clear();
    m_bOpen = false;
    m_strPath = path ? path : "";
    // The whole file is read first; the records and the symbol strip are then taken from memory.
    if (!path)
        return 0;
    const auto whole = ReadWholeFile(m_strPath);
    if (!whole)
        return 0;
    const std::vector<std::uint8_t>& bytes = *whole;
    io::ByteView view(bytes.data(), bytes.size());
    XIC_HDR header;
    if (!view.Read(&header, HeaderSize))
        return 0;
    // The records the header claims must be in the file.
    if (header.LayerCount < 0 || static_cast<std::size_t>(header.LayerCount) > view.Remaining() / RecordSize)
        return 0;
    // Header and records go into locals first; the members take the new values only after both
    // reads succeed.
    std::vector<XLAYER_CTRL> layers(static_cast<std::size_t>(header.LayerCount));
    if (!view.Read(layers.data(), layers.size() * RecordSize))
        return 0;
    m_Header = header;
    m_pLayers = std::move(layers);
    m_bOpen = true;
    Sort();

    if (!m_ImageList.IsCreated())
        m_ImageList.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 0, 1);
    // Index -1 empties the list, so icons of an earlier file do not stay in front of the new ones.
    m_ImageList.Remove(-1);
    if (!view.AtEnd()) {
        std::istringstream rest(std::string(reinterpret_cast<const char*>(view.Data() + view.Position()), view.Remaining()));
        CDibitmap strip;
        // The strip holds the list's 32 × 32 icons side by side: 16,384 of them at most.
        constexpr std::uint64_t MaxStripPixels = std::uint64_t{32} * 32 * 16384;
        if (strip.ReadFromFile(rest, MaxStripPixels)) {
            if (const auto bitmap = strip.GetHbitmap(nullptr))
                m_ImageList.Add(*bitmap, RGB(255, 255, 255));
        }
    }
    m_ImageList.SetBkColor(RGB(255, 255, 255));
    // An empty table answers 0 just as a failure does; IsOpen tells the two apart. Three records
    // give 3 × 224 = 672.
    return static_cast<int>(m_pLayers.size() * RecordSize);
}

void CGeoXLayerManager::Sort()
{
    const std::size_t count = m_pLayers.size();
    // Writing i + 1 < count keeps an empty table from wrapping count - 1 around. Records with
    // equal Order may trade places: orders 2, 2, 1 become 1, 2, 2 with the two 2s reversed.
    for (std::size_t i = 0; i + 1 < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            if (m_pLayers[i].Order > m_pLayers[j].Order)
                std::swap(m_pLayers[i], m_pLayers[j]);
}

int CGeoXLayerManager::Save()
{
    if (!m_bOpen) {
        ShowDiagnosticAt(m_strPath, DiagnosticUnit::None, -1, "오픈되지 않았습니다.");
        return 0;
    }
    // Positions become the orders, so the sort in the next Open finds the records already in
    // sequence: orders 5, 9, 40 are written as 0, 1, 2.
    for (std::size_t i = 0; i < m_pLayers.size(); ++i)
        m_pLayers[i].Order = static_cast<std::uint32_t>(i);
    m_Header.LayerCount = static_cast<std::int32_t>(m_pLayers.size());

    std::ostringstream out(std::ios::binary);
    out.write(reinterpret_cast<const char*>(&m_Header), HeaderSize);
    out.write(reinterpret_cast<const char*>(m_pLayers.data()), static_cast<std::streamsize>(m_pLayers.size() * RecordSize));
    const int images = m_ImageList.GetImageCount();
    if (images > 0) {
        // The symbols side by side on a white strip, as a 24-bit bitmap.
        gdi::Bitmap strip(32 * images, 32);
        // Open adds the strip with white as its transparent colour, so the ground left around the
        // icons has to be white.
        strip.Image().fill(Qt::white);
        {
            const auto dc = gdi::Dc::CreateCompatibleDC(nullptr);
            dc->SelectObject(&strip);
            for (int i = 0; i < images; ++i)
                m_ImageList.Draw(*dc, i, {32 * i, 0}, gdi::ILD_NORMAL);
            dc->SelectObject(nullptr);
        }
        CDibitmap holder;
        if (holder.SetHbitmap(&strip, nullptr, nullptr))
            holder.AppendToFile(out);
    }
    if (!out)
        return 0;

    // A temporary file beside the target, renamed over it once whole.
    return io::WriteFileAtomically(m_strPath, out.view()) ? 1 : 0;
}

std::int32_t CGeoXLayerManager::GetLayerID(const char* name) const
{
    if (!m_bOpen || m_pLayers.empty() || !name)
        return -1;
    const std::string wanted = gdi::Utf8ToCp949(name);
    for (const XLAYER_CTRL& layer : m_pLayers) {
        // A name that fills the whole field has no terminator, so the length is capped at the
        // field's size.
        const std::size_t length = strnlen(layer.Name, sizeof layer.Name);
        if (std::string_view(layer.Name, length) == wanted)
            return layer.LayerID;
    }
    return -1;
}

XLAYER_CTRL* CGeoXLayerManager::GetLayer(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_pLayers.size())
        return nullptr;
    return &m_pLayers[static_cast<std::size_t>(index)];
}

const XLAYER_CTRL* CGeoXLayerManager::GetLayer(int index) const
{
    return const_cast<CGeoXLayerManager*>(this)->GetLayer(index);
}

std::string CGeoXLayerManager::GetLayerName(int index) const
{
    const XLAYER_CTRL* layer = GetLayer(index);
    if (!layer)
        return {};
    return gdi::Cp949ToUtf8(std::string_view(layer->Name, strnlen(layer->Name, sizeof layer->Name)));
}

void CGeoXLayerManager::ShowProperty(int index)
{
    const XLAYER_CTRL* layer = GetLayer(index);
    if (!layer)
        return;
    switch (layer->Type) {
    case XLAYER_LINE: EditStyle(index, StyleDialog::Line); return;
    case XLAYER_AREA: EditStyle(index, StyleDialog::Area); return;
    case XLAYER_BUILDING: EditStyle(index, StyleDialog::Building); return;
    case XLAYER_TEXT: EditStyle(index, StyleDialog::Text); return;
    case XLAYER_FETEXT: EditStyle(index, StyleDialog::FEText); return;
    case XLAYER_SYMBOL: EditStyle(index, StyleDialog::Symbol); return;
    default: return;
    }
}

void CGeoXLayerManager::EditStyle(int index, StyleDialog kind)
{
    XLAYER_CTRL* layer = GetLayer(index);
    if (!layer || kind == StyleDialog::None)
        return;
    if (LayerStyleEditor* editor = GetLayerStyleEditor())
        editor->Edit(kind, *layer, m_ImageList);
}

void SetLayerStyleEditor(LayerStyleEditor* editor) { EditorStore() = editor; }

LayerStyleEditor* GetLayerStyleEditor() { return EditorStore(); }
