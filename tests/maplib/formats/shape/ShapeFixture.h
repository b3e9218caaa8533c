// Shapefiles for the tests, written by ogr2ogr (-lco ENCODING=CP949) from CSV files with a WKT
// column and a .csvt of field types, and what ogrinfo -al says about them: the features' field
// values and geometries.
#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace shapefixture {

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The standard output of a command.
inline std::string Output(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

struct Folder {
    std::string Path(const std::string& name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }

    // name.shp, .shx, .dbf and .cpg from the CSV (first column WKT) and its column types.
    std::string Shapefile(const std::string& name, const std::string& csv, const std::string& csvt,
                          const std::string& options = "")
    {
        WriteText(Path(name + ".csv"), csv);
        WriteText(Path(name + ".csvt"), csvt);
        const std::string shp = Path(name + ".shp");
        const std::string command = "ogr2ogr -f 'ESRI Shapefile' -lco ENCODING=CP949 -oo KEEP_GEOM_COLUMNS=NO " + options +
                                    " " + Quote(shp) + " " + Quote(Path(name + ".csv")) + " 2>&1";
        const std::string said = Output(command);
        EXPECT_TRUE(said.empty()) << said;
        return shp;
    }
    // A table alone (name.dbf) from a CSV without geometry.
    std::string Table(const std::string& name, const std::string& csv)
    {
        WriteText(Path(name + ".csv"), csv);
        const std::string dbf = Path(name + ".dbf");
        Output("ogr2ogr -f 'ESRI Shapefile' -lco ENCODING=CP949 " + Quote(dbf) + " " + Quote(Path(name + ".csv")) + " 2>&1");
        return dbf;
    }

    QTemporaryDir dir;
};

struct Feature {
    std::vector<std::pair<std::string, std::string>> fields;  // name, value as ogrinfo prints it
    std::string geometry;                                     // WKT
};

// The features ogrinfo -al lists, in order.
inline std::vector<Feature> OgrInfo(const std::string& path)
{
    std::vector<Feature> features;
    std::istringstream lines(Output("ogrinfo -al -q " + Quote(path) + " 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("OGRFeature(", 0) == 0) {
            features.emplace_back();
            continue;
        }
        if (features.empty() || line.size() < 3 || line.rfind("  ", 0) != 0)
            continue;
        const std::string body = line.substr(2);
        const auto open = body.find(" (");
        const auto equals = body.find(") = ");
        if (open != std::string::npos && equals != std::string::npos && open < equals &&
            body.find('(') == open + 1 && body.find_first_of(" ") == open) {
            features.back().fields.emplace_back(body.substr(0, open), body.substr(equals + 4));
        } else {
            features.back().geometry = body;
        }
    }
    return features;
}

// The point lists of a WKT geometry: one per innermost parenthesis group (x and y only), with the
// depth at which each group stands and its position among the groups of its parent.
struct WktGroup {
    std::vector<std::pair<double, double>> points;
    int positionInParent = 0;
};

inline std::vector<WktGroup> WktGroups(const std::string& wkt)
{
    std::vector<WktGroup> groups;
    std::vector<int> childCount{0};
    std::string current;
    bool innermost = false;
    for (const char c : wkt) {
        if (c == '(') {
            ++childCount.back();
            childCount.push_back(0);
            current.clear();
            innermost = true;
        } else if (c == ')') {
            if (innermost) {
                WktGroup group;
                group.positionInParent = childCount[childCount.size() - 2] - 1;
                std::istringstream points(current);
                std::string point;
                while (std::getline(points, point, ',')) {
                    std::istringstream numbers(point);
                    double x = 0, y = 0;
                    numbers >> x >> y;
                    group.points.emplace_back(x, y);
                }
                groups.push_back(std::move(group));
            }
            innermost = false;
            childCount.pop_back();
        } else if (innermost) {
            current += c;
        }
    }
    return groups;
}

// Trimmed of blanks on both sides.
inline std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace shapefixture
