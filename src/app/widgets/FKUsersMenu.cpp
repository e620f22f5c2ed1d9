/*
 * Fills a menu with checkable users and reports the user's pick by device id. The exclusive group
 * unchecks the previous item, and its triggered signal becomes userChosen.
 */
#include "FKUsersMenu.h"

#include <QActionGroup>

FKUsersMenu::FKUsersMenu(QWidget* parent) : QMenu(tr("Users"), parent), _group(new QActionGroup(this)) {
    setObjectName("usersMenu");
    _group->setExclusive(true);
    connect(_group, &QActionGroup::triggered, this,
            [this](QAction* item) { emit userChosen(item->data().toString()); });
}

void FKUsersMenu::setUsers(const std::vector<Entry>& users, const QString& checkedDevice) {
    // actions() returns a copy of the list, so deleting an item, which also leaves the group, does
    // not disturb the loop.
    for (QAction* item : _group->actions())
        delete item;
    for (const auto& [title, deviceId] : users) {
        // A lone "&" would make the next letter a shortcut and vanish from the title.
        QAction* item = addAction(QString(title).replace('&', "&&"));
        item->setObjectName("chooseUser");
        item->setCheckable(true);
        item->setData(deviceId);
        // setChecked() does not emit triggered, so filling the menu announces no choice.
        item->setChecked(deviceId == checkedDevice);
        _group->addAction(item);
    }
}
