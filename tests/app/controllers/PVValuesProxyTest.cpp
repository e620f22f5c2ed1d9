/*
 * Tests the proxies that stand between an editor and the values it edits by key. PVValuesProxy
 * writes to its target at once and can put the old values back, while PVDeferSetValuesProxy holds
 * them until save(). PVUserDefaultsProxy works on a UserDefaults directly. A map serves as the
 * target and counts the writes that reach it.
 */
#include "InternalInconsistencyException.h"
#include "PVDeferSetValuesProxy.h"
#include "PVUserDefaultsProxy.h"
#include "ScratchFolder.h"
#include "UserDefaults.h"

#include <gtest/gtest.h>

namespace {
class MapTarget : public PVKeyValueTarget {
public:
    Value valueForKey(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? Value() : it->second;
    }
    // A null removes the key, so a value that was never there can be restored as missing. The
    // removal counts as a write as well.
    void setValueForKey(const Value& value, const std::string& key) override {
        ++writes;
        if (value.isNull())
            values.erase(key);
        else
            values[key] = value;
    }
    Value::Dictionary values{{"name", Value("Cash")}};
    int writes = 0;
};

TEST(PVValuesProxyTest, RevertPutsBackTheValueFromBeforeTheFirstSet) {
    auto target = std::make_shared<MapTarget>();
    PVValuesProxy proxy;
    proxy.setTarget(target);
    proxy.setValueForKey(Value("Bank"), "name");
    // The second set must not replace the remembered value, or revert() would give "Bank" instead
    // of "Cash".
    proxy.setValueForKey(Value("Savings"), "name");
    proxy.setValueForKey(Value("note"), "memo"); // had no value
    EXPECT_EQ(proxy.valueForKey("name").stringValue(), "Savings");
    proxy.revert();
    EXPECT_EQ(target->valueForKey("name").stringValue(), "Cash");
    EXPECT_TRUE(target->valueForKey("memo").isNull());

    // After reset() the proxy remembers afresh, starting from the "Cash" that is in the target
    // now.
    proxy.reset();
    proxy.setValueForKey(Value("Wallet"), "name");
    proxy.revert();
    EXPECT_EQ(target->valueForKey("name").stringValue(), "Cash");
}

TEST(PVValuesProxyTest, DeferredValuesReachTheTargetOnlyOnSave) {
    auto target = std::make_shared<MapTarget>();
    PVDeferSetValuesProxy proxy;
    proxy.setTarget(target);
    std::vector<std::string> announced;
    proxy.setKeyChanged([&](const std::string& key) { announced.push_back(key); });
    proxy.setValueForKey(Value("Bank"), "name");
    EXPECT_EQ(target->writes, 0);
    // The change is announced when it is set, although the target hasn't been written yet.
    EXPECT_EQ(announced, std::vector<std::string>{"name"});
    proxy.save();
    EXPECT_EQ(target->valueForKey("name").stringValue(), "Bank");

    // Written past the proxy, so a "Bank" still held after reset() would show when save() runs
    // again.
    target->values["name"] = Value("Cash");
    proxy.reset();
    proxy.save(); // nothing left to write
    EXPECT_EQ(target->valueForKey("name").stringValue(), "Cash");
}

TEST(PVValuesProxyTest, MisuseIsAnInconsistencyNotACrash) {
    // No target is set on either proxy. Writing then throws, while reading just gives null.
    PVValuesProxy immediate;
    EXPECT_THROW(immediate.setValueForKey(Value(1), "key"), InternalInconsistencyException);
    EXPECT_TRUE(immediate.valueForKey("key").isNull());
    EXPECT_THROW(immediate.save(), InternalInconsistencyException);
    PVDeferSetValuesProxy deferred;
    EXPECT_THROW(deferred.revert(), InternalInconsistencyException);
}

TEST(PVUserDefaultsProxyTest, AFontChangeIsAlsoAFontNameChange) {
    ScratchFolder folder;
    UserDefaults defaults(folder.file("defaults.plist"));
    PVUserDefaultsProxy proxy(defaults);
    std::vector<std::string> announced;
    proxy.setKeyChanged([&](const std::string& key) { announced.push_back(key); });
    proxy.setValueForKey(Value("DejaVu Sans"), "font");
    EXPECT_EQ(defaults.stringForKey("font"), "DejaVu Sans");
    // One set gives two announcements, the key itself first.
    EXPECT_EQ(announced, (std::vector<std::string>{"font", "fontName"}));
    // The font had no value before, so reverting leaves none.
    proxy.revert();
    EXPECT_TRUE(defaults.objectForKey("font").isNull());
}
} // namespace
