#include "ui/common/appicon.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

QIcon programIcon()
{
    // Every size compiled into the resources, so that each place picks the
    // drawing made for its size instead of a scaled one.
    QIcon icon;
    const QDir folder(u":/icons"_s);
    for (const QString &name : folder.entryList({u"zelovarika-*.png"_s}, QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}

} // namespace zlv
