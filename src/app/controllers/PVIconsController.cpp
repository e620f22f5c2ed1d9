/*
 * Passes icon numbers from the editors to the icon window through the default notification centre,
 * so neither side needs a reference to the other. Notifications without a dictionary or the index
 * key are ignored.
 */
#include "PVIconsController.h"

PVIconsController::PVIconsController(std::function<void(int)> selectIcon)
    : _token(NotificationCenter::defaultCenter().addObserver(
          kIconChangedNotification, nullptr, [selectIcon = std::move(selectIcon)](const Notification& n) {
              if (const Value::Dictionary* info = n.userInfo.dictionary()) {
                  auto it = info->find(kIconIndexKey);
                  if (it != info->end()) selectIcon(static_cast<int>(it->second.intValue()));
              }
          })) {}

void PVIconsController::noticeIconIndexChanged(int index) {
    NotificationCenter::defaultCenter().post(kIconChangedNotification, nullptr,
                                             Value(Value::Dictionary{{kIconIndexKey, Value(index)}}));
}
