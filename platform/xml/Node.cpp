/*
 * Lets callers read and change a libxml2 tree through light handles. A handle pairs a raw node
 * pointer with the shared document state and the generation it was made in, and Checked compares
 * the two generations before the pointer is followed. Text on its way into the tree passes through
 * XmlText and then UTF-8. Nodes taken out of the tree are not freed here but entered in the
 * state's detached set, so handles to them keep working; Insert takes them out of that set again.
 */
#include "platform/xml/Node.h"

#include "platform/xml/DocState.h"

#include <libxml/tree.h>

namespace xml {

namespace {

const xmlChar* Utf8(const QByteArray& bytes) { return reinterpret_cast<const xmlChar*>(bytes.constData()); }

QString FromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// Moves a node out of the tree into the document's keeping.
void Detach(detail::DocState& state, xmlNodePtr node)
{
    // Unlinking clears the node's parent and sibling links but keeps its children, so a whole
    // subtree is held through one entry in the set.
    xmlUnlinkNode(node);
    state.detached.insert(node);
}

}  // namespace

QString XmlText(const QString& text)
{
    QString kept;
    const qsizetype size = text.size();
    // Most texts hold nothing to change: they are given back as they are, without a copy.
    qsizetype i = 0;
    for (; i < size; ++i) {
        const char16_t u = text.at(i).unicode();
        // Stops at surrogates too, even valid pairs, since one unit alone cannot tell; the second
        // loop decides. For "ab" followed by an emoji it stops at 2, "ab" is copied whole and the
        // pair is then kept.
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE)
            break;
    }
    if (i == size)
        return text;
    kept.reserve(size + 1);
    kept.append(text.constData(), i);
    for (; i < size; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == 0x0B || u == 0x0C) {
            kept += QStringLiteral("\r\n");
        } else if (u < 0x20) {
            if (u == 0x09 || u == 0x0A || u == 0x0D)
                kept += QChar(u);
        } else if (QChar::isHighSurrogate(u)) {
            // A pair stands for a character from U+10000 up; half of one stands for nothing.
            if (i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                kept += text.at(i);
                kept += text.at(i + 1);
                // Steps over the low half, which would otherwise be met alone in the next round
                // and dropped.
                ++i;
            }
        } else if (!QChar::isLowSurrogate(u) && u < 0xFFFE) {
            kept += QChar(u);
        }
    }
    return kept;
}

Error::Error(const QString& message) : std::runtime_error(message.toStdString()) {}

// Records the generation at creation; a later difference from the state's own counter is what
// marks the handle as outdated.
Node::Node(std::shared_ptr<detail::DocState> state, _xmlNode* node)
    : state_(std::move(state)), node_(node), generation_(state_ ? state_->generation : 0)
{
}

_xmlNode* Node::Checked() const
{
    if (!node_)
        throw Error(QStringLiteral("The node is not set."));
    // Must come before any access through node_, as the memory behind an outdated handle may be
    // gone. The shared state_ keeps the counter itself readable for as long as a handle exists.
    if (!state_ || state_->generation != generation_)
        throw Error(QStringLiteral("The node belongs to content the document no longer holds."));
    return node_;
}

Node Node::Wrap(_xmlNode* node) const { return node ? Node(state_, node) : Node(); }

NodeType Node::Type() const
{
    switch (Checked()->type) {
    case XML_ELEMENT_NODE: return NodeType::Element;
    case XML_ATTRIBUTE_NODE: return NodeType::Attribute;
    case XML_TEXT_NODE: return NodeType::Text;
    case XML_CDATA_SECTION_NODE: return NodeType::CData;
    case XML_COMMENT_NODE: return NodeType::Comment;
    case XML_PI_NODE: return NodeType::ProcessingInstruction;
    case XML_ENTITY_REF_NODE: return NodeType::EntityReference;
    default: return NodeType::Other;
    }
}

QString Node::NodeName() const
{
    xmlNodePtr node = Checked();
    switch (node->type) {
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    default: return FromXml(node->name);
    }
}

QString Node::Text() const
{
    // libxml2 returns a newly allocated string here, which the caller has to release with xmlFree;
    // FromXml has made its own copy by then.
    xmlChar* content = xmlNodeGetContent(Checked());
    QString text = FromXml(content);
    xmlFree(content);
    return text;
}

