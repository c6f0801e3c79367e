#pragma once

#include "platform/exif/xmppacket.h"

#include <QVariantMap>

namespace catalogue {

// How an entry travels in XMP, so that photo managers read it and a Skyfolio reads it back:
// - dc:subject: the registration, airline, type and country as keywords;
// - lr:hierarchicalSubject: "Aircraft|Registration|PH-BUA", "Aircraft|Airline|KLM", ... so
//   that they show as a tag tree;
// - dc:description: the Info text; Iptc4xmpCore:Location: the location taken;
// - exif:DateTimeOriginal and xmp:CreateDate: the date taken, where it reads as a date;
// - skyfolio:<column>: every column exactly as stored, absent where it is Null.
inline const QString SkyfolioNamespace = QStringLiteral("http://ns.skyfolio.org/catalogue/1.0/");
inline const QString SkyfolioPrefix = QStringLiteral("skyfolio");
inline const QString HierarchyRoot = QStringLiteral("Aircraft");

// Makes the namespace known to the XMP toolkit; before any of the functions below.
void registerSidecarNamespace();

// An entry's columns: a missing or null value is Null.
using EntryValues = QVariantMap;

// The existing packet (a sidecar another program may have written) with the entry's facts
// put in. What Skyfolio did not write stays: a keyword, a caption, a date another program set
// are kept; keywords and texts Skyfolio wrote before, as its own properties record, are
// replaced by the entry's.
xmp::Packet withEntry(const xmp::Packet &existing, const EntryValues &entry);

// What a packet tells of an entry, and from where.
struct SidecarFacts
{
    enum class Source {
        None,     // nothing an entry uses
        Skyfolio, // Skyfolio's own properties: every column as it was stored
        Tags,     // another program's tag tree, location, caption or date
    };
    Source source = Source::None;
    EntryValues columns; // Skyfolio: all columns, Null included; Tags: those the tags name
    // Skyfolio: the columns whose tag tree branch another program changed since Skyfolio wrote
    // it; the branch's value is taken, being the later word.
    QStringList changedElsewhere;
};
SidecarFacts factsOf(const xmp::Packet &packet);

} // namespace catalogue
