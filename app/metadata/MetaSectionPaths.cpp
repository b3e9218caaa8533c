/*
 * Turns lists of element names into steps, walks them through the shared gElmPath, and keeps the
 * sections' controls in step with the elements found there. The path functions all end in
 * ResolveSteps, the one place here that fills gElmPath. The list functions build on it: they
 * change the document first and the controls afterwards, so that a failed change leaves the rows
 * as they were.
 */
#include "app/metadata/MetaSectionPaths.h"

#include "app/metadata/modControlMeta.h"
#include "platform/forms/Forms.h"

xml::Element ResolvePath(std::initializer_list<QString> names) { return ResolvePath(std::vector<QString>(names)); }

xml::Element ResolveSteps(const std::vector<clsElmDesc>& steps)
{
    // The steps are copied only after the clearing, so a caller must not pass gElmPath itself.
    ClearPathCollection();
    gElmPath = steps;
    try {
        xml::Element element = GetElementByPath(gElmPath);
        ClearPathCollection();
        return element;
    } catch (...) {
        // Steps left behind by a failed walk would otherwise stay in the shared path for the next
        // user of gElmPath.
        ClearPathCollection();
        throw;
    }
}

namespace {

std::vector<clsElmDesc> StepsOf(const std::vector<QString>& names)
{
    std::vector<clsElmDesc> steps;
    for (const QString& name : names)
        steps.push_back(clsElmDesc{name, 0});
    return steps;
}

}  // namespace

xml::Element ResolvePath(const std::vector<QString>& names) { return ResolveSteps(StepsOf(names)); }

std::vector<clsElmDesc> RecordSteps(short record, const std::vector<QString>& below)
{
    // Records count from 1 and steps from 0: record 3 becomes index 2. A record below 1 would give
    // a negative index, so callers pass 1 or more.
    std::vector<clsElmDesc> steps{clsElmDesc{QStringLiteral("식별정보"), static_cast<short>(record - 1)}};
    for (const clsElmDesc& step : StepsOf(below))
        steps.push_back(step);
    return steps;
}

// Reads gIDInfoIdx at the time of the call, so the record must be chosen before.
xml::Element ResolveRecordPath(const std::vector<QString>& below) { return ResolveSteps(RecordSteps(gIDInfoIdx, below)); }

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

QString CodeOf(const xml::Element& code)
{
    if (code.IsNull())
        return QString();
    const xml::Attribute first = code.FirstAttribute();
    return first.IsNull() ? QString() : first.Value();
}

void RemoveIfEmpty(const xml::Element& element)
{
    if (!element.IsNull() && !element.HasChildNodes())
        RemoveNode(element);
}

void FillCodeCombos(forms::ControlHost& section)
{
    for (forms::Control* control : section.Controls()) {
        auto* combo = dynamic_cast<forms::ComboBox*>(control);
        if (!combo || combo->ListCount() > 0)
            continue;  // a filled combo keeps its items and its selection
        // A Tag that is empty or not a number leaves number false, and the combo is passed over.
        // The range test comes before ByNumber, whose result is used without a null check.
        bool number = false;
        const int listNo = combo->Tag.toInt(&number);
        if (!number || listNo < 1 || listNo > 12)
            continue;
        for (const clsCode& code : gCodeLists.ByNumber(listNo)->Entries())
            combo->AddItem(code.VALUE);
    }
}

void ClearSectionControls(forms::ControlHost& section)
{
    for (forms::Control* control : section.Controls()) {
        if (auto* combo = dynamic_cast<forms::ComboBox*>(control))
            combo->SetListIndex(-1);
        else if (auto* text = dynamic_cast<forms::TextBox*>(control))
            text->SetText(QString());
        else if (auto* list = dynamic_cast<forms::ListBox*>(control))
            list->Clear();
        else if (auto* view = dynamic_cast<forms::ListView*>(control))
            view->ListItems.Clear();
    }
    // Comes last because emptying the boxes above is itself a text change; the flags are cleared
    // once all of them are done.
    MarkTextBoxesShown(section);
}

void MarkTextBoxesShown(forms::ControlHost& section)
{
    for (forms::Control* control : section.Controls())
        if (auto* text = dynamic_cast<forms::TextBox*>(control))
            text->SetDataChanged(false);
}

QStringList ListEntries(const forms::ListBox& list)
{
    QStringList entries;
    for (int i = 0; i < list.ListCount(); ++i)
        entries << list.List(i);
    return entries;
}

void ContactListAdd(forms::TextBox& entry, forms::ListBox& list, const std::vector<QString>& containerPath, const QString& name)
{
    ContactListAdd(entry, list, StepsOf(containerPath), name);
}

void ContactListAdd(forms::TextBox& entry, forms::ListBox& list, const std::vector<clsElmDesc>& containerSteps,
                    const QString& name)
{
    const QString text = entry.Text().trimmed();
    if (text.isEmpty())
        return;
    // The element is appended before the row is added. If the walk or the append throws, the list
    // and the typed text stay, and row i still stands for element i.
    AppendElement(ResolveSteps(containerSteps), name, text);
    list.AddItem(text);
    entry.SetText(QString());
}

void ContactListDelete(forms::TextBox& entry, forms::ListBox& list, const std::vector<QString>& containerPath,
                       const QString& name, int prune)
{
    ContactListDelete(entry, list, StepsOf(containerPath), name, prune);
}

void ContactListDelete(forms::TextBox& entry, forms::ListBox& list, const std::vector<clsElmDesc>& containerSteps,
                       const QString& name, int prune)
{
    // The row number doubles as the element's position among those called name, which holds only
    // while rows and elements have the same order and number.
    const int position = list.ListIndex();
    if (position < 0)
        return;
    const xml::Element container = ResolveSteps(containerSteps);
    // The emptied container goes, and so on upwards; also when the walk made it for nothing.
    auto pruneEmpty = [&container, prune] {
        xml::Element at = container;
        // Stops at the first element that still holds a node. With prune 2 an empty container
        // goes, then its parent if that is now empty too; with prune 0 nothing is removed.
        for (int level = 0; level < prune && !at.IsNull() && !at.HasChildNodes(); ++level) {
            // The parent is fetched before the removal, since a removed node no longer leads to
            // it.
            const xml::Element above = at.ParentNode().AsElement();
            RemoveNode(at);
            at = above;
        }
    };
    try {
        RemoveElementsByTag(static_cast<short>(position), container, name, false);
    } catch (...) {
        // ResolveSteps may have created the container just now, so a failed deletion also removes
        // what it left empty before the error goes on to the caller.
        pruneEmpty();
        throw;
    }
    list.RemoveItem(position);
    pruneEmpty();
    entry.SetText(QString());
}
