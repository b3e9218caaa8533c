// One raster picture as a map layer: the picture as a packed device-independent bitmap (a picture
// block: header, colour table, rows bottom row first), its palette, an undo copy and the world
// rectangle it covers. Pictures are loaded and saved by the file's extension, case ignored: .bmp,
// .tif/.tiff, .gif, .jpg/.jpeg and .png. The corners come from the GeoTIFF georeferencing when the
// file has it, else the picture covers its pixel extent (0, 0)–(width, height). A load that fails
// leaves the layer as it was.
//
// Image coordinates count columns from the left and rows from the bottom: image (i, j) lies at world
// (min x + i × pixel size x, min y + j × pixel size y).
#pragma once

#include "maplib/codecs/dib/PictureBlock.h"
#include "maplib/core/CGeoMapFile.h"
#include "platform/gdi/Bitmap.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CGeoViewPort;

// The logical palette of a picture of at most 8 bits a pixel: its colour table's entries.
struct CPalette {
    std::vector<QRgb> entries;
};

class CGeoXImage : public CGeoMapFile {
public:
    CGeoXImage();
    ~CGeoXImage() override;
    // Copies take the picture, its size and a palette made from it; corners, bound, pixel sizes and
    // file name stay the copy's own.
    CGeoXImage(const CGeoXImage& other);
    CGeoXImage& operator=(const CGeoXImage& other);

    void Free();
    // A new zero picture of width × height at 1, 4, 8, 24 or 32 bits (8 bits with a grey ramp); 0,
    // the picture unchanged, for other sizes or depths.
    int Create(int width, int height, int bitCount);
    int InitDIB(int makePalette);
    int CreateDIBPalette();

    const PictureBlock& GetHandle() const { return m_Picture; }
    // Replaces the picture block and nothing else.
    void SetHandle(PictureBlock block) { m_Picture = std::move(block); }
    int IsDataNull() const { return m_Picture.empty() ? 1 : 0; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    QSize GetSize() const { return QSize(m_nWidth, m_nHeight); }
    int GetBitCount() const;
    int GetRealWidth() const;
    const CPalette* GetPalette() const { return m_pPalette.get(); }
    int GetPaletteSupport() const { return m_bPaletteSupport; }
    // Screens are true-colour devices here: 0.
    int CheckPaletteSupport();
    int GetColors() const { return m_nColors; }
    void SetColors(int colours) { m_nColors = colours; }
    void SetImageType(int type) { m_nImageType = type; }
    // By the extension of the last loaded file: 1 .bmp, 2 .tif/.tiff, 3 .jpg/.jpeg, else 0.
    int GetImageType() const;
    const std::string& GetFileName() const { return m_strFileName; }
    std::uint32_t GetFileSize() const;
    // The embedded bitmap, which the layer never fills: null.
    gdi::Bitmap* GetBitmap() const { return m_Bitmap.get(); }
    void DeleteObjects() { m_Bitmap.reset(); }

    // The most pixels a picture the layer loads from a file may have (11,585² or so: a map backdrop
    // of 8192² loads, a header that claims more is refused before anything is decoded).
    static constexpr std::uint64_t kMaxLayerPixels = std::uint64_t{1} << 27;
    int Load(const char* path);
    int Save(const char* path);
    // Loads a file image of the format its extension names (".bmp", ".gif", ...); the file-name is
    // then name. The fuzz target and Load share it. A picture of more than maxPixels pixels is refused
    // before it is decoded (without a limit, each decoder's own holds). A refused picture gives the
    // reason, naming name and the offset the decoder stopped at, to the diagnostics (a Reason).
    int LoadFromMemory(std::span<const std::uint8_t> data, const std::string& name, std::uint64_t maxPixels = kNoPixelLimit);

    double MinX() const { return m_dMinX; }
    double MinY() const { return m_dMinY; }
    double MaxX() const { return m_dMaxX; }
    double MaxY() const { return m_dMaxY; }
    double PixelSizeX() const { return m_dPixelSizeX; }
    double PixelSizeY() const { return m_dPixelSizeY; }
    tagBOUND GetBound() override { return m_Bound; }

    long WorldToImage_X(double x) const;
    long WorldToImage_Y(double y) const;
    long WorldToClient_X(double x) const { return WorldToImage_X(x); }
    long WorldToClient_Y(double y) const { return WorldToImage_Y(y); }
    double ImageToWorld_X(long i) const { return static_cast<double>(i) * m_dPixelSizeX + m_dMinX; }
    double ImageToWorld_Y(long j) const { return static_cast<double>(j) * m_dPixelSizeY + m_dMinY; }
    double ClientToWorld_X(long i) const { return ImageToWorld_X(i); }
    double ClientToWorld_Y(long j) const { return ImageToWorld_Y(j); }
    long ImageToPixel_X(long i) const { return i >= 0 && i < m_nWidth ? i : -1; }
    long ImageToPixel_Y(long j) const { return j >= 0 && j < m_nHeight ? m_nHeight - j : -1; }

    // Draws the part of the picture the view shows, when the view asks for a redraw.
    void Draw(CGeoViewPort* view, gdi::HWND window);
    // Stretches source (image coordinates, rows from the bottom) onto target; the number of rows
    // drawn, 0 without picture. smooth filters the picture (the exports' halftone).
    int DrawGeoTiff(gdi::HDC dc, const RECT* source, const RECT* target, bool smooth = false) const;
    void DrawImageBound(CGeoViewPort*, gdi::HWND) {}
    void ClearRect(const RECT*, const RECT*) {}
    void DrawTypeSymbolImage(gdi::HDC, const RECT*, int) {}

    int PrepareUndo();
    int Undo();
    int CanUndo() const { return m_Undo.empty() ? 0 : 1; }
    const PictureBlock& GetUndoHandle() const { return m_Undo; }

    int GetTypeSymbolNumber() override { return 1; }
    void GetTypeSymbolText(int index, std::string& text) override;
    void DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index) override;

