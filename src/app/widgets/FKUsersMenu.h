#pragma once

#include <QMenu>

#include <utility>
#include <vector>

class QActionGroup;

// File ▸ Users: one checkable item per handheld user, at most one checked. An item's data is the
// user's device id, never its title, which is the user's own text.
class FKUsersMenu : public QMenu {
    Q_OBJECT
public:
    // A title and the device id.
    using Entry = std::pair<QString, QString>;

    explicit FKUsersMenu(QWidget* parent = nullptr);

    // Replaces the items; the one of `checkedDevice` is checked.
    void setUsers(const std::vector<Entry>& users, const QString& checkedDevice);

signals:
    void userChosen(const QString& deviceId);

private:
    QActionGroup* _group;
};
