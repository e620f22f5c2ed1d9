#pragma once

#include <QPixmap>
#include <QString>

// The images compiled into the program, by the names the code uses ("Icon5", "split.png").
class FKIcons {
public:
    // Null for a name without an image; each name is looked up once.
    static QPixmap imageNamed(const QString& name);
    // The account and category icon "Icon<index>".
    static QPixmap iconForIndex(int index);
};
