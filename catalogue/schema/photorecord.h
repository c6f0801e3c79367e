#pragma once

#include <QString>
#include <QStringList>

namespace catalogue {

// The columns of table spotlog, in table order.
const QStringList &photoColumns();

inline const QString CatalogueFileName = QStringLiteral("Skyfolio.mdb");
inline const QString LockFileName = QStringLiteral("Skyfolio.ldb");

inline const QString DefaultOrderColumns =
    QStringLiteral("Airline,Country,Type,Registration,Construction,Location");
inline const QString DefaultOrder = QStringLiteral("order by ") + DefaultOrderColumns;
inline const QString AllRecordsSource = QStringLiteral("select * from spotlog ") + DefaultOrder;
inline const QString LinkedPicturesSource =
    QStringLiteral("select * from spotlog where Pic = 'x'") + DefaultOrder + QStringLiteral("; ");

} // namespace catalogue
