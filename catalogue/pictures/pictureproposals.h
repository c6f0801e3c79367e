#pragma once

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
    QString path;         // as the entry will link it: absolute, native separators
    QString dateTaken;    // as the calendar writes dates; empty when the file tells none
    QString registration; // guessed from the file name; empty when it holds none
    QString country;      // from the registration; empty when unknown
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

// The picture files under folder (and its subfolders when asked) that no entry of the
// catalogue file links, compared as files, each once however many paths lead to it, each
// proposed with the date its EXIF holds and the registration its name holds. Runs on a
// worker: progress gets files done of files to do; when cancel turns true it stops.
ProposalSearch proposePictures(const QString &databasePath, const QString &folder, bool subfolders,
                               const std::atomic_bool &cancel,
                               const std::function<void(qint64 done, qint64 total)> &progress);

} // namespace catalogue
