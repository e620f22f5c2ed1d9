/*
 * Builds a menu whose choices all leave through one signal, itemChosen(), with the submenu's tag
 * and the item's value. The constructor makes the four submenus and the fixed status items. fill()
 * then replaces the record items from the database given to setMenuSource(), so both calls have to
 * come before the menu is shown.
 */
#include "FKTransactionMenu.h"

#include "FKDocumentDatabase.h"
#include "QtText.h"

namespace {
struct MenuItem {
    std::string title;
    int64_t identifier;
};

// Titles made of user text: a single "&" would become a mnemonic.
QString menuTitle(const std::string& text) {
    // "Food & Drink" becomes "Food && Drink", which the menu shows with one ampersand.
    return toQString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Takes a list of pointers to records; `title` picks the text, and the order of the list is kept.
template <class List, class Title> std::vector<MenuItem> itemsOf(const List& records, Title title) {
    std::vector<MenuItem> items;
    items.reserve(records.size());
    for (const auto& record : records)
        items.push_back({title(*record), record->identifier()});
    return items;
}
} // namespace

FKTransactionMenu::FKTransactionMenu(QWidget* parent) : QMenu(parent) {
    for (auto [tag, title] : {std::pair{kPayeesMenu, tr("Payee")}, std::pair{kCategoriesMenu, tr("Category")},
                              std::pair{kClassesMenu, tr("Class")}}) {
        QMenu* submenu = addMenu(title);
        // The tag sits on the submenu's own action, where submenu() looks for it.
        submenu->menuAction()->setData(tag);
        // The tag is copied by an init-capture, since C++17 does not let a lambda capture a
        // structured binding directly.
        connect(submenu, &QMenu::triggered, this,
                [this, tag = tag](QAction* action) { emit itemChosen(tag, action->data().toLongLong()); });
    }
    QMenu* status = addMenu(tr("Status"));
    status->menuAction()->setData(kStatusMenu);
    for (auto [value, title] : {std::pair{0, tr("Uncleared")}, std::pair{1, tr("Cleared")},
                                std::pair{2, tr("Reconciled")}, std::pair{3, tr("Void")}})
        status->addAction(title)->setData(value);
    connect(status, &QMenu::triggered, this,
            [this](QAction* action) { emit itemChosen(kStatusMenu, action->data().toLongLong()); });
}

void FKTransactionMenu::fill() {
    for (int tag : {kPayeesMenu, kCategoriesMenu, kClassesMenu})
        fillSubmenu(tag);
}

// Null when no submenu carries the tag.
QMenu* FKTransactionMenu::submenu(int tag) const {
    for (QAction* action : actions())
        if (action->menu() && action->data().toInt() == tag) return action->menu();
    return nullptr;
}

void FKTransactionMenu::fillSubmenu(int tag) {
    QMenu* menu = submenu(tag);
    // Cleared before the database is tested, so without one the submenu ends up empty instead of
    // keeping old records.
    menu->clear();
    if (!_database) return;
    std::vector<MenuItem> items;
    // The payee list may be null; the submenu then stays empty.
    if (tag == kPayeesMenu && _database->payees())
        items = itemsOf(_database->payees()->array(), [](const FKDPayee& p) { return p.name(); });
    else if (tag == kCategoriesMenu)
        items = itemsOf(_database->categories(), [](const FKDCategory& c) { return c.fullName(); });
    else if (tag == kClassesMenu)
        items = itemsOf(_database->classes(), [](const FKDClass& c) { return c.name(); });
    for (const MenuItem& item : items)
        menu->addAction(menuTitle(item.title))->setData(QVariant::fromValue<qint64>(item.identifier));
}
