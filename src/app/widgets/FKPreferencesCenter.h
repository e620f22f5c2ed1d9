#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

#include <functional>
#include <utility>

class QPalette;
class UserDefaults;

// Where the display preferences are applied: the tables, money fields and balance displays of the
// application restyle on `preferencesChanged`.
class FKPreferencesCenter : public QObject {
    Q_OBJECT
public:
    // The defaults are not owned.
    explicit FKPreferencesCenter(UserDefaults& defaults, QObject* parent = nullptr);

    UserDefaults& defaults() const { return _defaults; }
    // The register's font: the chosen one, else the system font, at the chosen size or 13 points.
    QFont preferredFont() const;
    // White and the chosen row colour, else the palette's two alternating row colours.
    std::pair<QColor, QColor> rowColors(const QPalette& palette) const;
    bool showDecimals() const;
    // The number format amounts are read and written in (0 "1,234.50", 1 "1.234,50").
    int numberFormat() const;

    // Run first by updateForPrefs: the balances are computed anew.
    void setBalancesUpdater(std::function<void()> updateBalances) {
        _updateBalances = std::move(updateBalances);
    }

public slots:
    // After the preferences were written, and once at start-up: balances, then `preferencesChanged`.
    void updateForPrefs();

signals:
    void preferencesChanged();

private:
    UserDefaults& _defaults;
    std::function<void()> _updateBalances;
};
