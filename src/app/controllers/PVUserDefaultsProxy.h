#pragma once

#include "PVValuesProxy.h"

class UserDefaults;

// An immediate values proxy over the user defaults. The register reads its font's name from "font",
// the preferences keep it as "fontName": a change of one is a change of the other to the panel.
class PVUserDefaultsProxy : public PVValuesProxy {
public:
    explicit PVUserDefaultsProxy(UserDefaults& defaults);

protected:
    void announce(const std::string& key) override;
};
