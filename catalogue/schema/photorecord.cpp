/*
 * Builds the list of table spotlog's column names once, on the first call, and returns the same
 * list by reference after that.
 */
#include "photorecord.h"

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

} // namespace catalogue
