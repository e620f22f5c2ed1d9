#pragma once

#include "PVPanelView.h"

#include <string>

class PVPanelController;

// A sheet that notes whether it is up and how it ended last.
class FakeSheet : public PVPanelView {
public:
    PVPanelController* delegate() const override { return controller; }
    std::string name() const override { return "sheet"; }
    bool isVisible() const override { return visible; }
    void beginSheet() override {
        visible = true;
        endCode = -1;
    }
    void endSheet(int code) override {
        visible = false;
        endCode = code;
    }

    PVPanelController* controller = nullptr;
    bool visible = false;
    int endCode = -1;
};