void Node::SetText(const QString& rawText) const
{
    xmlNodePtr node = Checked();
    const QString text = XmlText(rawText);
    const QByteArray utf8 = text.toUtf8();
    if (node->type == XML_ATTRIBUTE_NODE) {
        // libxml2 gives attributes their own struct, whose first fields match those of xmlNode.
        // That is why type, name, parent and children can be read through the node pointer, while
        // anything beyond needs this cast.
        auto* attr = reinterpret_cast<xmlAttrPtr>(node);
        if (!attr->parent)
            throw Error(QStringLiteral("The attribute belongs to no element."));
        // Replaces the value of this same attribute node, literally.
        xmlSetNsProp(attr->parent, attr->ns, attr->name, Utf8(utf8));
        return;
    }
    // Elements are left out because xmlNodeSetContent parses entity references in an element's
    // content, so a literal "&" would not survive; they get a text node instead.
    if (node->type != XML_ELEMENT_NODE) {
        xmlNodeSetContent(node, Utf8(utf8));  // literal for text, comment and the like
        return;
    }
    // An element holding one text node keeps that node with its new text.
    if (node->children && node->children == node->last && node->children->type == XML_TEXT_NODE && !text.isEmpty()) {
        xmlNodeSetContent(node->children, Utf8(utf8));
        return;
    }
    // Each Detach moves node->children on to the next sibling, so the loop ends when the element
    // is empty. The old children stay usable through their handles.
    while (node->children)
        Detach(*state_, node->children);
    if (!text.isEmpty()) {
        xmlNodePtr textNode = xmlNewDocText(node->doc, Utf8(utf8));
        if (!textNode || !xmlAddChild(node, textNode))
            throw Error(QStringLiteral("Out of memory."));
    }
}

Node Node::ParentNode() const
{
    xmlNodePtr parent = Checked()->parent;
    // The parent of the root element is the document node, which has no handle; the root therefore
    // reports a null parent. For an attribute the parent is the element that carries it.
    return parent && parent->type != XML_DOCUMENT_NODE ? Wrap(parent) : Node();
}

Node Node::FirstChild() const
{
    xmlNodePtr node = Checked();
    // The children pointer of an entity reference leads to the entity's declaration in the DTD,
    // not to content of the tree, so a walk must not follow it.
    return node->type == XML_ENTITY_REF_NODE ? Node() : Wrap(node->children);
}

Node Node::LastChild() const
{
    xmlNodePtr node = Checked();
    return node->type == XML_ENTITY_REF_NODE ? Node() : Wrap(node->last);
}

Node Node::NextSibling() const
{
    xmlNodePtr node = Checked();
    // In libxml2 next and prev link an attribute to the element's other attributes; they are not
    // given out as siblings.
    return node->type == XML_ATTRIBUTE_NODE ? Node() : Wrap(node->next);
}

Node Node::PreviousSibling() const
{
    xmlNodePtr node = Checked();
    return node->type == XML_ATTRIBUTE_NODE ? Node() : Wrap(node->prev);
}

bool Node::HasChildNodes() const { return !FirstChild().IsNull(); }

Element Node::AsElement() const
{
    if (IsNull() || Checked()->type != XML_ELEMENT_NODE)
        return Element();
    return Element(state_, node_);
}

namespace {

void CollectByName(xmlNodePtr parent, const QByteArray& name, bool any, std::vector<xmlNodePtr>& out)
{
    for (xmlNodePtr child = parent->children; child; child = child->next) {
        // Skips the node with everything below it, so the walk does not enter entity declarations
        // through a reference.
        if (child->type != XML_ELEMENT_NODE)
            continue;
        // Adding the element before descending gives document order: for a holding b, followed by
        // c, the result is a, b, c.
        if (any || xmlStrEqual(child->name, Utf8(name)))
            out.push_back(child);
        CollectByName(child, name, any, out);
    }
}

}  // namespace

std::vector<Element> Element::GetElementsByTagName(const QString& name) const
{
    std::vector<xmlNodePtr> found;
    CollectByName(Checked(), name.toUtf8(), name == QLatin1String("*"), found);
    std::vector<Element> result;
    result.reserve(found.size());
    for (xmlNodePtr node : found)
        result.push_back(Element(state_, node));
    return result;
}

