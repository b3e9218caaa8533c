#include "SaveRules.h"

#include <QRegularExpression>
#include <cmath>

namespace monkey {
namespace {

bool Number(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

// The grid part of a cell's key: "ClientScroll.SSTab.fpSpread#3" of "ClientScroll.SSTab.fpSpread#3[2,1]".
QString GridOf(const QString& key) { return key.left(key.indexOf('[')); }

// The field test page's water-pressure steps and permeability readings grids (their first column is
// "코드" or "시간간격(sec)") show the rows of the test picked in their tab's test list, whose first
// column is "시험코드".
bool SubGridCell(const SaveChange& c)
{
    if (c.page != QLatin1String("frmLabInfo") || !c.control.contains('['))
        return false;
    const QString first = c.before.captions.value(GridOf(c.control) + QStringLiteral("[1,1]"));
    return first == QStringLiteral("코드") || first == QStringLiteral("시간간격(sec)");
}

bool AnotherTestPicked(const PageValues& page)
{
    for (auto it = page.activeRows.cbegin(); it != page.activeRows.cend(); ++it)
        if (it.value() > 1 && page.captions.value(it.key() + QStringLiteral("[1,1]")) == QStringLiteral("시험코드"))
            return true;
    return false;
}

// The value of the page's control whose name ends in `name` ("" when it shows none).
QString ValueOf(const PageValues& page, QLatin1String name)
{
    for (auto it = page.values.cbegin(); it != page.values.cend(); ++it)
        if (!it.key().contains('[') && it.key().section('.', -1) == name)
            return it.value();
    return {};
}

// The sample a laboratory page's sample list shows ("" on a page without one).
QString SampleShown(const PageValues& page) { return ValueOf(page, QLatin1String("cmbSampleNum")); }

}  // namespace

bool SavedAsTheSystemDoes(const SaveChange& c)
{
    // A laboratory page's picture-name boxes show the picture its list keeps for the slot (given by the
    // picture dialog); text typed into the box is no picture and is not what the save keeps.
    if (c.control.contains(QLatin1String("txtImageName")))
        return true;
    // The project page's unit of the zone's extent is not stored: loading sets it from the facility
    // type, "㎞" for a section ("선형" or "도로"), else "㎡".
    if (c.page == QLatin1String("frmProject") && c.control.section('.', -1) == QLatin1String("cboUnit")) {
        const QString facility = ValueOf(c.after, QLatin1String("cbInstruction"));
        const bool section = facility == QStringLiteral("선형") || facility == QStringLiteral("도로");
        return c.stored == (section ? QStringLiteral("㎞") : QStringLiteral("㎡"));
    }
    // A laboratory page opens on its first sample: the sample list shows the first sample, and the
    // sample and test counts read what the stored rows hold (a count is the rows', not the box's).
    static const QStringList opened{"cmbSampleNum", "txtSampleNum", "txtTestNum"};
    if (!c.control.contains('[') && opened.contains(c.control.section('.', -1)))
        return true;
    // Loaded again, a laboratory page may list its samples anew and show the first (a rock page does when
    // its sample count, a count of the borehole's tests, grew with the save): its grid then holds another
    // sample's tests. The grid is compared when the page opens on the sample saved.
    if (c.control.contains('[') && SampleShown(c.before) != SampleShown(c.after))
        return true;
    // The field test page opens on the first test of each tab: its steps and readings grids show the first
    // test's rows, not those of the test picked at the save (they are compared when the first was picked).
    if (SubGridCell(c) && AnotherTestPicked(c.before))
        return true;
    // A laboratory test's result cell left empty is stored as 0 (its column is a number) and reads 0.
    static const QStringList entryPages{"frmProject", "frmTopo", "frmHole", "frmSelectClass", "frmLayerInfo",
                                        "frmSampleInfo", "frmMeterial", "frmLabInfo"};
    if (!entryPages.contains(c.page) && c.control.contains('[') && c.shown.trimmed().isEmpty() && c.stored == "0")
        return true;
    // Texts are stored trimmed.
    if (c.shown.trimmed() == c.stored)
        return true;
    // Numbers are stored as numbers and shown as VB formats them: "1.50" reads "1.5", ".5" reads "0.5".
    double a = 0, b = 0;
    if (Number(c.shown, a) && Number(c.stored, b) && std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(a)))
        return true;
    return false;
}

// The consolidation steps and the permeability readings are rows without a number of their own (read
// back in the order written): steps or readings alike, e.g. cells left empty and stored as 0, are rows
// alike.
bool DoublesAllowed(const QString& table)
{
    return table == QLatin1String("GEO_CONSOLIDATION") || table == QLatin1String("GEO_FIELDPER_SUB");
}

}  // namespace monkey
