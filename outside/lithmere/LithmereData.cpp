/*
 * Turns the delimited strings fed to the control into the header and record lists that the log is
 * drawn from. The header is one "|" separated line whose unreadable numbers only clear their
 * flags. The four lists share one splitter, which passes each record's fields to a parser's
 * lambda; the lambda checks them, appends a record or refuses. A refusal ends that list, so
 * records before it are kept and later ones dropped, even well-formed ones.
 */
#include "outside/lithmere/LithmereData.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <functional>

namespace lithmere {

namespace {

// Splits the complete records ("...^") of a multi-record string into their fields and hands each to
// `take` until it refuses one, `count` records are taken, or the complete records end.
void ForEachRecord(const QString& text, long count, const std::function<bool(const QStringList&)>& take)
{
    if (count <= 0)
        return;
    // "a^b^c" gives three pieces and hands on a and b; "a^b^" gives a, b and an empty last piece,
    // so the loop bound is right for both.
    const QStringList pieces = text.split(QLatin1Char('^'));
    // The piece after the last "^" is not a complete record.
    for (qsizetype i = 0; i + 1 < pieces.size() && count > 0; ++i, --count) {
        if (!take(pieces[i].split(QLatin1Char('|'))))
            return;
    }
}

// Equal depths pass, so a record of zero thickness is kept. The outputs may be written even when
// the result is false.
bool Depths(const QString& fromText, const QString& toText, double& from, double& to)
{
    return ReadNumber(fromText, from) && ReadNumber(toText, to) && from >= 0 && to >= from;
}

}  // namespace

// Leaves `value` untouched on failure. The C locale keeps the decimal point independent of the
// user's settings, and the finite check stops "inf" and "nan" from reaching the drawing
// arithmetic.
bool ReadNumber(const QString& text, double& value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

HoleHeader ParseHeader(const QString& text)
{
    QStringList f = text.split(QLatin1Char('|'));
    // Padding a short header makes every fixed index below valid; missing fields read as empty
    // text or an unset flag.
    while (f.size() < 18)
        f << QString();
    HoleHeader h;
    h.projectCode = f[0];
    h.hasElevation = ReadNumber(f[1], h.elevation);
    // A negative depth is still stored, so the flag must be tested before the value is used.
    h.hasTotalDepth = ReadNumber(f[2], h.totalDepth) && h.totalDepth >= 0;
    h.tmX = f[3];
    h.tmY = f[4];
    h.latitude = f[5];
    h.longitude = f[6];
    h.projectName = f[7];
    h.masterCompany = f[8];
    h.hasWaterLevel = ReadNumber(f[9], h.waterLevel) && h.waterLevel >= 0;
    h.holeName = f[10];
    h.dateTo = f[11];
    h.inspectedBy = f[12];
    h.boringBy = f[13];
    h.boringMethod = f[14];
    h.boringMachine = f[15];
    h.hasCasingDepth = ReadNumber(f[16], h.casingDepth) && h.casingDepth >= 0;
    // The district may itself hold "|": everything from field 18 on is the district.
    h.district = f.mid(17).join(QLatin1Char('|')).simplified();
    return h;
}

std::vector<Layer> ParseLayers(const QString& text, long count)
{
    std::vector<Layer> out;
    ForEachRecord(text, count, [&](const QStringList& f) {
        Layer l;
        if (f.size() < 6 || !Depths(f[0], f[1], l.from, l.to))
            return false;
        l.scienceName = f[2];
        l.engName = f[3];
        l.color = f[4];
        // Rejoining the tail keeps a "|" inside the description: fields 5 and 6 of "x|y" become
        // "x|y" again.
        l.description = f.mid(5).join(QLatin1Char('|'));
        out.push_back(l);
        return true;
    });
    return out;
}

std::vector<Sample> ParseSamples(const QString& text, long count)
{
    std::vector<Sample> out;
    ForEachRecord(text, count, [&](const QStringList& f) {
        Sample s;
        if (f.size() < 5 || !Depths(f[1], f[2], s.from, s.to))
            return false;
        s.code = f[0];
        s.kind = f[3];
        s.shape = f.mid(4).join(QLatin1Char('|'));
        out.push_back(s);
        return true;
    });
    return out;
}

std::vector<Spt> ParseSpt(const QString& text, long count)
{
    std::vector<Spt> out;
    ForEachRecord(text, count, [&](const QStringList& f) {
        Spt s;
        if (f.size() != 2 || !ReadNumber(f[0], s.depth) || !ReadNumber(f[1], s.n) || s.depth < 0 || s.n < 0)
            return false;
        out.push_back(s);
        return true;
    });
    return out;
}

std::vector<Rqd> ParseRqd(const QString& text, long count)
{
    std::vector<Rqd> out;
    ForEachRecord(text, count, [&](const QStringList& f) {
        Rqd r;
        // The string carries RQD before TCR. Percentages are not range-checked here; PaintRqd
        // clamps the bars to 0 to 100.
        if (f.size() != 3 || !ReadNumber(f[0], r.depthTo) || !ReadNumber(f[1], r.rqd) || !ReadNumber(f[2], r.tcr)
            || r.depthTo < 0)
            return false;
        out.push_back(r);
        return true;
    });
    return out;
}

}  // namespace lithmere
