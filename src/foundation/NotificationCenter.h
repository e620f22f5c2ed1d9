#pragma once

#include "Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct Notification {
    std::string name;
    // The sender; observers registered for a particular object match it by address.
    const void* object = nullptr;
    Value userInfo;
};

// Removes its observer when destroyed.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&&) noexcept = default;
    ObserverToken& operator=(ObserverToken&&) noexcept;
    ~ObserverToken();
    void reset();

private:
    friend class NotificationCenter;
    ObserverToken(std::weak_ptr<struct NotificationCenterState> state, uint64_t id);
    std::weak_ptr<struct NotificationCenterState> _state;
    uint64_t _id = 0;
};

// Synchronous notifications on the posting thread. An observer may add or remove observers, itself
// included, while it is being notified.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process's default centre, for application notifications.
    static NotificationCenter& defaultCenter();

    // An empty name matches every name; a null object matches every sender.
    [[nodiscard]] ObserverToken addObserver(std::string name, const void* object, Callback callback);
    // Some observer is registered, for any name and sender.
    bool hasObservers() const;
    void post(const Notification& notification);
    void post(std::string_view name, const void* object = nullptr, Value userInfo = {});

private:
    std::shared_ptr<NotificationCenterState> _state;
};
