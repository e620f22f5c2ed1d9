/*
 * Turns the controller's lists of children into a flat vector of nodes that Qt's index, parent and
 * rowCount calls can walk. A model index carries only the category's identifier, and nodeOf maps
 * it back to a node. The snapshot starts with the root alone, so the model is empty until the
 * first reload.
 */
#include "FKCategoryTreeModel.h"

#include "FKIcons.h"
#include "PVEditCategoriesController.h"
#include "QtText.h"

#include <QIcon>

#include <unordered_map>

namespace {
constexpr size_t kRoot = 0;
} // namespace

// Node 0 is the root; every other node is one category, found by its identifier.
struct FKCategoryTreeModel::Snapshot {
    // Parent and children are positions in nodes, not pointers, so they stay right when the vector
    // grows.
    struct Node {
        FKDCategory::Pointer category;
        size_t parent = kRoot;
        int row = 0;
        std::vector<size_t> children;
    };

    // A category met twice (a damaged file's loop of parents) is shown once.
    void add(PVEditCategoriesController& controller, size_t parent) {
        // The root has no category to ask, so 0 stands for it when fetching the top level.
        int64_t identifier = parent == kRoot ? 0 : nodes[parent].category->identifier();
        for (const auto& category : controller.children(identifier)) {
            // nodes.size() is the position the new node is about to take, so this must come before
            // push_back. For an identifier met before, emplace changes nothing and returns false,
            // which also ends the recursion in a loop.
            if (!byIdentifier.emplace(category->identifier(), nodes.size()).second) continue;
            size_t node = nodes.size();
            // The row is the number of siblings already added: the third child gets row 2.
            // nodes[parent] is looked up afresh each time because push_back, here or in the
            // recursive call, may move the nodes.
            nodes.push_back({category, parent, static_cast<int>(nodes[parent].children.size()), {}});
            nodes[parent].children.push_back(node);
            add(controller, node);
        }
    }

    size_t nodeOf(const QModelIndex& index) const {
        if (!index.isValid()) return kRoot;
        auto found = byIdentifier.find(static_cast<int64_t>(index.internalId()));
        // An unknown identifier falls back to the root, for which data() returns nothing and
        // parent() an invalid index.
        return found == byIdentifier.end() ? kRoot : found->second;
    }

    std::vector<Node> nodes{Node{}};
    std::unordered_map<int64_t, size_t> byIdentifier;
};

FKCategoryTreeModel::FKCategoryTreeModel(PVEditCategoriesController& controller, QObject* parent)
    : QAbstractItemModel(parent), _controller(controller), _snapshot(std::make_unique<Snapshot>()) {}

FKCategoryTreeModel::~FKCategoryTreeModel() = default;

QModelIndex FKCategoryTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Checks row and column against rowCount and columnCount, which keeps the children lookup
    // below in range.
    if (!hasIndex(row, column, parent)) return {};
    const auto& children = _snapshot->nodes[_snapshot->nodeOf(parent)].children;
    const auto& node = _snapshot->nodes[children[static_cast<size_t>(row)]];
    return createIndex(row, column, static_cast<quintptr>(node.category->identifier()));
}

QModelIndex FKCategoryTreeModel::parent(const QModelIndex& child) const {
    size_t parent = _snapshot->nodes[_snapshot->nodeOf(child)].parent;
    if (parent == kRoot) return {};
    const auto& node = _snapshot->nodes[parent];
    // Column 0, because rowCount gives children to that column only.
    return createIndex(node.row, 0, static_cast<quintptr>(node.category->identifier()));
}

int FKCategoryTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return static_cast<int>(_snapshot->nodes[_snapshot->nodeOf(parent)].children.size());
}

int FKCategoryTreeModel::columnCount(const QModelIndex&) const {
    return kColumnCount;
}

QVariant FKCategoryTreeModel::data(const QModelIndex& index, int role) const {
    size_t node = _snapshot->nodeOf(index);
    if (node == kRoot) return {};
    const FKDCategory& category = *_snapshot->nodes[node].category;
    if (index.column() == kIconColumn) {
        // An icon, so that the view draws it at its own icon size.
        if (role == Qt::DecorationRole) return QIcon(FKIcons::iconForIndex(category.iconIndex()));
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return toQString(category.name());
    return {};
}

QVariant FKCategoryTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != kNameColumn) return {};
    return tr("Category");
}

QModelIndex FKCategoryTreeModel::indexOf(qint64 identifier) const {
    auto found = _snapshot->byIdentifier.find(identifier);
    if (found == _snapshot->byIdentifier.end()) return {};
    const auto& node = _snapshot->nodes[found->second];
    return createIndex(node.row, 0, static_cast<quintptr>(identifier));
}

void FKCategoryTreeModel::reload() {
    beginResetModel();
    _snapshot = std::make_unique<Snapshot>();
    _snapshot->add(_controller, kRoot);
    endResetModel();
}
