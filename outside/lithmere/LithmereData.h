#pragma once

#include <QString>
#include <vector>

// The data a boring log is drawn from, read from the five delimited strings of the host:
// fields separated by "|", records of the multi-record strings each ended by "^".
// Reading never fails: it keeps the records up to the first one it cannot read (a number that is no
// number, a missing field, a bottom above its top, a record without its "^") and drops the rest.
namespace lithmere {

struct HoleHeader {
    QString projectCode;
    double elevation = 0;     bool hasElevation = false;
    double totalDepth = 0;    bool hasTotalDepth = false;
    QString tmX, tmY, latitude, longitude;
    QString projectName, masterCompany;
    double waterLevel = 0;    bool hasWaterLevel = false;
    QString holeName, dateTo, inspectedBy, boringBy, boringMethod, boringMachine;
    double casingDepth = 0;   bool hasCasingDepth = false;
    QString district;
};

struct Layer {
    double from = 0, to = 0;
    QString scienceName, engName, color, description;
};

struct Sample {
    QString code;
    double from = 0, to = 0;
    QString kind, shape;
};

struct Spt {
    double depth = 0, n = 0;
};

struct Rqd {
    double depthTo = 0, rqd = 0, tcr = 0;
};

// The header record (18 fields; missing fields read as empty, numbers that are no numbers as absent).
HoleHeader ParseHeader(const QString& text);
// At most `count` records of each kind (a count below 0 reads as 0).
std::vector<Layer> ParseLayers(const QString& text, long count);
std::vector<Sample> ParseSamples(const QString& text, long count);
std::vector<Spt> ParseSpt(const QString& text, long count);
std::vector<Rqd> ParseRqd(const QString& text, long count);

// A number as the host writes it (C locale); false when the text is not a finite number.
bool ReadNumber(const QString& text, double& value);

}  // namespace lithmere
