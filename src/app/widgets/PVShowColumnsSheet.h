#pragma once

#include "PVSheet.h"
#include "PVShowColumnsView.h"

#include <QStringList>

#include <memory>

class QButtonGroup;

namespace Ui {
class ShowColumns;
}

// The column chooser over its controller: a check box per register column, the column's tag as its id.
class PVShowColumnsSheet : public PVSheet, public PVShowColumnsView {
    Q_OBJECT
public:
    // The columns' titles by tag.
    PVShowColumnsSheet(QWidget* mainWindow, const QStringList& titles, FKWorkInProgress* guard = nullptr);
    ~PVShowColumnsSheet() override;

    QButtonGroup* columns() const { return _columns; }

    PVPanelView& panelView() override { return *this; }
    void setCheckedTags(const std::vector<int>& tags) override;
    std::vector<int> checkedTags() const override;

private:
    std::unique_ptr<Ui::ShowColumns> _ui;
    QButtonGroup* _columns;
};
