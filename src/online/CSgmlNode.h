#pragma once

#include <memory>
#include <string>
#include <string_view>

class CSgmlDocument;
class CSgmlElement;

// A node of a parsed SGML message: its tag and its place among parent and siblings.
//
// Who owns a node: a node owns the children that were handed to it with LinkEndChild; the elements
// that a document's parse makes are owned by that document's CSgmlElementPool and live as long as it.
//
// A statement has hundreds of thousands of nodes, so a node has no virtual functions and keeps its
// flags in bits: an element takes 48 bytes instead of 64.
class CSgmlNode {
public:
    CSgmlNode(const CSgmlNode&) = delete;
    CSgmlNode& operator=(const CSgmlNode&) = delete;

    // The document that contains the node, or is it; null when it lies in none.
    const CSgmlDocument* Document() const;

    const std::string& Tag() const { return *_tag; }
    void SetTag(std::string tag);

    const CSgmlNode* Parent() const { return _parent; }
    const CSgmlNode* FirstChild() const { return _firstChild; }
    const CSgmlNode* NextSibling() const { return _nextSibling; }

    const CSgmlNode* FirstChildNode(std::string_view tag) const;
    const CSgmlNode* NextSiblingNode(std::string_view tag) const;
    // Appends the element as the last child, which this node then owns.
    void LinkEndChild(std::unique_ptr<CSgmlElement> element);
    // The number of ancestors.
    int Depth() const;

    // Records the error in the containing document, when there is one.
    void SetError(int code, std::string_view text) const;

protected:
    // Only elements are nodes, and they are deleted as elements.
    CSgmlNode() : _tag(&kNoTag) {}
    ~CSgmlNode();

    // Called once by the document, the root of a parsed tree.
    void BecomeDocument() { _isDocument = true; }

    void AssignTag(std::string_view tag);
    // Takes a tag that outlives the node, as its pool's tags do; many elements share each.
    void ShareTag(const std::string* tag) { _tag = tag; }
    // Appends a node that its pool owns after `last`, the last child (null when there is none).
    void LinkPooledChild(CSgmlNode* node, CSgmlNode* last);
    // Unlinks every child, deleting those this node owns.
    void RemoveChildren();
    // The last child, found by walking: a parse keeps its own, and hand-made trees are small.
    CSgmlNode* LastChild() const;

    // The texts that a hand-made node keeps itself: its tag, and an element's text. The tag comes
    // first, so that the node's tag pointer leads to them.
    struct OwnTexts {
        std::string tag;
        std::string data;
    };
    OwnTexts& Own();

private:
    static inline const std::string kNoTag;

    void Link(CSgmlNode* node, CSgmlNode* last);

    CSgmlNode* _parent = nullptr;
    CSgmlNode* _nextSibling = nullptr;
    CSgmlNode* _firstChild = nullptr;
    const std::string* _tag;         // the tag of the node's own texts, or a tag that its pool keeps
    bool _ownsTexts : 1 = false;     // _tag leads to texts this node allocated
    bool _ownedByParent : 1 = false; // linked with LinkEndChild, so the parent deletes it
    bool _ownsChildren : 1 = false;  // some child is owned by this node
    bool _isDocument : 1 = false;
};
