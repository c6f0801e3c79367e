#include "photorecord.h"

#include <QLocale>
#include <QRegularExpression>

namespace catalogue {

const QStringList &photoColumns()
{
    static const QStringList columns = {
        column::Airline,      column::Country,   column::Type,     column::Registration,
        column::Construction, column::Location,  column::Info,     column::PicLoc,
        column::SlideBox,     column::SlideTray, column::SlidePos, column::Pic,
        column::DateM,        column::Quality};
    return columns;
}

QString dateTakenText(const QDate &date)
{
    // Two-digit years would make a catalogue spanning decades ambiguous.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    format.replace(shortYear, QStringLiteral("yyyy"));
    return QLocale::system().toString(date, format);
}

} // namespace catalogue
