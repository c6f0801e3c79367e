#pragma once

#include <QString>
#include <QStringList>

namespace catalogue {

// The columns of table spotlog, in table order.
const QStringList &photoColumns();

inline const QString CatalogueFileName = QStringLiteral("Skyfolio.mdb");
inline const QString LockFileName = QStringLiteral("Skyfolio.ldb");

inline const QStringList DefaultOrderColumns = {
    QStringLiteral("Airline"),      QStringLiteral("Country"),      QStringLiteral("Type"),
    QStringLiteral("Registration"), QStringLiteral("Construction"), QStringLiteral("Location")};

} // namespace catalogue
