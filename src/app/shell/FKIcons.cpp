#include "FKIcons.h"

#include <QHash>

namespace {
QString resourcePath(const QString& name) {
    return QStringLiteral(":/images/") +
           (name.endsWith(QStringLiteral(".png")) ? name : name + QStringLiteral(".png"));
}
} // namespace

QPixmap FKIcons::imageNamed(const QString& name) {
    // A missing image is kept as a null pixmap, so it is not looked for again. Never destroyed: the
    // pixmaps must not outlive the application object.
    static auto* cache = new QHash<QString, QPixmap>;
    auto it = cache->find(name);
    if (it == cache->end()) it = cache->insert(name, QPixmap(resourcePath(name)));
    return *it;
}

QPixmap FKIcons::iconForIndex(int index) {
    return imageNamed(QStringLiteral("Icon%1").arg(index));
}
