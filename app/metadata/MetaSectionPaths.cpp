#include "app/metadata/MetaSectionPaths.h"

#include "app/metadata/modControlMeta.h"

xml::Element ResolvePath(std::initializer_list<QString> names)
{
    ClearPathCollection();
    for (const QString& name : names)
        gElmPath.push_back(clsElmDesc{name, 0});
    try {
        xml::Element element = GetElementByPath(gElmPath);
        ClearPathCollection();
        return element;
    } catch (...) {
        ClearPathCollection();
        throw;
    }
}

xml::Element FirstBelow(const xml::Element& element, const QString& name)
{
    if (element.IsNull())
        return {};
    const std::vector<xml::Element> found = element.GetElementsByTagName(name);
    return found.empty() ? xml::Element() : found.front();
}

QString FirstTextBelow(const xml::Element& element, const QString& name)
{
    const xml::Element found = FirstBelow(element, name);
    return found.IsNull() ? QString() : found.Text();
}
