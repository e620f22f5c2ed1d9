#pragma once

#include "PVPanelView.h"

#include <string>

// A sheet that shows and ends as its controller says, for the fakes of the sheets' views.
class FakePanel : public PVPanelView {
public:
    explicit FakePanel(std::string name) : _name(std::move(name)) {}

    PVPanelController* delegate() const override { return controller; }
    std::string name() const override { return _name; }
    bool isVisible() const override { return visible; }
    void beginSheet() override { visible = true; }
    void endSheet(int) override { visible = false; }

    PVPanelController* controller = nullptr;
    bool visible = false;

private:
    std::string _name;
};
