#pragma once

#include <memory>
#include <string>
#include <string_view>

class CSgmlDocument;

// A node of a parsed SGML message: its tag and its place among parent and siblings.
class CSgmlNode {
public:
    virtual ~CSgmlNode();
    CSgmlNode(const CSgmlNode&) = delete;
    CSgmlNode& operator=(const CSgmlNode&) = delete;

    // The document that contains the node; null when it lies in none.
    virtual const CSgmlDocument* Document() const;

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }

    const CSgmlNode* FirstChild() const { return _firstChild.get(); }
    const CSgmlNode* NextSibling() const { return _nextSibling.get(); }

    const CSgmlNode* FirstChildNode(std::string_view tag) const;
    const CSgmlNode* NextSiblingNode(std::string_view tag) const;
    void LinkEndChild(std::unique_ptr<CSgmlNode> node);
    // The number of ancestors.
    int Depth() const;

    // Records the error in the containing document, when there is one.
    void SetError(int code, std::string_view text) const;

protected:
    // Only elements are nodes.
    CSgmlNode() = default;

private:
    CSgmlNode* _parent = nullptr;
    std::unique_ptr<CSgmlNode> _nextSibling;
    std::unique_ptr<CSgmlNode> _firstChild;
    CSgmlNode* _lastChild = nullptr;
    std::string _tag;
};
