#include "app/metadata/UctrlMetaSection.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/TypedInput.h"

#include <array>
#include <stdexcept>

namespace {

struct SectionKind {
    const char* name;
    const char* loadMember;
};

constexpr std::array<SectionKind, kMetaSectionCount> kSections{{
    {"UctrlObjectInfo", "XMLMetaObjectToMetaUI"},
    {"UctrlRefSystem", "XMLRefSystemToMetaUI"},
    {"UctrlIDInfo", "XMLIDToMetaUI"},
    {"UctrlDataQuality", "XMLDataQualityToMetaUI"},
}};

const SectionKind& KindOf(int tab)
{
    if (tab < 0 || tab >= kMetaSectionCount)
        throw std::out_of_range("There is no metadata section on tab " + std::to_string(tab) + ".");
    return kSections[static_cast<size_t>(tab)];
}

std::array<MetaSectionFactory, kMetaSectionCount>& factories()
{
    static std::array<MetaSectionFactory, kMetaSectionCount> installed;
    return installed;
}

}  // namespace

QString MetaSectionName(int tab) { return QString::fromLatin1(KindOf(tab).name); }

QString MetaSectionLoadMember(int tab) { return QString::fromLatin1(KindOf(tab).loadMember); }

UctrlMetaSection::UctrlMetaSection(std::unique_ptr<QWidget> control, int tab)
    : control_(std::move(control)), name_(MetaSectionName(tab)), loadMember_(MetaSectionLoadMember(tab)),
      dispatch_(control_.get())
{
}

void UctrlMetaSection::Call(const QString& member, const QVariantList& args)
{
    if (!dispatch_.IsSet())
        throw dispatch::DispatchError(QStringLiteral("Object variable not set: the section %1 is not loaded").arg(name_));
    dispatch_.Invoke(member, args);
}

void UctrlMetaSection::LoadFromDocument() { Call(loadMember_); }

MetaSectionFactory SetMetaSectionFactory(int tab, MetaSectionFactory factory)
{
    KindOf(tab);
    MetaSectionFactory previous = std::move(factories()[static_cast<size_t>(tab)]);
    factories()[static_cast<size_t>(tab)] = std::move(factory);
    return previous;
}

std::unique_ptr<QWidget> MakeMetaSection(int tab, forms::ControlHost& host, QWidget* container)
{
    const QString name = MetaSectionName(tab);
    const MetaSectionFactory& factory = factories()[static_cast<size_t>(tab)];
    if (factory)
        return factory(host, name, container);
    return std::make_unique<UctrlEmptySection>(host, name, container);
}

UctrlEmptySection::UctrlEmptySection(forms::ControlHost& host, const QString& name, QWidget* container)
    : UserControl(host, name, container)
{
}

void NoteInputOnClick(std::initializer_list<forms::CommandButton*> buttons)
{
    for (forms::CommandButton* button : buttons)
        QObject::connect(button, &QPushButton::clicked, button, [button] { forms::NoteTypedInput(*button); });
}
