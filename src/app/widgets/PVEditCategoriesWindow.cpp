/*
 * Fills the category form and carries values between its controls and the controller. User actions
 * reach the controller through UserAction::run(); the view methods called in return change the
 * tree, the selection and the detail fields. The tree's rows are known by category identifier,
 * held in the model's internalId(), so a row can be found again after the model resets.
 */
#include "PVEditCategoriesWindow.h"

#include "ui_CategoriesWindow.h"

#include "FKCategoryTreeModel.h"
#include "FKIcons.h"
#include "FKListWindow.h"
#include "FKOkAlert.h"
#include "PVEditCategoriesController.h"
#include "PVIconsWindow.h"
#include "QtText.h"
#include "UserAction.h"

#include <QEvent>
#include <QHeaderView>
#include <QMessageBox>
#include <QSignalBlocker>

PVEditCategoriesWindow::PVEditCategoriesWindow(PVEditCategoriesController& controller, PVIconsWindow& icons)
    : _form(std::make_unique<Ui::CategoriesWindow>()), _controller(controller),
      _model(new FKCategoryTreeModel(controller, this)) {
    _form->setupUi(this);
    setObjectName("categoriesWindow");
    _form->parentPopup->insertSeparator(1);
    _form->parentPopup->setItemData(0, qint64(-1));
    // The header sections, the selection model used in connectControls() and the view's own reset
    // handling exist only once the model is set, so this comes before all of them.
    outline()->setModel(_model);
    outline()->header()->setSectionResizeMode(FKCategoryTreeModel::kIconColumn,
                                              QHeaderView::ResizeToContents);
    outline()->setTreePosition(FKCategoryTreeModel::kNameColumn);
    keepExpansion();
    connectControls(icons);
    _controller.setView(this);
    _controller.awakeFromNib();
    outline()->expandAll();
}

// The name field loses the focus as the window goes, which must not reach this half-destroyed window.
PVEditCategoriesWindow::~PVEditCategoriesWindow() {
    // _form is freed before the base class deletes the child widgets, so a late editingFinished
    // would send nameEdited() through a dead pointer.
    disconnect(_form->nameField, nullptr, this, nullptr);
    _controller.setView(nullptr);
}

void PVEditCategoriesWindow::connectControls(PVIconsWindow& icons) {
    auto run = [this](std::function<void()> action) {
        return [this, action = std::move(action)] { UserAction::run(this, action); };
    };
    connect(outline()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            run([this] { _controller.selectionDidChange(); }));
    connect(_form->addButton, &QPushButton::clicked, this, run([this] { _controller.add(); }));
    connect(_form->deleteButton, &QPushButton::clicked, this, run([this] { _controller.deleteSelected(); }));
    connect(_form->nameField, &QLineEdit::editingFinished, this, run([this] { nameEdited(); }));
    connect(_form->parentPopup, &QComboBox::activated, this, [this](int item) {
        int64_t parent = _form->parentPopup->itemData(item).toLongLong();
        UserAction::run(this, [this, parent] { _controller.setParent(parent); });
    });
    connect(_form->iconButton, &QToolButton::clicked, &icons, &PVIconsWindow::showIcons);
    connect(&icons, &PVIconsWindow::iconChosen, this, [this](int index) {
        if (isActiveWindow()) UserAction::run(this, [this, index] { _controller.setIconFromIndex(index); });
    });
}

// Return and leaving the field both end the editing; only a changed text is a new name.
void PVEditCategoriesWindow::nameEdited() {
    // Typing sets the modified flag and setText() clears it. Once Return has handed over "Food",
    // the flag is false and leaving the field stops here.
    if (!_form->nameField->isModified()) return;
    // Cleared before setName(), because an alert opened from there can take the focus and end the
    // editing a second time.
    _form->nameField->setModified(false);
    _controller.setName(toStdString(_form->nameField->text()));
}

