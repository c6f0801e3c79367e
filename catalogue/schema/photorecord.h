#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace catalogue {

// The names of table spotlog's columns.
namespace column {
inline const QString Airline = QStringLiteral("Airline");
inline const QString Country = QStringLiteral("Country");
inline const QString Type = QStringLiteral("Type");
inline const QString Registration = QStringLiteral("Registration");
inline const QString Construction = QStringLiteral("Construction");
inline const QString Location = QStringLiteral("Location");
inline const QString Info = QStringLiteral("Info");
inline const QString PicLoc = QStringLiteral("PicLoc");
inline const QString SlideBox = QStringLiteral("SlideBox");
inline const QString SlideTray = QStringLiteral("SlideTray");
inline const QString SlidePos = QStringLiteral("SlidePos");
inline const QString Pic = QStringLiteral("Pic");
inline const QString DateM = QStringLiteral("DateM");
inline const QString Quality = QStringLiteral("Quality");
} // namespace column

// Pic's mark of an entry whose picture file exists.
inline const QString PictureMark = QStringLiteral("x");

// The columns of table spotlog, in table order.
const QStringList &photoColumns();

// A date taken (DateM) as the program writes it, the calendar included: the system's short
// form with a four-digit year.
QString dateTakenText(const QDate &date);

inline const QString CatalogueFileName = QStringLiteral("Skyfolio.mdb");
inline const QString LockFileName = QStringLiteral("Skyfolio.ldb");

// Built from the column constants, so it must stay below them: they have to be initialised first.
// sortOrders() makes the keys of its first order from this list, in this sequence.
inline const QStringList DefaultOrderColumns = {column::Airline,      column::Country,
                                                column::Type,         column::Registration,
                                                column::Construction, column::Location};

} // namespace catalogue
