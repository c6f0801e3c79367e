#pragma once

#include "platform/db/fileinspection.h"
#include "platform/errors/numberederror.h"

#include <QStringList>
#include <array>

namespace catalogue {

// How many of those columns each layout of the catalogue has had, the current one first;
// Skyfolio's numbered upgrades (schemaupgrade.h) bring the older ones up to date at its start.
inline constexpr std::array<qsizetype, 4> SpotlogLayoutWidths{14, 7, 11, 12};

// Why a file will not be used as the catalogue; the description says so to the user.
class CatalogueRefused : public errors::NumberedError
{
public:
    enum class Reason {
        NotACatalogue,
        CutOff,
        Damaged,
        PasswordNeeded,
        WrongPassword,
        HoldsCode,
        TooNew
    };

    CatalogueRefused(Reason reason, const QString &description);
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// Throws CatalogueRefused unless the inspection shows a catalogue: table spotlog with the
// columns of one of its layouts, and nothing that runs code. shownName names the file in the
// message ("Skyfolio.mdb on the diskette").
void requireCatalogue(const db::FileInspection &inspection, const QString &shownName);

// Inspects the file at path, then judges it as requireCatalogue does.
void requireCatalogueFile(const QString &path, const QString &password, db::InspectionDepth depth,
                          const QString &shownName);

} // namespace catalogue
