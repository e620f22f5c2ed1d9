#pragma once

#include <memory>
#include <string>
#include <string_view>

class CSgmlDocument;

// A node of a parsed SGML message: its tag and its place among parent and siblings.
//
// Who owns a node: a node owns the children that were handed to it with LinkEndChild; the elements
// that a document's parse makes are owned by that document's CSgmlElementPool and live as long as it.
class CSgmlNode {
public:
    virtual ~CSgmlNode();
    CSgmlNode(const CSgmlNode&) = delete;
    CSgmlNode& operator=(const CSgmlNode&) = delete;

    // The document that contains the node; null when it lies in none.
    virtual const CSgmlDocument* Document() const;

    const std::string& Tag() const { return *_tag; }
    void SetTag(std::string tag);

    const CSgmlNode* Parent() const { return _parent; }
    const CSgmlNode* FirstChild() const { return _firstChild; }
    const CSgmlNode* NextSibling() const { return _nextSibling; }

    const CSgmlNode* FirstChildNode(std::string_view tag) const;
    const CSgmlNode* NextSiblingNode(std::string_view tag) const;
    // Appends the node as the last child, which this node then owns.
    void LinkEndChild(std::unique_ptr<CSgmlNode> node);
    // The number of ancestors.
    int Depth() const;

    // Records the error in the containing document, when there is one.
    void SetError(int code, std::string_view text) const;

protected:
    // Only elements are nodes.
    CSgmlNode();

    void AssignTag(std::string_view tag);
    // Takes a tag that outlives the node, as its pool's tags do; many elements share each.
    void ShareTag(const std::string* tag) { _tag = tag; }
    // Appends a node that its pool owns after `last`, the last child (null when there is none).
    void LinkPooledChild(CSgmlNode* node, CSgmlNode* last);
    // Unlinks every child, deleting those this node owns.
    void RemoveChildren();
    // The last child, found by walking: a parse keeps its own, and hand-made trees are small.
    CSgmlNode* LastChild() const;

    // The texts that a hand-made node keeps itself: its tag, and an element's text.
    struct OwnTexts {
        std::string tag;
        std::string data;
    };
    OwnTexts& Own();

private:
    void Link(CSgmlNode* node, CSgmlNode* last);

    // A statement has many thousands of nodes, so they keep no more than they need.
    CSgmlNode* _parent = nullptr;
    CSgmlNode* _nextSibling = nullptr;
    CSgmlNode* _firstChild = nullptr;
    const std::string* _tag;        // _own's tag, or a tag that the node's pool keeps
    std::unique_ptr<OwnTexts> _own; // only for a node made by hand
    bool _ownedByParent = false;    // linked with LinkEndChild, so the parent deletes it
    bool _ownsChildren = false;     // some child is owned by this node
};
