#include "CSgmlNode.h"

#include "CSgmlDocument.h"

#include <type_traits>

void CSgmlNode::SetTag(std::string tag) {
    Own().tag = std::move(tag);
}

void CSgmlNode::AssignTag(std::string_view tag) {
    Own().tag.assign(tag);
}

CSgmlNode::OwnTexts& CSgmlNode::Own() {
    // The texts are found from the tag, their first member.
    static_assert(std::is_standard_layout_v<OwnTexts>);
    if (!_ownsTexts) {
        // The node keeps the tag it had until then.
        _tag = &(new OwnTexts{*_tag, {}})->tag;
        _ownsTexts = true;
    }
    return *reinterpret_cast<OwnTexts*>(const_cast<std::string*>(_tag));
}

CSgmlNode::~CSgmlNode() {
    RemoveChildren();
    if (_ownsTexts) delete &Own();
}

void CSgmlNode::RemoveChildren() {
    // Pooled children may be gone already when their pool is destroyed, so only a node that owns a
    // child walks its children. Siblings are released one by one, so a long list does not recurse.
    if (_ownsChildren) {
        CSgmlNode* child = _firstChild;
        while (child) {
            CSgmlNode* next = child->_nextSibling;
            if (child->_ownedByParent) delete static_cast<CSgmlElement*>(child);
            child = next;
        }
    }
    _firstChild = nullptr;
    _ownsChildren = false;
}

const CSgmlDocument* CSgmlNode::Document() const {
    const CSgmlNode* root = this;
    while (root->_parent)
        root = root->_parent;
    return root->_isDocument ? static_cast<const CSgmlDocument*>(root) : nullptr;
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

void CSgmlNode::LinkEndChild(std::unique_ptr<CSgmlElement> element) {
    CSgmlNode* child = element.release();
    child->_ownedByParent = true;
    _ownsChildren = true;
    Link(child, LastChild());
}

void CSgmlNode::LinkPooledChild(CSgmlNode* node, CSgmlNode* last) {
    Link(node, last);
}

void CSgmlNode::Link(CSgmlNode* node, CSgmlNode* last) {
    node->_parent = this;
    if (last)
        last->_nextSibling = node;
    else
        _firstChild = node;
}

CSgmlNode* CSgmlNode::LastChild() const {
    CSgmlNode* last = _firstChild;
    while (last && last->_nextSibling)
        last = last->_nextSibling;
    return last;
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
