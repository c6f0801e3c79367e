#include "pictureproposals.h"

#include "catalogue/schema/photorecord.h"
#include "catalogue/schema/registrationcountry.h"
#include "linkedpictures.h"
#include "platform/exif/xmppacket.h"
#include "shared/programdirectory.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace catalogue {
namespace {

// The files under the folder, each file once, in the order of their paths.
std::vector<PictureFile> pictureFiles(const QString &folder, bool subfolders,
                                      const std::atomic_bool &cancel)
{
    std::vector<PictureFile> found;
    QSet<files::FileIdentity> seen;
    QDirIterator walk(folder, pictureFilePatterns(), QDir::Files,
                      subfolders ? QDirIterator::Subdirectories | QDirIterator::FollowSymlinks
                                 : QDirIterator::NoIteratorFlags);
    while (walk.hasNext() && !cancel) {
        const QString path = QDir::toNativeSeparators(walk.nextFileInfo().absoluteFilePath());
        auto identity = shared::existingFile(path);
        if (!identity || seen.contains(*identity))
            continue;
        seen.insert(*identity);
        found.push_back({path, identity});
    }
    std::sort(found.begin(), found.end(),
              [](const PictureFile &a, const PictureFile &b) { return a.path < b.path; });
    return found;
}

PictureProposal proposalFor(const QString &path)
{
    PictureProposal proposal;
    proposal.path = path;
    if (const QDateTime taken = xmp::readPicture(path).dateTimeOriginal; taken.isValid())
        proposal.dateTaken = dateTakenText(taken.date());
    proposal.registration = registrationInFileName(QFileInfo(path).completeBaseName());
    proposal.country = countryForRegistration(proposal.registration);
    return proposal;
}

} // namespace

QString registrationInFileName(const QString &fileName)
{
    // A mark is one or two letters, or a letter and a digit either way round (9M, A6); then a
    // hyphen and two to five letters or digits. Without a hyphen: N, JA and HL registrations.
    // Neither may run on into further letters or digits.
    static const QRegularExpression Registration(
        QStringLiteral("(?<![A-Z0-9])(?:"
                       "(?:[A-Z]{1,2}|[0-9][A-Z]|[A-Z][0-9])-[A-Z0-9]{2,5}"
                       "|N[1-9][0-9]{0,4}[A-Z]{0,2}"
                       "|JA[0-9]{4}|JA[0-9]{3}[A-Z]|JA[0-9]{2}[A-Z]{2}"
                       "|HL[0-9]{4}"
                       ")(?![A-Z0-9])"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = Registration.match(fileName);
    return match.hasMatch() ? match.captured().toUpper() : QString();
}

const QStringList &pictureFilePatterns()
{
    static const QStringList Patterns = {QStringLiteral("*.jpg"),  QStringLiteral("*.jpeg"),
                                         QStringLiteral("*.png"),  QStringLiteral("*.gif"),
                                         QStringLiteral("*.bmp"),  QStringLiteral("*.tif"),
                                         QStringLiteral("*.tiff"), QStringLiteral("*.webp")};
    return Patterns;
}

ProposalSearch proposePictures(const QString &databasePath, const QString &folder, bool subfolders,
                               const std::atomic_bool &cancel,
                               const std::function<void(qint64 done, qint64 total)> &progress)
{
    ProposalSearch search;
    const std::vector<PictureFile> files = pictureFiles(folder, subfolders, cancel);
    LinkedPictures linked(files);
    try {
        linked.readFrom(databasePath, cancel);
    } catch (const db::DbError &error) {
        search.error = error;
        return search;
    }
    const qint64 total = qint64(files.size());
    QElapsedTimer clock;
    clock.start();
    for (qint64 i = 0; i < total && !cancel; ++i) {
        const PictureFile &file = files[size_t(i)];
        if (!linked.contains(file.identity))
            search.proposals.push_back(proposalFor(file.path));
        if (clock.elapsed() >= 100) {
            clock.restart();
            progress(i + 1, total);
        }
    }
    search.cancelled = cancel;
    progress(total, total);
    return search;
}

} // namespace catalogue
