#pragma once

#include "Date.h"
#include "FKMoney.h"

#include "LocalDateText.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// The core's texts are UTF-8, its dates seconds since 2001.
inline QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

inline QStringList toQStringList(const std::vector<std::string>& lines) {
    QStringList result;
    for (const auto& line : lines)
        result << toQString(line);
    return result;
}

inline std::string toStdString(const QString& text) {
    return text.toStdString();
}

inline QDateTime toQDateTime(Date date) {
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(date.unixTime() * 1000.0)));
}

inline Date toDate(const QDateTime& dateTime) {
    return Date::fromUnixTime(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

// A date as the user reads it, the same in every window and printout.
inline QString toDateText(Date date) {
    return toQString(LocalDateText::medium(date));
}

// The display format of every date field: the locale's short date.
inline QString dateFieldFormat() {
    return QLocale().dateFormat(QLocale::ShortFormat);
}

// The amount as its currency's formatter writes it under the user's defaults.
inline QString toQString(FKMoney money) {
    return toQString(money.description());
}
