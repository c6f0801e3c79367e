#include "frmsplash.h"

#include "catalogue/pictures/entrypicture.h"
#include "platform/ui/latestpicture.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace catalogue {

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint), ProgressBar1(new QProgressBar),
      Label2(new QLabel(QStringLiteral("Loading...")))
{
    setObjectName(QStringLiteral("frmSplash"));
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Label2->setObjectName(QStringLiteral("Label2"));

    auto *picture = new QLabel;
    picture->setFixedSize(320, 240);
    picture->setAlignment(Qt::AlignCenter);
    auto *loader = new ui::LatestPicture(this);
    connect(loader, &ui::LatestPicture::ready, picture,
            [picture](const QImage &image) { picture->setPixmap(QPixmap::fromImage(image)); });
    loader->request([] { return entryPicture(QString(), QSize(320, 240)); });
    auto *title = new QLabel(QStringLiteral("Skyfolio"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(Label2);
    layout->addWidget(ProgressBar1);
    Label2->hide();
    ProgressBar1->hide();
    setFixedWidth(380);
    adjustSize();
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

} // namespace catalogue
