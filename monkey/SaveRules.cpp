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

}  // namespace

bool SavedAsTheSystemDoes(const SaveChange& c)
{
    // A laboratory page's picture-name boxes show the picture its list keeps for the slot (given by the
    // picture dialog); text typed into the box is no picture and is not what the save keeps.
    if (c.control.contains(QLatin1String("txtImageName")))
        return true;
    // A laboratory page opens on its first sample: the sample list shows the first sample, and the
    // sample and test counts read what the stored rows hold (a count is the rows', not the box's).
    static const QStringList opened{"cmbSampleNum", "txtSampleNum", "txtTestNum"};
    if (!c.control.contains('[') && opened.contains(c.control.section('.', -1)))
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

bool DoublesAllowed(const QString&) { return false; }

}  // namespace monkey
