/*
 * Builds a page of web links around one picture, all in the constructor. The links are labels that
 * open the browser by themselves, so no slot handles them, while the picture is asked of a
 * LatestPicture loader and put into its label when the ready signal comes.
 */
#include "webpanel.h"

#include "catalogue/pictures/entrypicture.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/scrollwhensmall.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace catalogue {
namespace {

// The address and text go into the HTML as they are, so they must not hold characters that mean
// something in markup. Opening external links makes the label call the desktop's browser instead
// of emitting linkActivated, and the interaction flags let the keyboard reach the link too.
QLabel *link(const QString &name, const QString &address, const QString &text)
{
    QLabel *l = ui::label(name, QStringLiteral("<a href=\"%1\">%2</a>").arg(address, text));
    l->setOpenExternalLinks(true);
    l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return l;
}

} // namespace

WebPanel::WebPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame4"));
    auto *picture = ui::label(QStringLiteral("webPicture"), QString());
    // The fixed size matches the size requested below, so the page does not shift when the picture
    // arrives.
    picture->setFixedSize(240, 180);
    picture->setAlignment(Qt::AlignCenter);
    picture->setAccessibleName(QStringLiteral("Skyfolio picture"));
    auto *loader = new ui::LatestPicture(this);
    // Connected before the request, so that the answer cannot come before there is a receiver. The
    // label is the context object, which ends the connection when the label goes.
    connect(loader, &ui::LatestPicture::ready, picture,
            [picture](const QImage &image) { picture->setPixmap(QPixmap::fromImage(image)); });
    loader->request([] { return entryPicture(QString(), QSize(240, 180)); });

    auto *url = ui::named(new QGroupBox(QStringLiteral("URL")), QStringLiteral("URL"));
    auto *urlLayout = new QHBoxLayout(url);
    urlLayout->addWidget(new QLabel(QStringLiteral("Please check for any updates on ")));
    urlLayout->addWidget(link(QStringLiteral("updateLink"),
                              QStringLiteral("https://skyfolio.example.org/updates"),
                              QStringLiteral("skyfolio.example.org/updates")));
    urlLayout->addStretch();
    // Built without a parent and handed over complete at the end, where scrollWhenSmall receives
    // it together with the panel.
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(link(QStringLiteral("makerLink"),
                           QStringLiteral("https://skyfolio.example.org"),
                           QStringLiteral("Skyfolio on the web")));
    layout->addWidget(picture);
    layout->addWidget(url);
    auto *photoSite = new QHBoxLayout;
    photoSite->addWidget(
        new QLabel(QStringLiteral("Share your own aircraft photographs on our photo site:")));
    photoSite->addWidget(link(QStringLiteral("photoLink"),
                              QStringLiteral("https://photos.skyfolio.example.org"),
                              QStringLiteral("photos.skyfolio.example.org")));
    photoSite->addStretch();
    layout->addLayout(photoSite);
    layout->addStretch();
    ui::scrollWhenSmall(this, layout);
}

} // namespace catalogue
