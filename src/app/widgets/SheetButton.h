#pragma once

#include "UserAction.h"

#include <QPushButton>

// A button of a sheet that runs one action of the sheet's controller as a user action (its failures
// shown over the sheet). Not a default button: Return stays with the sheet's own.
template <class Controller>
QPushButton* sheetButton(QWidget* sheet, const QString& title, const char* name, Controller& controller,
                         void (Controller::*action)()) {
    auto* button = new QPushButton(title);
    button->setObjectName(name);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, sheet, [sheet, &controller, action] {
        UserAction::run(sheet, [&] { (controller.*action)(); });
    });
    return button;
}
