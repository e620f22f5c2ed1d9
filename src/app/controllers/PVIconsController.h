#pragma once

#include "NotificationCenter.h"

#include <functional>

// Posted on the default centre by an editor that shows an account or category, with the user info
// "iconIndex"; the icon window then shows that icon as chosen.
inline constexpr const char* kIconChangedNotification = "iconChangedNotification";
inline constexpr const char* kIconIndexKey = "iconIndex";

// The icon window's link to the editors: it hears which icon the record being edited has.
class PVIconsController {
public:
    // `selectIcon` is called with each announced icon number while the controller lives.
    explicit PVIconsController(std::function<void(int)> selectIcon);

    static void noticeIconIndexChanged(int index);

private:
    ObserverToken _token;
};
