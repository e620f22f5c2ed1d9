#include "CSgmlNode.h"

#include "CSgmlDocument.h"

CSgmlNode::~CSgmlNode() {
    // Siblings are released one by one, so a long list does not recurse.
    std::unique_ptr<CSgmlNode> child = std::move(_firstChild);
    while (child)
        child = std::move(child->_nextSibling);
}

const CSgmlDocument* CSgmlNode::Document() const {
    return _parent ? _parent->Document() : nullptr;
}

const CSgmlNode* CSgmlNode::FirstChildNode(std::string_view tag) const {
    const CSgmlNode* child = FirstChild();
    return !child || child->Tag() == tag ? child : child->NextSiblingNode(tag);
}

const CSgmlNode* CSgmlNode::NextSiblingNode(std::string_view tag) const {
    for (const CSgmlNode* node = NextSibling(); node; node = node->NextSibling())
        if (node->Tag() == tag) return node;
    return nullptr;
}

void CSgmlNode::LinkEndChild(std::unique_ptr<CSgmlNode> node) {
    node->_parent = this;
    CSgmlNode* last = node.get();
    if (_lastChild)
        _lastChild->_nextSibling = std::move(node);
    else
        _firstChild = std::move(node);
    _lastChild = last;
}

int CSgmlNode::Depth() const {
    int depth = 0;
    for (const CSgmlNode* node = _parent; node; node = node->_parent)
        ++depth;
    return depth;
}

void CSgmlNode::SetError(int code, std::string_view text) const {
    if (const CSgmlDocument* document = Document()) document->SetError(code, text);
}
