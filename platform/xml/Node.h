#pragma once

#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

struct _xmlNode;

namespace xml {

namespace detail {
struct DocState;
}

// Misuse of the tree: a null or outdated handle, a node of another document, an insertion that would
// put a node inside itself, a child that is not a child, a name that is no XML name, a failed save.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);
};

// The text with only the characters an XML 1.0 document can hold: tab, line feed, carriage return,
// U+0020 to U+D7FF, U+E000 to U+FFFD and U+10000 up. A vertical tab or a form feed (the manual line
// break and page break of pasted word-processor text) becomes a line break, CR LF; every other
// character outside these (the other control characters, a lone surrogate, U+FFFE, U+FFFF) is dropped.
// Every text and attribute value that enters a document goes through it.
QString XmlText(const QString& text);

enum class NodeType { Element, Attribute, Text, CData, Comment, ProcessingInstruction, EntityReference, Other };

class Element;

// A handle to a node of a Document. Handles are cheap to copy and never own the node. A handle is null
// when it stands for no node; it becomes outdated when the document loads new content or is destroyed.
// Every use of a null or outdated handle throws Error, except IsNull() and comparison.
class Node {
public:
    Node() = default;

    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const Node& other) const { return node_ == other.node_; }

    NodeType Type() const;
    bool IsElement() const { return !IsNull() && Type() == NodeType::Element; }
    // The element or attribute name; "#text", "#cdata-section", "#comment" for the others.
    QString NodeName() const;

    // The text of every text node below this one, in document order (an attribute: its value).
    QString Text() const;
    // Replaces every child by one text node holding `text` (none for the empty text); the text is taken
    // literally: "A & B <C>" stays those characters. For an attribute: its value. The text is stored as
    // XmlText gives it.
    void SetText(const QString& text) const;

    Node ParentNode() const;
    Node FirstChild() const;
    Node LastChild() const;
    Node NextSibling() const;
    Node PreviousSibling() const;
    bool HasChildNodes() const;
    // The node as an element handle; a null Element when it is no element.
    Element AsElement() const;

protected:
    friend class Document;
    friend class Element;
    Node(std::shared_ptr<detail::DocState> state, _xmlNode* node);
    // The node, checked: throws Error for a null or outdated handle.
    _xmlNode* Checked() const;
    Node Wrap(_xmlNode* node) const;

    std::shared_ptr<detail::DocState> state_;
    _xmlNode* node_ = nullptr;
    unsigned generation_ = 0;
};

// An attribute of an element.
class Attribute : public Node {
public:
    Attribute() = default;
    QString Value() const { return Text(); }
    void SetValue(const QString& value) const { SetText(value); }

private:
    friend class Element;
    using Node::Node;
};

class Element : public Node {
public:
    Element() = default;

    QString TagName() const { return NodeName(); }

    // Every element of that name below this one (all descendants, not only children), in document
    // order; "*" matches every name.
    std::vector<Element> GetElementsByTagName(const QString& name) const;
    // The element children, in order.
    std::vector<Element> ChildElements() const;

    // Adds `child` as the last child; a child that stands elsewhere in the tree is moved.
    void AppendChild(const Element& child) const;
    // Inserts `child` before `reference`, a child of this element; a null reference appends.
    void InsertBefore(const Element& child, const Node& reference) const;
    // Takes a child out of this element; the node stays usable (detached) until the document loads
    // new content. Error when `child` is not a child of this element.
    void RemoveChild(const Node& child) const;

    bool HasAttribute(const QString& name) const;
    // The attribute's value; empty when absent.
    QString GetAttribute(const QString& name) const;
    // The attribute node; null when absent.
    Attribute GetAttributeNode(const QString& name) const;
    // Sets the attribute (created when absent) and returns it; the value is taken literally, as XmlText
    // gives it.
    Attribute SetAttribute(const QString& name, const QString& value) const;
    // The first attribute in document order; null when the element has none.
    Attribute FirstAttribute() const;

private:
    friend class Node;
    friend class Document;
    using Node::Node;
    void Insert(const Element& child, const Node& reference) const;
};

}  // namespace xml
