#pragma once

#include "catalogue/sidecars/sidecarfiles.h"
#include "platform/db/dberror.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace catalogue {

// A picture file of a folder proposed as a new entry.
struct PictureProposal
{
    QString path; // as the entry will link it: absolute, native separators
    // The entry's columns but PicLoc and Pic. From Skyfolio's properties in the sidecar or the
    // picture's XMP, exactly as they were stored; else from a tag tree, a location and a
    // caption others wrote, the date from XMP or EXIF (as the calendar writes dates), the
    // registration from the file name and the country from the registration.
    EntryValues values;
    QString note; // which sidecar told the values, or why a sidecar or XMP could not be read
};

struct ProposalSearch
{
    std::vector<PictureProposal> proposals; // in the order of the files' paths
    bool cancelled = false;
    std::optional<db::DbError> error;
};

// The registration a file name holds, in capitals: a nationality mark, a hyphen and the rest
// ("PH-BUA_KLM.jpg", "D-AIMA 2019.jpg", "9M-MRA.jpg"), or the marks written without one
// ("N123AB.jpg", "JA8089.jpg", "HL7700.jpg"). Empty when the name holds none.
QString registrationInFileName(const QString &fileName);

// The picture files the program shows, by their names' endings.
const QStringList &pictureFilePatterns();

// What the picture's sidecar (the naming's name first), its own XMP or IPTC, its EXIF and its
// name tell of the entry it shows.
PictureProposal proposalFor(const QString &path, SidecarNaming naming);

// The picture files under folder (and its subfolders when asked) that no entry of the
// catalogue file links, compared as files, each once however many paths lead to it, each
// proposed as proposalFor says. Runs on a worker: progress gets files done of files to do;
// when cancel turns true it stops.
ProposalSearch proposePictures(const QString &databasePath, const QString &folder, bool subfolders,
                               SidecarNaming naming, const std::atomic_bool &cancel,
                               const std::function<void(qint64 done, qint64 total)> &progress);

} // namespace catalogue
