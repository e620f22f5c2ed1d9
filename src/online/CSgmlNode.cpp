#include "CSgmlNode.h"

#include "CSgmlDocument.h"

namespace {
const std::string kNoTag;
} // namespace

CSgmlNode::CSgmlNode() : _tag(&kNoTag) {}

void CSgmlNode::SetTag(std::string tag) {
    if (!_ownTag) _ownTag = std::make_unique<std::string>();
    *_ownTag = std::move(tag);
    _tag = _ownTag.get();
}

void CSgmlNode::AssignTag(std::string_view tag) {
    if (!_ownTag) _ownTag = std::make_unique<std::string>();
    _ownTag->assign(tag);
    _tag = _ownTag.get();
}

CSgmlNode::~CSgmlNode() {
    RemoveChildren();
}

void CSgmlNode::RemoveChildren() {
    // Pooled children may be gone already when their pool is destroyed, so only a node that owns a
    // child walks its children. Siblings are released one by one, so a long list does not recurse.
    if (_ownsChildren) {
        CSgmlNode* child = _firstChild;
        while (child) {
            CSgmlNode* next = child->_nextSibling;
            if (child->_ownedByParent) delete child;
            child = next;
        }
    }
    _firstChild = _lastChild = nullptr;
    _ownsChildren = false;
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
    CSgmlNode* child = node.release();
    child->_ownedByParent = true;
    _ownsChildren = true;
    Link(child);
}

void CSgmlNode::LinkPooledChild(CSgmlNode* node) {
    Link(node);
}

void CSgmlNode::Link(CSgmlNode* node) {
    node->_parent = this;
    if (_lastChild)
        _lastChild->_nextSibling = node;
    else
        _firstChild = node;
    _lastChild = node;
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
