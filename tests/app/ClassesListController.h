#pragma once

#include "FKDClass.h"
#include "FKListController.h"

#include <algorithm>

// The classes by name, as the classes list window shows them; an empty name is refused.
class ClassesListController : public FKListController {
protected:
    FKDRecord::Records createList() override {
        FKDClass::List classes = FKDClass::classes();
        std::sort(classes.begin(), classes.end(), [](auto& a, auto& b) { return a->compareByName(*b) < 0; });
        return {classes.begin(), classes.end()};
    }
    Pointer createNewObject() override { return FKDClass::create({{"name", Value("Untitled")}}); }
    bool validateValue(FKDRecord&, const std::string&, const Value& value) override {
        return !value.stringValue().empty();
    }
};
