#include "writemetadataform.h"

#include "catalogue/sidecars/sidecarkeeper.h"
#include "platform/ui/fractionbar.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/scrollbarnames.h"
#include "shared/errorboundary.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace catalogue {

using ui::button;
using ui::label;
using ui::named;

namespace {

QGroupBox *group(const QString &title, QWidget *first, QWidget *second)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(first);
    layout->addWidget(second);
    return box;
}

QString writingSummary(const SidecarWriting &writing)
{
    QStringList parts = {QStringLiteral("%1 sidecars written.").arg(writing.written)};
    if (!writing.failures.empty())
        parts << QStringLiteral("%1 could not be written; they are listed below.")
                     .arg(writing.failures.size());
    if (writing.picturesMissing > 0)
        parts << QStringLiteral("%1 linked pictures were not found.").arg(writing.picturesMissing);
    if (writing.sharedPictures > 0)
        parts << QStringLiteral("%1 entries share a picture with an entry before them, whose "
                                "facts it got.")
                     .arg(writing.sharedPictures);
    if (writing.cancelled)
        parts.prepend(QStringLiteral("Cancelled."));
    return parts.join(u' ');
}

} // namespace

WriteMetadataForm::WriteMetadataForm(QString databasePath, db::Select shown, qint64 shownCount,
                                     SidecarKeeper &keeper, QString settingsPath, QWidget *parent)
    : QDialog(parent), databasePath_(std::move(databasePath)), shown_(std::move(shown)),
      keeper_(keeper), settingsPath_(std::move(settingsPath))
{
    setObjectName(QStringLiteral("WriteMetadataForm"));
    setWindowTitle(QStringLiteral("Skyfolio-Write Picture Metadata"));
    auto *intro = label(QStringLiteral("Intro"),
                        QStringLiteral("Writes an XMP sidecar beside the picture of each entry, "
                                       "which photo managers read. The pictures are not changed; "
                                       "what other programs wrote into a sidecar is kept."));
    intro->setWordWrap(true);
    ShownOPT =
        named(new QRadioButton(QStringLiteral("The entries the grid &shows (%1)").arg(shownCount)),
              QStringLiteral("ShownOPT"));
    WholeOPT =
        named(new QRadioButton(QStringLiteral("The w&hole catalogue")), QStringLiteral("WholeOPT"));
    ShownOPT->setChecked(true);
    AfterPictureNameOPT =
        named(new QRadioButton(QStringLiteral("photo.&jpg.xmp (digiKam, darktable)")),
              QStringLiteral("AfterPictureNameOPT"));
    InsteadOfSuffixOPT = named(new QRadioButton(QStringLiteral("photo.&xmp (Lightroom)")),
                               QStringLiteral("InsteadOfSuffixOPT"));
    KeepUpToDateCHK =
        named(new QCheckBox(QStringLiteral("&Keep the sidecars up to date after each change")),
              QStringLiteral("KeepUpToDateCHK"));
    const SidecarSettings &settings = keeper_.settings();
    (settings.naming == SidecarNaming::InsteadOfSuffix ? InsteadOfSuffixOPT : AfterPictureNameOPT)
        ->setChecked(true);
    KeepUpToDateCHK->setChecked(settings.keepUpToDate);
    Summary = label(QStringLiteral("Summary"), QString());
    Summary->setWordWrap(true);
    Progress = named(new QProgressBar, QStringLiteral("Progress"));
    Progress->setAccessibleName(QStringLiteral("Entries done"));
    Failures = named(new QListWidget, QStringLiteral("Failures"));
    Failures->setAccessibleName(QStringLiteral("Sidecars not written"));
    ui::nameScrollBars(Failures, QStringLiteral("the sidecars not written"));
    WriteCMD = button(QStringLiteral("WriteCMD"), QStringLiteral("&Write Sidecars"));
    CancelCMD = button(QStringLiteral("CancelCMD"), QStringLiteral("&Cancel"));
    CloseCMD = button(QStringLiteral("CloseCMD"), QStringLiteral("C&lose"));
    WriteCMD->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Progress, 1);
    buttons->addStretch();
    buttons->addWidget(WriteCMD);
    buttons->addWidget(CancelCMD);
    buttons->addWidget(CloseCMD);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(group(QStringLiteral("Entries"), ShownOPT, WholeOPT));
    layout->addWidget(
        group(QStringLiteral("Sidecar names"), AfterPictureNameOPT, InsteadOfSuffixOPT));
    layout->addWidget(KeepUpToDateCHK);
    layout->addWidget(Summary);
    layout->addWidget(Failures, 1);
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);
    showBusy(false);
    Failures->hide();

    using shared::connectGuarded;
    connectGuarded(WriteCMD, &QPushButton::clicked, this, &WriteMetadataForm::WriteCMD_Click);
    connectGuarded(CancelCMD, &QPushButton::clicked, this, &WriteMetadataForm::CancelCMD_Click);
    connectGuarded(CloseCMD, &QPushButton::clicked, this, [this] { reject(); });
    connectGuarded(InsteadOfSuffixOPT, &QRadioButton::toggled, this,
                   &WriteMetadataForm::saveSettings);
    connectGuarded(KeepUpToDateCHK, &QCheckBox::toggled, this, &WriteMetadataForm::saveSettings);
    connectGuarded(&writing_, &QFutureWatcher<SidecarWriting>::finished, this,
                   &WriteMetadataForm::writingDone);
}