    // ---- exports (CGeoXImageExport.cpp); a scale or size of 0 or less writes nothing.
    // The picture rescaled as "<prefix><width>_<height>.bmp".
    void ImageToResizedBitmap(double scale, const char* prefix);
    void ImageToGLBitmap(long width, long height, const char* prefix);
    // columns × rows JPEG tiles of tileWidth × tileHeight, "<prefix>_<row>_<column>.jpg", row 0 the
    // lowest strip.
    void ImageDivide(long columns, long rows, long tileWidth, long tileHeight, const char* prefix);
    // A bitmap of 16, 24 or 32 bits as a JPEG file (fewer bits: "16 Bit Color 이상 이고 non Compress
    // 이어야 합니다.."); width and height must be the bitmap's own.
    void SaveToJPEG(const char* fileName, const gdi::Bitmap* bitmap, long width, long height, int colour, int quality);

    // The picture as an image (rows top first); null without picture.
    QImage ToImage() const;

protected:
    int LoadBMP(std::span<const std::uint8_t> data, std::uint64_t maxPixels);
    int LoadGIF(std::span<const std::uint8_t> data, std::uint64_t maxPixels);
    int LoadJPG(std::span<const std::uint8_t> data, std::uint64_t maxPixels);
    int LoadTIF(std::span<const std::uint8_t> data, std::uint64_t maxPixels);
    int LoadPNG(std::span<const std::uint8_t> data, std::uint64_t maxPixels);
    int SaveBMP(const char* path);
    int SaveGIF(const char* path);
    int SaveJPG(const char* path);
    int SaveTIF(const char* path);
    int SavePNG(const char* path);
    int RGBToJpegFile(const std::string& fileName, const std::uint8_t* data, unsigned width, unsigned height, int colour,
                      int quality);

private:
    friend class CImageRows;
    // Takes a picture block: width, height and palette from its header.
    void TakePicture(PictureBlock block);
    // The rows, top first, as red-green-blue triples.
    std::vector<std::uint8_t> ToRGB() const;

    int m_nWidth = 1;
    int m_nHeight = 1;
    std::unique_ptr<CPalette> m_pPalette;
    int m_bPaletteSupport = 0;
    int m_nColors = 0;
    CGeoBound m_Bound;
    PictureBlock m_Undo;
    PictureBlock m_Picture;
    std::unique_ptr<gdi::Bitmap> m_Bitmap;
    std::string m_strFileName;
    int m_nImageType = 0;
    double m_dMinX = 0;
    double m_dMinY = 0;
    double m_dMaxX = 0;
    double m_dMaxY = 0;
    double m_dPixelSizeX = 0;
    double m_dPixelSizeY = 0;
    // Whether the last loader found georeferencing (only TIFF files carry it).
    bool m_bGeoreferenced = false;
};

// The rows of a layer's picture, top row first (index 0 is the last row in memory), each the
// picture's row stride apart.
class CImageRows {
public:
    explicit CImageRows(CGeoXImage& image);
    virtual ~CImageRows() = default;
    CImageRows(const CImageRows&) = delete;
    CImageRows& operator=(const CImageRows&) = delete;

    int Count() const { return static_cast<int>(m_Rows.size()); }
    std::uint8_t* operator[](int index) const { return m_Rows[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::uint8_t*> m_Rows;
};