std::vector<Element> Element::ChildElements() const
{
    std::vector<Element> result;
    for (xmlNodePtr child = Checked()->children; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            result.push_back(Element(state_, child));
    return result;
}

void Element::AppendChild(const Element& child) const { Insert(child, Node()); }

void Element::InsertBefore(const Element& child, const Node& reference) const { Insert(child, reference); }

// All checks come before the first change, so an insertion refused by one of them leaves the tree
// and the detached set as they were.
void Element::Insert(const Element& child, const Node& reference) const
{
    xmlNodePtr parent = Checked();
    xmlNodePtr node = child.Checked();
    if (child.state_ != state_)
        throw Error(QStringLiteral("The node belongs to another document."));
    if (node->type != XML_ELEMENT_NODE)
        throw Error(QStringLiteral("Only elements can be inserted."));
    xmlNodePtr before = nullptr;
    if (!reference.IsNull()) {
        before = reference.Checked();
        if (reference.state_ != state_ || before->parent != parent || before->type == XML_ATTRIBUTE_NODE)
            throw Error(QStringLiteral("The reference node is not a child of this element."));
        // The child already stands where it is wanted. Unlinking it would also take away the
        // reference point for the insertion below.
        if (before == node)
            return;
    }
    // The walk starts at parent itself, which covers inserting an element into itself as well as
    // into a deeper descendant.
    for (xmlNodePtr up = parent; up; up = up->parent)
        if (up == node)
            throw Error(QStringLiteral("An element cannot be inserted into itself or its descendants."));
    // A node in the detached set is already unlinked and only has to leave the set, since the tree
    // holds it from now on. Any other node is first cut from its present place.
    if (state_->detached.erase(node) == 0)
        xmlUnlinkNode(node);
    // Elements are never merged with neighbouring text, so the node stays the one the handle names.
    if (before)
        xmlAddPrevSibling(before, node);
    else
        xmlAddChild(parent, node);
}

void Element::RemoveChild(const Node& child) const
{
    xmlNodePtr parent = Checked();
    xmlNodePtr node = child.Checked();
    // An attribute also has this element as its parent, so the parent test alone would let it
    // through as a child.
    if (child.state_ != state_ || node->parent != parent || node->type == XML_ATTRIBUTE_NODE)
        throw Error(QStringLiteral("The node to remove is not a child of this element."));
    Detach(*state_, node);
}

Attribute Element::GetAttributeNode(const QString& name) const
{
    // The null namespace limits the search to attributes that are in no namespace.
    xmlAttrPtr attr = xmlHasNsProp(Checked(), Utf8(name.toUtf8()), nullptr);
    if (!attr || attr->type != XML_ATTRIBUTE_NODE)  // a DTD default is no attribute of the element
        return Attribute();
    return Attribute(state_, reinterpret_cast<xmlNodePtr>(attr));
}

bool Element::HasAttribute(const QString& name) const { return !GetAttributeNode(name).IsNull(); }

QString Element::GetAttribute(const QString& name) const
{
    const Attribute attr = GetAttributeNode(name);
    return attr.IsNull() ? QString() : attr.Value();
}

Attribute Element::SetAttribute(const QString& name, const QString& value) const
{
    xmlNodePtr node = Checked();
    const QByteArray utf8Name = name.toUtf8();
    // xmlValidateName returns 0 for a valid name; its second argument 0 allows no blanks around
    // it.
    if (xmlValidateName(Utf8(utf8Name), 0) != 0)
        throw Error(QStringLiteral("\"%1\" is not an XML name.").arg(name));
    // An attribute that already exists gets the new value in the same node, so earlier handles to
    // it stay good.
    xmlAttrPtr attr = xmlSetNsProp(node, nullptr, Utf8(utf8Name), Utf8(XmlText(value).toUtf8()));
    if (!attr)
        throw Error(QStringLiteral("Out of memory."));
    return Attribute(state_, reinterpret_cast<xmlNodePtr>(attr));
}

Attribute Element::FirstAttribute() const
{
    xmlAttrPtr attr = Checked()->properties;
    return attr ? Attribute(state_, reinterpret_cast<xmlNodePtr>(attr)) : Attribute();
}

}  // namespace xml