WriteMetadataForm::~WriteMetadataForm()
{
    cancel_ = true;
    writing_.disconnect(this);
    writing_.waitForFinished();
}

void WriteMetadataForm::saveSettings()
{
    const SidecarSettings settings{InsteadOfSuffixOPT->isChecked()
                                       ? SidecarNaming::InsteadOfSuffix
                                       : SidecarNaming::AfterPictureName,
                                   KeepUpToDateCHK->isChecked()};
    if (!settings.write(settingsPath_))
        Summary->setText(QStringLiteral("The settings could not be saved in %1.")
                             .arg(QDir::toNativeSeparators(settingsPath_)));
    keeper_.reloadSettings();
}

void WriteMetadataForm::showBusy(bool busy)
{
    WriteCMD->setVisible(!busy);
    CancelCMD->setVisible(busy);
    CancelCMD->setEnabled(busy);
    Progress->setVisible(busy);
    for (QWidget *choice : std::initializer_list<QWidget *>{ShownOPT, WholeOPT, AfterPictureNameOPT,
                                                            InsteadOfSuffixOPT})
        choice->setEnabled(!busy);
    (busy ? CancelCMD : WriteCMD)->setFocus();
}

void WriteMetadataForm::WriteCMD_Click()
{
    if (busy())
        return;
    cancel_ = false;
    Failures->clear();
    Failures->hide();
    Progress->setRange(0, 0);
    Summary->setText(QStringLiteral("Writing the sidecars …"));
    showBusy(true);
    const db::Select source =
        WholeOPT->isChecked() ? db::Select::wholeTable(QStringLiteral("spotlog")) : shown_;
    const SidecarNaming naming = InsteadOfSuffixOPT->isChecked() ? SidecarNaming::InsteadOfSuffix
                                                                 : SidecarNaming::AfterPictureName;
    writing_.setFuture(QtConcurrent::run([this, path = databasePath_, source, naming] {
        return writeSidecars(path, source, naming, cancel_, ui::fractionReporter(Progress));
    }));
}

void WriteMetadataForm::CancelCMD_Click()
{
    cancel_ = true;
    CancelCMD->setEnabled(false);
}

// Esc and the close box cancel a writing first; the window closes once it has stopped.
void WriteMetadataForm::reject()
{
    if (busy())
        CancelCMD_Click();
    else
        QDialog::reject();
}

void WriteMetadataForm::writingDone()
{
    const SidecarWriting writing = writing_.result();
    showBusy(false);
    if (writing.error) {
        Summary->setText(QStringLiteral("The catalogue could not be read: %1")
                             .arg(writing.error->description()));
    } else {
        Summary->setText(writingSummary(writing));
        for (const SidecarFailure &failure : writing.failures)
            Failures->addItem(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(failure.path),
                                                           failure.cause));
        Failures->setVisible(!writing.failures.empty());
    }
    emit writingFinished();
}

} // namespace catalogue
