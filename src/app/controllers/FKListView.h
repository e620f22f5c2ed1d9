#pragma once

#include "PVTableView.h"

#include <functional>
#include <string>

// A list window: its table, its Edit and Delete buttons and its delete question.
class FKListView : public PVTableView {
public:
    virtual void setEditEnabled(bool enabled) = 0;
    virtual void setDeleteEnabled(bool enabled) = 0;
    // Asks `message` with the default button "Cancel" and the button "Delete"; calls `onDelete`
    // only when the answer is Delete.
    virtual void confirmDelete(const std::string& message, std::function<void()> onDelete) = 0;
    // A refusal with the button "OK", window-modal on the list window.
    virtual void showAlert(const std::string& message, const std::string& informative = {}) = 0;
};
