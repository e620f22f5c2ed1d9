#pragma once

#include <memory>

// A combo box fed by a PVModelDataSource. A source can outlive its box (a cell's editor goes when its
// editing ends), so it reaches the box only through lifetime(), which expires as the box goes.
class PVComboBoxView {
public:
    PVComboBoxView() = default;
    PVComboBoxView(const PVComboBoxView&) = delete;
    PVComboBoxView& operator=(const PVComboBoxView&) = delete;
    virtual ~PVComboBoxView() = default;

    // The items changed: ask for their number and values again.
    virtual void reloadData() = 0;
    // This box while it exists.
    std::weak_ptr<PVComboBoxView> lifetime() { return std::shared_ptr<PVComboBoxView>(_alive, this); }

private:
    std::shared_ptr<void> _alive = std::make_shared<char>();
};
