#include "ui/app_icon.h"

#include <QDir>

QIcon AppIcon()
{
    static const bool loaded = [] {
        Q_INIT_RESOURCE(app_icon);
        return true;
    }();
    (void)loaded;
    QIcon icon;
    // One PNG per size, named by its size; QIcon reads each size from the file.
    const QDir sizes(QStringLiteral(":/app_icon"));
    for (const QString& name : sizes.entryList(QDir::Files)) icon.addFile(sizes.filePath(name));
    return icon;
}
