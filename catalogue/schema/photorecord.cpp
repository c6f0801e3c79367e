#include "photorecord.h"

namespace catalogue {

const QStringList &photoColumns()
{
    static const QStringList columns = {
        QStringLiteral("Airline"),      QStringLiteral("Country"),      QStringLiteral("Type"),
        QStringLiteral("Registration"), QStringLiteral("Construction"), QStringLiteral("Location"),
        QStringLiteral("Info"),         QStringLiteral("PicLoc"),       QStringLiteral("SlideBox"),
        QStringLiteral("SlideTray"),    QStringLiteral("SlidePos"),     QStringLiteral("Pic"),
        QStringLiteral("DateM"),        QStringLiteral("Quality")};
    return columns;
}

} // namespace catalogue
