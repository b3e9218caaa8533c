/*
 * Makes the section control of an editor tab and passes calls to it by member name. A tab number
 * is range-checked in KindOf, then picks a row of kSections and a slot of factories(). Factories
 * go in through SetMetaSectionFactory before MakeMetaSection looks them up; a tab without one gets
 * the empty section, and either result has its text boxes filtered. UctrlMetaSection then owns the
 * control and sends Call through its dispatch interface.
 */
#include "app/metadata/UctrlMetaSection.h"

#include "platform/forms/Buttons.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TypedInput.h"
#include "platform/xml/Node.h"

#include <QValidator>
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

// A section's text box holds what the document takes of it: every text a box writes is stored as
// xml::XmlText gives it, so the box keeps that same text (a NUL or another control character pasted or
// typed into it is dropped at once, a vertical tab or form feed becomes a line break), and what it shows
// is what the file holds.
class XmlTextOnly : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        const QString kept = xml::XmlText(input);
        if (kept != input) {
            // The cursor keeps its place among the kept characters: with a NUL between "a" and "b"
            // and pos 3, the cleaned prefix is "ab" and pos becomes 2. The prefix comes from the
            // old text, so this must precede the assignment to input.
            pos = static_cast<int>(xml::XmlText(input.left(pos)).size());
            input = kept;
        }
        return Acceptable;
    }
};

void KeepXmlTextOnly(QWidget* section)
{
    for (QLineEdit* line : section->findChildren<QLineEdit*>())
        if (auto* box = dynamic_cast<forms::TextBox*>(line))
            box->setValidator(new XmlTextOnly(box));
}

std::array<MetaSectionFactory, kMetaSectionCount>& factories()
{
    // Registrations run during static initialization, in no fixed order between source files; a
    // function-local static is built on the first call, whichever file makes it.
    static std::array<MetaSectionFactory, kMetaSectionCount> installed;
    return installed;
}

}  // namespace

QString MetaSectionName(int tab) { return QString::fromLatin1(KindOf(tab).name); }

QString MetaSectionLoadMember(int tab) { return QString::fromLatin1(KindOf(tab).loadMember); }

// dispatch_ reads control_, not the moved-from parameter, so control_ must stay declared before
// dispatch_ in the class.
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
    // Called for its range check, before the tab becomes an index.
    KindOf(tab);
    MetaSectionFactory previous = std::move(factories()[static_cast<size_t>(tab)]);
    factories()[static_cast<size_t>(tab)] = std::move(factory);
    return previous;
}

std::unique_ptr<QWidget> MakeMetaSection(int tab, forms::ControlHost& host, QWidget* container)
{
    const QString name = MetaSectionName(tab);
    const MetaSectionFactory& factory = factories()[static_cast<size_t>(tab)];
    std::unique_ptr<QWidget> section =
        factory ? factory(host, name, container) : std::make_unique<UctrlEmptySection>(host, name, container);
    KeepXmlTextOnly(section.get());
    return section;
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
