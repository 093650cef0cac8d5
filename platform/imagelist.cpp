/*
 * Turns an index into a two-digit resource name: 6 loads ":/images/image06.svg".
 */
#include "platform/imagelist.h"

#include "platform/windowlook.h"

QIcon ImageList1(int index)
{
    return resourceIcon(QStringLiteral(":/images/image%1.svg").arg(index, 2, 10, QLatin1Char('0')));
}
