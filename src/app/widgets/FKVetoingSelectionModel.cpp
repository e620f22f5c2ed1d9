/*
 * Puts a question in front of selection changes. Both select() forms and setCurrentIndex() pass
 * through allowed(), which has changes() compare the selected rows before and after, and calls
 * _mayChange only when they differ. A no drops the whole call, so the current index stays where it
 * was too.
 */
#include "FKVetoingSelectionModel.h"

#include <set>

FKVetoingSelectionModel::FKVetoingSelectionModel(QAbstractItemModel* model, std::function<bool()> mayChange,
                                                 QObject* parent)
    : QItemSelectionModel(model, parent), _mayChange(std::move(mayChange)) {}

void FKVetoingSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) {
    select(QItemSelection(index, index), command);
}

void FKVetoingSelectionModel::select(const QItemSelection& selection,
                                     QItemSelectionModel::SelectionFlags command) {
    if (allowed(selection, command)) QItemSelectionModel::select(selection, command);
}

void FKVetoingSelectionModel::setCurrentIndex(const QModelIndex& index,
                                              QItemSelectionModel::SelectionFlags command) {
    if (allowed(QItemSelection(index, index), command)) QItemSelectionModel::setCurrentIndex(index, command);
}

bool FKVetoingSelectionModel::changes(const QItemSelection& selection,
                                      QItemSelectionModel::SelectionFlags command) const {
    // NoUpdate moves only the current index, so there is nothing to ask about.
    if (command == QItemSelectionModel::NoUpdate) return false;
    // Rows are compared, not cells: moving to another column of the selected row is no change.
    std::set<int> now, after;
    for (const QModelIndex& index : selectedIndexes())
        now.insert(index.row());
    // With row 2 selected, ClearAndSelect on row 5 compares {2} with {5} and asks; on row 2 again
    // it compares {2} with {2} and does not.
    if (!(command & QItemSelectionModel::Clear)) after = now;
    for (const QModelIndex& index : selection.indexes()) {
        if (command & QItemSelectionModel::Deselect)
            after.erase(index.row());
        else if (command & (QItemSelectionModel::Select | QItemSelectionModel::Toggle))
            after.insert(index.row());
    }
    return now != after;
}

bool FKVetoingSelectionModel::allowed(const QItemSelection& selection,
                                      QItemSelectionModel::SelectionFlags command) const {
    return !changes(selection, command) || _mayChange();
}
