/*
 * Checks which observers a post reaches and what observers may do while it runs. addObserver
 * returns a token that holds the registration: resetting it, or moving another token into it,
 * removes the observer, so the tests keep their tokens in variables. Posts call the observers
 * before returning, in the order they were added, and callbacks may remove observers, add them or
 * destroy the centre itself.
 */
#include "NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(NotificationCenterTest, MatchesByNameAndSenderWhereGiven) {
    NotificationCenter center;
    int sender = 0, other = 0;
    std::vector<std::string> heard;
    // An empty name matches any name, and a null sender any sender.
    auto any =
        center.addObserver("", nullptr, [&](const Notification& n) { heard.push_back("any " + n.name); });
    auto named = center.addObserver("a", nullptr, [&](const Notification&) { heard.push_back("named a"); });
    auto fromSender =
        center.addObserver("a", &sender, [&](const Notification&) { heard.push_back("sender a"); });
    center.post("a", &other);
    center.post("b", &sender);
    // The first post misses fromSender because its sender is other; the second reaches only the
    // observer without a name.
    EXPECT_EQ(heard, (std::vector<std::string>{"any a", "named a", "any b"}));
}

TEST(NotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalledAfterwards) {
    NotificationCenter center;
    std::vector<std::string> heard;
    // Declared ahead of the first observer, whose callback captures it and resets it before the
    // second one's turn.
    ObserverToken second;
    auto first = center.addObserver("n", nullptr, [&](const Notification&) {
        heard.push_back("first");
        second.reset();
    });
    second = center.addObserver("n", nullptr, [&](const Notification&) { heard.push_back("second"); });
    center.post("n");
    center.post("n");
    // In the second post the callback resets a token that is already empty, which must do no harm.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"}));
}

TEST(NotificationCenterTest, AnObserverMayRemoveItselfWhileItIsCalled) {
    NotificationCenter center;
    auto calls = std::make_shared<int>(0);
    ObserverToken self;
    // The callback owns state that dies with it: a callback destroyed while it runs would be caught here.
    self = center.addObserver("n", nullptr, [&self, calls](const Notification&) {
        self.reset();
        // calls is a captured copy, read after the observer has been removed, so the post must
        // keep the callback alive until it returns.
        ++*calls;
    });
    center.post("n");
    center.post("n");
    EXPECT_EQ(*calls, 1);
}

TEST(NotificationCenterTest, AnObserverAddedDuringAPostHearsOnlyLaterPosts) {
    NotificationCenter center;
    int late = 0;
    std::vector<ObserverToken> added;
    auto adder = center.addObserver("n", nullptr, [&](const Notification&) {
        // The first post adds one observer without calling it. The second calls that one and adds
        // another, so late is 1 and not 2.
        added.push_back(center.addObserver("n", nullptr, [&](const Notification&) { ++late; }));
    });
    center.post("n");
    EXPECT_EQ(late, 0);
    center.post("n");
    EXPECT_EQ(late, 1);
}

TEST(NotificationCenterTest, TokensOutliveTheirCentreSafely) {
    auto center = std::make_unique<NotificationCenter>();
    auto token = center->addObserver("n", nullptr, [](const Notification&) {});
    ObserverToken moved = center->addObserver("n", nullptr, [](const Notification&) {});
    center.reset();
    // Both steps let go of tokens whose centre is gone. The test has no expectations; it passes by
    // not touching freed memory.
    token.reset();
    ObserverToken target;
    target = std::move(moved);
}

TEST(NotificationCenterTest, AnObserverMayDestroyTheCentreDuringAPost) {
    auto center = std::make_unique<NotificationCenter>();
    int later = 0;
    ObserverToken unrelated = center->addObserver("other", nullptr, [](const Notification&) {});
    auto first = center->addObserver("n", nullptr, [&](const Notification&) {
        unrelated.reset(); // so that the rest of the post looks its observers up again
        center.reset();
    });
    auto second = center->addObserver("n", nullptr, [&](const Notification&) { ++later; });
    // The centre is destroyed inside its own post, so the rest of that call may not rely on its
    // members.
    center->post("n");
    EXPECT_EQ(center, nullptr);
    EXPECT_EQ(later, 1); // the post under way ends as it began
}

TEST(NotificationCenterTest, ATokenMovedIntoAnotherRemovesTheObserverItHeldBefore) {
    NotificationCenter center;
    int a = 0, b = 0;
    auto token = center.addObserver("n", nullptr, [&](const Notification&) { ++a; });
    // The new observer is registered before the assignment drops the old one, so the two exist
    // together for a moment.
    token = center.addObserver("n", nullptr, [&](const Notification&) { ++b; });
    center.post("n");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
}
