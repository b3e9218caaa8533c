// The readers of the ENTITIES section and of the blocks that INSERTs place: each turns the groups of
// one entity into a record of the drawing. Readers stop at the end of the file; an entity cut off there
// fails the load.
#pragma once

#include "maplib/formats/dxf/CDxf.h"

#include <span>
#include <string>
#include <vector>

// Where a block's entities land: p -> insertion + R(rotation) (S (p - base) + (column step, row step)).
struct DxfPlacement {
    double baseX = 0, baseY = 0;
    double insertX = 0, insertY = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;  // degrees
    double stepX = 0, stepY = 0;

    DxfPoint Place(double x, double y) const;
    double Radius(double radius) const;
    double Height(double height) const;
};

class CDxfEntityReader {
public:
    // Texts are decoded from the code page the drawing's header named.
    CDxfEntityReader(CDxf& drawing, dxf::GroupReader& file);

    // The groups up to ENDSEC or EOF; false when an entity or block was cut off by the end of the file.
    bool ReadEntities();

    // Each is called right after the group 0 naming its entity: 1 when read, 0 when dropped, -1 when the
    // file ended inside the entity.
    int ReadPoint(const DxfPlacement& at);
    int ReadLine(const DxfPlacement& at);
    int ReadCircle(const DxfPlacement& at);
    int ReadArc(const DxfPlacement& at);
    int ReadText(const DxfPlacement& at);
    int ReadSolid(const DxfPlacement& at);
    int ReadPolyline(const DxfPlacement& at);
    int ReadLwPolyline(const DxfPlacement& at);
    int ReadInsert();

private:
    int Dispatch(const std::string& name, const DxfPlacement& at, bool inBlock);
    int LayerIndex(const std::string& name) const;
    bool LineType(const std::string& name, std::int32_t& style) const;
    // Reads groups until each code of codes was counted, its value in values; false at the end of the file.
    bool ReadCounted(DXF_DRAWN& record, std::span<const int> codes, double* values, bool layerStyleAlways);
    void Head(DXF_DRAWN& record, int group, const std::string& value, bool layerStyleAlways);

    CDxf& dxf_;
    dxf::GroupReader& file_;
    std::string value_;
    std::string textCharset_;
    std::vector<DxfPoint> points_;  // the points of the polyline being read
};
