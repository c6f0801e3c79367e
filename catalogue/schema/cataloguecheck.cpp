#include "cataloguecheck.h"

#include "photorecord.h"
#include "platform/db/dberror.h"

#include <algorithm>

namespace catalogue {
namespace {

using Reason = CatalogueRefused::Reason;
using Fault = db::FileInspection::Fault;

const QString CatalogueTable = QStringLiteral("spotlog");

int numberFor(Reason reason)
{
    switch (reason) {
    case Reason::PasswordNeeded:
    case Reason::WrongPassword:
        return db::InvalidPassword;
    case Reason::CutOff:
    case Reason::Damaged:
        return db::CannotOpen;
    case Reason::NotACatalogue:
    case Reason::HoldsCode:
    case Reason::TooNew:
        break;
    }
    return db::UnrecognizedFormat;
}

[[noreturn]] void refuse(Reason reason, const QString &description)
{
    throw CatalogueRefused(reason, description);
}

// Returns only when there is no fault. The other cases need no break, because refuse always
// throws.
void refuseFault(const db::FileInspection &inspection, const QString &shownName)
{
    switch (inspection.fault) {
    case Fault::None:
        return;
    case Fault::NotADatabase:
        refuse(
            Reason::NotACatalogue,
            QStringLiteral("%1 is not a catalogue: it is %2.").arg(shownName, inspection.detail));
    case Fault::CutOff:
        refuse(Reason::CutOff,
               QStringLiteral("%1 is cut off: it holds %2.").arg(shownName, inspection.detail));
    case Fault::Damaged:
        refuse(Reason::Damaged,
               QStringLiteral("%1 is damaged: %2.").arg(shownName, inspection.detail));
    case Fault::PasswordNeeded:
        refuse(Reason::PasswordNeeded,
               QStringLiteral("%1 is protected by a password.").arg(shownName));
    case Fault::WrongPassword:
        refuse(Reason::WrongPassword,
               QStringLiteral("%1 is protected by a password, and the one given is wrong.")
                   .arg(shownName));
    }
}

// A catalogue is data only: these would run whenever the file is used.
void refuseCode(const db::FileInspection &inspection, const QString &shownName)
{
    if (inspection.code.isEmpty())
        return;
    // All the objects found are named in one message, each with its kind, rather than just the
    // first.
    QStringList found;
    for (const auto &object : inspection.code)
        found << QStringLiteral("%1 \"%2\"").arg(object.kind, object.name);
    refuse(Reason::HoldsCode,
           QStringLiteral("%1 holds stored code, which a catalogue never does: %2.")
               .arg(shownName, found.join(QStringLiteral(", "))));
}

// The columns one of the layouts has and this table lacks; empty when it has a layout. Names
// compare exactly, as the column upgrade compares them.
QStringList missingColumns(const QStringList &columns)
{
    const QStringList &all = photoColumns();
    // One past the position of the last known column the table has, or 0 when it has none. Unknown
    // columns do not count.
    qsizetype last = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (columns.contains(all.at(i)))
            last = i + 1;
    }
    // Takes the narrowest layout that reaches that column, or the full list if none does. With
    // layouts of 20 and 25 columns, a table whose last known column is the 22nd is held to 25, and
    // any gap among those is reported.
    qsizetype width = all.size();
    for (const qsizetype layout : SpotlogLayoutWidths) {
        if (layout >= last)
            width = std::min(width, layout);
    }
    QStringList missing;
    for (const QString &column : all.mid(0, width)) {
        if (!columns.contains(column))
            missing << column;
    }
    return missing;
}

void refuseTable(const db::FileInspection &inspection, const QString &shownName)
{
    // The table's name may be in any case, so the key found here, not the constant, is used to
    // look up its columns.
    const auto table = std::find_if(
        inspection.tables.keyBegin(), inspection.tables.keyEnd(),
        [](const QString &name) { return name.compare(CatalogueTable, Qt::CaseInsensitive) == 0; });
    if (table == inspection.tables.keyEnd())
        refuse(Reason::NotACatalogue,
               QStringLiteral("%1 is not a catalogue: it has no table spotlog.").arg(shownName));
    const QStringList missing = missingColumns(inspection.tables.value(*table));
    if (!missing.isEmpty())
        refuse(Reason::NotACatalogue,
               QStringLiteral("%1 is not a catalogue: its table spotlog lacks the columns %2.")
                   .arg(shownName, missing.join(QStringLiteral(", "))));
}

} // namespace

CatalogueRefused::CatalogueRefused(Reason reason, const QString &description)
    : NumberedError(numberFor(reason), description, false), reason_(reason)
{
}

void requireCatalogue(const db::FileInspection &inspection, const QString &shownName)
{
    // Faults go first, so that a file that is damaged or locked is refused as such and not for a
    // table it seems to lack.
    refuseFault(inspection, shownName);
    refuseCode(inspection, shownName);
    refuseTable(inspection, shownName);
}

// The path is the file that gets inspected; shownName is used only in the messages.
void requireCatalogueFile(const QString &path, const QString &password, db::InspectionDepth depth,
                          const QString &shownName)
{
    requireCatalogue(db::inspectFile(path, password, depth), shownName);
}

} // namespace catalogue
