#include "platform/imagelist.h"

#include <QHash>

QIcon ImageList1(int index)
{
    static QHash<int, QIcon> cache;
    auto it = cache.find(index);
    if (it == cache.end()) {
        it = cache.insert(index, QIcon(QStringLiteral(":/images/image%1.svg").arg(index, 2, 10, QLatin1Char('0'))));
    }
    return it.value();
}