// A reset collapses the outline: what was expanded opens again.
void PVEditCategoriesWindow::keepExpansion() {
    connect(_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Indexes do not survive a reset, so identifiers are kept, and of top-level rows only.
        _expandedBeforeReset.clear();
        for (int row = 0; row < _model->rowCount(); ++row) {
            QModelIndex index = _model->index(row, 0);
            if (outline()->isExpanded(index)) _expandedBeforeReset.insert(qint64(index.internalId()));
        }
    });
    connect(_model, &QAbstractItemModel::modelReset, this, [this] {
        // Runs after the view's own reset, which setModel() connected first. A category that has
        // gone yields an invalid index, which expand() ignores.
        for (qint64 identifier : std::as_const(_expandedBeforeReset))
            outline()->expand(_model->indexOf(identifier));
    });
}

QTreeView* PVEditCategoriesWindow::outline() const {
    return _form->outline;
}

void PVEditCategoriesWindow::reloadData() {
    _model->reload();
}

int64_t PVEditCategoriesWindow::selectedCategory() const {
    // selectedRows() counts a row only when all its columns are selected, hence the Rows flag in
    // selectCategory(). 0 stands for no selection.
    QModelIndexList rows = outline()->selectionModel()->selectedRows();
    return rows.isEmpty() ? 0 : static_cast<int64_t>(rows.front().internalId());
}

void PVEditCategoriesWindow::selectCategory(int64_t identifier, int64_t parent) {
    QModelIndex index = _model->indexOf(identifier);
    if (!index.isValid()) {
        outline()->selectionModel()->clearSelection();
        return;
    }
    if (parent) outline()->expand(_model->indexOf(parent));
    outline()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    outline()->scrollTo(index);
}

void PVEditCategoriesWindow::setAddEnabled(bool enabled) {
    _form->addButton->setEnabled(enabled);
}

void PVEditCategoriesWindow::setDeleteEnabled(bool enabled) {
    _form->deleteButton->setEnabled(enabled);
}

void PVEditCategoriesWindow::setName(const std::string& name, bool enabled) {
    // The text goes in first: disabling a focused field ends its editing, and the flag cleared by
    // setText() keeps nameEdited() from taking the old text as a new name.
    _form->nameField->setText(toQString(name));
    _form->nameField->setEnabled(enabled);
}

void PVEditCategoriesWindow::setParentItems(const std::vector<std::pair<std::string, int64_t>>& items,
                                            int64_t selected, bool enabled) {
    QComboBox* popup = _form->parentPopup;
    QSignalBlocker blocker(popup);
    while (popup->count() > kFixedParentItems)
        popup->removeItem(kFixedParentItems);
    for (const auto& [name, identifier] : items)
        popup->addItem(toQString(name), qint64(identifier));
    // With identifiers 7 and 9 at indexes 2 and 3, a parent of 9 selects 3. An identifier no item
    // carries gives -1, raised to 0, the "no parent" item.
    popup->setCurrentIndex(std::max(0, popup->findData(qint64(selected))));
    popup->setEnabled(enabled);
}

void PVEditCategoriesWindow::setIcon(int iconIndex) {
    _form->iconButton->setIcon(iconIndex < 0 ? QIcon() : QIcon(FKIcons::iconForIndex(iconIndex)));
    _form->iconButton->setEnabled(iconIndex >= 0);
}

void PVEditCategoriesWindow::showAlert(const std::string& message) {
    FKOkAlert::open(this, message);
}

// Leaving the field again offers the text again.
void PVEditCategoriesWindow::refuseName(const std::string& message) {
    QLineEdit* field = _form->nameField;
    // The flag returns only once the alert is closed, so focus changes while it is open do not
    // submit the refused name again.
    connect(FKOkAlert::refuse(field, message), &QDialog::finished, field,
            [field] { field->setModified(true); });
}

void PVEditCategoriesWindow::confirmDelete(const std::string& message, std::function<void()> onDelete) {
    FKListWindow::confirmDelete(this, message, std::move(onDelete));
}

void PVEditCategoriesWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // ActivationChange comes on gaining and on losing activation; only the loss is reported.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        UserAction::run(this, [this] { _controller.windowDidResignKey(); });
}
