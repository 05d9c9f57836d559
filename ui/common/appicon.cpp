#include "ui/common/appicon.h"

#include <QDir>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace zlv {

QIcon programIcon()
{
    // Every size compiled into the resources, so that each place picks the
    // drawing made for its size instead of a scaled one. The application and
    // every window ask for the icon at start; QPixmap's own cache decodes
    // each drawing once for all of them.
    QIcon icon;
    const QDir folder(u":/icons"_s);
    for (const QString &name : folder.entryList({u"zelovarika-*.png"_s}, QDir::Files))
        icon.addPixmap(QPixmap(folder.filePath(name)));
    return icon;
}

} // namespace zlv
