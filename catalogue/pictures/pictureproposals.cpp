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
    // Without QDir::CaseSensitive the patterns ignore letter case, so "*.jpg" finds PHOTO.JPG too.
    QDirIterator walk(folder, pictureFilePatterns(), QDir::Files,
                      subfolders ? QDirIterator::Subdirectories | QDirIterator::FollowSymlinks
                                 : QDirIterator::NoIteratorFlags);
    while (walk.hasNext() && !cancel) {
        const QString path = QDir::toNativeSeparators(walk.nextFileInfo().absoluteFilePath());
        auto identity = shared::existingFile(path);
        // A file without an identity is left out, since it could not be compared with the linked
        // ones. Of several paths to one file, the first one met stays.
        if (!identity || seen.contains(*identity))
            continue;
        seen.insert(*identity);
        found.push_back({path, identity});
    }
    // The walk promises no order. The comparison minds letter case, so B.jpg comes before a.jpg.
    std::sort(found.begin(), found.end(),
              [](const PictureFile &a, const PictureFile &b) { return a.path < b.path; });
    return found;
}

struct FoundMetadata
{
    xmp::PacketReading reading;
    QString sidecarName; // where the packet came from; empty for the picture's own
    QString problem;     // a sidecar or XMP that could not be read, named
};

// The sidecar's packet, or when it has none or cannot be read, the picture's own.
FoundMetadata metadataOf(const QString &path, const xmp::PictureMetadata &picture,
                         SidecarNaming naming)
{
    FoundMetadata found;
    const QString sidecar = existingSidecar(path, naming);
    if (!sidecar.isEmpty()) {
        found.reading = xmp::readSidecar(sidecar);
        const QString name = QFileInfo(sidecar).fileName();
        if (found.reading.problem.isEmpty()) {
            found.sidecarName = name;
            return found;
        }
        found.problem = QStringLiteral("%1 could not be read: %2").arg(name, found.reading.problem);
    }
    found.reading = picture.xmp;
    if (!picture.xmp.problem.isEmpty() && found.problem.isEmpty())
        found.problem =
            QStringLiteral("The picture's XMP could not be read: %1").arg(picture.xmp.problem);
    return found;
}

// What the file itself tells where no metadata did: the EXIF date, the registration in the
// name and its country.
void guessFromFile(EntryValues &values, const QString &path, const QDateTime &taken)
{
    if (values.value(column::DateM).toString().isEmpty() && taken.isValid())
        values.insert(column::DateM, dateTakenText(taken.date()));
    if (values.value(column::Registration).toString().isEmpty()) {
        const QString registration = registrationInFileName(QFileInfo(path).completeBaseName());
        if (!registration.isEmpty())
            values.insert(column::Registration, registration);
    }
    if (values.value(column::Country).toString().isEmpty()) {
        const QString country =
            countryForRegistration(values.value(column::Registration).toString());
        if (!country.isEmpty())
            values.insert(column::Country, country);
    }
}

} // namespace

PictureProposal proposalFor(const QString &path, SidecarNaming naming)
{
    registerSidecarNamespace();
    PictureProposal proposal;
    proposal.path = path;
    const xmp::PictureMetadata picture = xmp::readPicture(path);
    const FoundMetadata metadata = metadataOf(path, picture, naming);
    SidecarFacts facts =
        metadata.reading.packet ? factsOf(*metadata.reading.packet) : SidecarFacts{};
    if (!metadata.problem.isEmpty())
        proposal.note = metadata.problem;
    else if (facts.source != SidecarFacts::Source::None)
        proposal.note = metadata.sidecarName.isEmpty()
                            ? QStringLiteral("Read from the picture's own metadata")
                            : QStringLiteral("Read from %1").arg(metadata.sidecarName);
    if (!facts.changedElsewhere.isEmpty())
        proposal.note += QStringLiteral("; changed there by another program: %1")
                             .arg(facts.changedElsewhere.join(QStringLiteral(", ")));
    proposal.values = std::move(facts.columns);
    proposal.values.remove(column::PicLoc);
    proposal.values.remove(column::Pic);
    if (facts.source != SidecarFacts::Source::Skyfolio)
        guessFromFile(proposal.values, path, picture.dateTimeOriginal);
    return proposal;
}

// Gives the first mark in upper case, or an empty text: "img_g-abcd_2" gives G-ABCD, as an
// underscore counts as a boundary here, unlike with \b. "DSC-1234" and "N123456" give nothing,
// because a shorter match inside them would touch a further letter or digit.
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
                               SidecarNaming naming, const std::atomic_bool &cancel,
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
            search.proposals.push_back(proposalFor(file.path, naming));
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
