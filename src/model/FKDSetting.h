#pragma once

#include "FKDSettingGenerated.h"

class FKDSetting : public FKDSettingGenerated {
public:
    using FKDSettingGenerated::FKDSettingGenerated;
};
