#pragma once

#include "PVEditCategoriesView.h"

#include <QSet>
#include <QWidget>

#include <memory>

class FKCategoryTreeModel;
class PVEditCategoriesController;
class PVIconsWindow;
class QTreeView;
namespace Ui {
class CategoriesWindow;
}

// The category tree with the selected category's name, parent and icon, and Add and Delete, driven by
// its controller. Parentless, so that it takes typing while a sheet covers the main window. While it is
// the active window, the icon chosen in the icon window is the selected category's.
class PVEditCategoriesWindow : public QWidget, public PVEditCategoriesView {
    Q_OBJECT
public:
    // The first two items of the parent pop-up are fixed: no parent, then a separator.
    static constexpr int kFixedParentItems = 2;

    // Neither is owned; both must outlive the window.
    PVEditCategoriesWindow(PVEditCategoriesController& controller, PVIconsWindow& icons);
    ~PVEditCategoriesWindow() override;

    void reloadData() override;
    int64_t selectedCategory() const override;
    void selectCategory(int64_t identifier, int64_t parent) override;
    void setAddEnabled(bool enabled) override;
    void setDeleteEnabled(bool enabled) override;
    void setName(const std::string& name, bool enabled) override;
    void setParentItems(const std::vector<std::pair<std::string, int64_t>>& items, int64_t selected,
                        bool enabled) override;
    void setIcon(int iconIndex) override;
    void showAlert(const std::string& message) override;
    void refuseName(const std::string& message) override;
    void confirmDelete(const std::string& message, std::function<void()> onDelete) override;

    QTreeView* outline() const;
    FKCategoryTreeModel* model() const { return _model; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void connectControls(PVIconsWindow& icons);
    void nameEdited();
    void keepExpansion();

    std::unique_ptr<Ui::CategoriesWindow> _form;
    PVEditCategoriesController& _controller;
    FKCategoryTreeModel* _model;
    QSet<qint64> _expandedBeforeReset;
};
