#pragma once

// Shared by the document and its node handles; not part of the interface.

#include <libxml/tree.h>

#include <unordered_set>

namespace xml::detail {

struct DocState {
    xmlDocPtr doc = nullptr;
    // Bumped whenever `doc` is replaced: handles of an older generation are outdated.
    unsigned generation = 1;
    // Whether the loaded source began with an XML declaration; its standalone value (-1: none).
    bool hasDeclaration = false;
    // Nodes taken out of the tree (created and not inserted, or removed), each the top of a subtree
    // owned here until the document is replaced.
    std::unordered_set<xmlNodePtr> detached;

    ~DocState() { Replace(nullptr); }

    void Replace(xmlDocPtr next)
    {
        for (xmlNodePtr node : detached)
            xmlFreeNode(node);
        detached.clear();
        if (doc)
            xmlFreeDoc(doc);
        doc = next;
        ++generation;
    }
};

}  // namespace xml::detail
