#include "maplib/ui/layerdialogs/GeBuildingAttr.h"

std::vector<CLayerStyleDialog::Field> GeBuildingAttr::Fields()
{
    std::vector<Field> fields = GeAreaAttr::Fields();
    fields.push_back(MakeField(QStringLiteral("3-D scale"), m_nScale3D, INT32_MIN, INT32_MAX));
    return fields;
}

void GeBuildingAttr::Accept()
{
    GeAreaAttr::Accept();
    m_nScale3D = static_cast<std::int32_t>(form_[6]);
}
