// Every data page joins the page registry from its own file; the program links the page layers whole so
// that those registrations are kept. A page that forgot to join could not be opened from the tree or
// reached by the other pages.
#include "app/foundation/DataPages.h"

#include <gtest/gtest.h>

namespace {

TEST(PageRegistry, EveryDataPageJoinsIt)
{
    const char* const pages[] = {
        // Project, topography, boreholes and their layers, test selection, samples, field tests, material.
        "frmProject", "frmTopo", "frmHole", "frmLayerInfo", "frmSelectClass", "frmSampleInfo", "frmLabInfo",
        "frmMeterial",
        // Soil tests.
        "frmClassification", "frmCBR", "frmConsolidation", "frmUnConfinedComp", "frmTriaxialSand",
        // Rock tests.
        "frmRockUniaxial", "frmRockTriaxial", "frmJointShear", "frmLoadPoint",
    };
    for (const char* page : pages)
        EXPECT_TRUE(IsDataPageRegistered(QString::fromLatin1(page))) << page;
}

}  // namespace
