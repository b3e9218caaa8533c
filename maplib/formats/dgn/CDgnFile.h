// A DGN version 7 design (2D or 3D), kind code 11: the whole file in one byte buffer, its colour table
// and shared cell definitions, the conversion of its numbers into native form (DgnConvert.cpp), a
// filtered cursor over the top-level elements, level switches, the bound, the hit test, the draw loop,
// the outline of the cursor element, and the converted image of the design (the Sgn file).
//
// Calling order: Read or ReadMemory, then IntergraphToPC (or Move129to127), then InitBound; SgnRead
// and SgnReadByte do all three. A failed load leaves the object as it was; a load that succeeds
// replaces the design and switches every level of this object on.
//
// Sgn file: the first element with GetSize bytes, then every further top-level element of type 2, 3,
// 4, 6, 11, 12, 13, 14, 15, 16, 17 or 34 with GetSize bytes, then FF FF; fields in native form.
#pragma once

#include "maplib/core/CGeoMapFile.h"
#include "maplib/core/CGeoObject.h"
#include "maplib/formats/dgn/DgnRecords.h"
#include "maplib/io/FileIdentity.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGeoViewPort;

class CDgnFile : public CGeoMapFile {
public:
    CDgnFile();
    CDgnFile(const CDgnFile& other);
    CDgnFile& operator=(const CDgnFile& other);
    ~CDgnFile() override;

    // ---- legend
    tagBOUND GetBound() override { return m_Bound; }
    int GetTypeSymbolNumber() override { return 1; }
    void GetTypeSymbolText(int index, std::string& text) override;
    void DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index) override;

    // A design file header first (its first word 0x0908 or 0x09C8, the element within the bytes): Yes;
    // fewer than 2 bytes: No (a load fails); anything else loads as well: Unsure.
    static io::FileIdentity Identify(const std::uint8_t* data, std::size_t size);

    // ---- loading: the number of bytes loaded, 0 on failure
    int Read(const char* path);
    int ReadMemory(const std::uint8_t* data, long count);
    int SgnRead(const char* path);
    int SgnReadByte(const std::uint8_t* data, long count);
    // Writes the Sgn image under a temporary name and renames it: 1 when written, 0 otherwise
    // (nothing loaded, or the file could not be written).
    int WriteSgn(const char* path);
    void Reset();
    bool IsLoad() const { return !m_pElements.empty(); }
    bool IsData3D() const { return m_b3D; }

    // ---- conversion (DgnConvert.cpp)
    void IntergraphToPC();
    void Move129to127();
    void InitBound();

    // ---- cursor
    Elem_union GetFirst();
    void MoveFirst();
    void MoveNext();
    bool IsEOF() const { return !m_pCurrent; }
    Elem_union Current() const { return m_pCurrent; }
    std::uint16_t GetType() const { return m_pCurrent ? m_pCurrent.GetType() : 0; }
    std::uint16_t GetLevel() const { return m_pCurrent ? m_pCurrent.Byte(0) & 0x3F : 0; }
    std::uint16_t GetGroupCode() const { return m_pCurrent ? m_pCurrent.GetGroupCode() : 0; }
    std::uint16_t GetStyle() const { return m_pCurrent ? static_cast<std::uint16_t>(m_pCurrent.Style()) : 0; }
    std::uint16_t GetWeight() const { return m_pCurrent ? static_cast<std::uint16_t>(m_pCurrent.Weight()) : 0; }
    COLORREF GetRGBColor() const { return m_pCurrent ? m_arrColorTable[m_pCurrent.ColorIndex()] : 0; }
    COLORREF GetColor(int index) const { return m_arrColorTable[static_cast<std::size_t>(index & 0xFF)]; }
    // The outline of the cursor element as contours of out (the view port is not needed).
    void GetPolylineObject(CGeoPolyline& out, CGeoViewPort* vp);

    // ---- levels of this design
    bool IsLevelOn(int level) const;
    void LevelOn(int level);
    void LevelOff(int level);

    // ---- the rest
    Elem_union GetSharedCellDef(const std::string& name) const;
    int SharedCellDefCount() const { return static_cast<int>(m_arrSharedCellDef.size()); }
    Elem_union FindObject(CGeoViewPort* vp, double x, double y, long tolerance);
    // Draws every element; "Non defined shared cell" shows once per loaded design, after the pass.
    void Draw(CGeoViewPort* vp);
    void MakeClipPolygon();
    // Set by the drawing of a shared cell instance whose definition is missing.
    // (element: the instance's offset in the design; the first one is named in the message).
    void NoteUndefinedSharedCell(std::size_t element)
    {
        if (!m_bUndefinedSharedCell)
            m_nUndefinedAt = element;
        m_bUndefinedSharedCell = true;
    }
    // Set by an origin shift whose latitude series did not converge.
    // (element: the element's offset in the design; the first one is named in the message).
    void NoteShiftFailure(std::size_t element)
    {
        if (!m_bShiftFailed)
            m_nShiftFailedAt = element;
        m_bShiftFailed = true;
    }

    // ---- public state, set by callers
    std::string m_strPathName;
    std::int32_t m_nFileSize = 0;
    bool m_b3D = false;
    bool m_bPCForm = false;
    std::array<COLORREF, 256> m_arrColorTable{};
    bool m_bClipByBound = false;
    tagBOUND m_ClipBound;
    std::string m_strElemKind = "*";
    std::uint16_t m_nGroupFilter = 0xFFFF;
    std::uint16_t m_nStyleFilter = 0xFFFF;
    std::uint16_t m_nWeightFilter = 0xFFFF;
    std::uint16_t m_nColorFilter = 0xFFFF;
    std::uint16_t m_nLevelFilter = 0xFFFF;
    bool m_bSelectByCenter = false;
    CGeoPolygon m_ClipPolygon;
    CGeoBound m_Bound;
    std::array<std::int16_t, 64> m_arrLevelFlag{};

    // The default colour table.
    static const std::array<COLORREF, 256>& DefaultColorTable();

private:
    // Takes over a loaded image: colour table, shared cell definitions, levels, cursor.
    int Adopt(std::vector<std::uint8_t> bytes, bool pcForm);
    Elem_union ElementAt(std::size_t offset) const;
    bool Passes(const Elem_union& element) const;
    Elem_union FirstPassing(Elem_union candidate) const;

    std::vector<std::uint8_t> m_pElements;  // the whole design; elements are viewed in place
    Elem_union m_pCurrent;                      // the cursor
    std::vector<std::size_t> m_arrSharedCellDef;  // offsets of the shared cell definitions
    bool m_bUndefinedSharedCell = false;
    bool m_bUndefinedShown = false;
    bool m_bShiftFailed = false;
    std::size_t m_nUndefinedAt = 0;    // the first instance without a definition in the last pass
    std::size_t m_nShiftFailedAt = 0;  // the first element whose shift did not converge

    friend class DgnFileAccess;
};

// Moves one point in metres between the Transverse Mercator belts of 129 and 127 degrees east.
void Move129to127_Double(double* x, double* y);
void Move127to129_Double(double* x, double* y);
// The same for a point in design units (1000 a metre), truncated toward zero.
void Move129to127_Long(long* x, long* y);
