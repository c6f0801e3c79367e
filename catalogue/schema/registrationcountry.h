#pragma once

#include <QString>

namespace catalogue {

// The country whose nationality mark starts the registration, in the catalogue's English
// country names; empty when no mark fits. Letter case, blanks and hyphens are tolerated
// (PH-BUA, ph bua and PHBUA give Netherlands); the longest mark that fits wins, and the
// countries sharing B- are told apart by what follows it.
QString countryForRegistration(const QString &registration);

} // namespace catalogue
