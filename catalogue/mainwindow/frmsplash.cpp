#include "frmsplash.h"

#include "catalogue/pictures/entrypicture.h"

#include <QApplication>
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
    picture->setPixmap(QPixmap::fromImage(entryPicture(QString(), QSize(320, 240))));
    picture->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("Skyfolio"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(picture);
    layout->addWidget(Label2);
    layout->addWidget(ProgressBar1);
    Label2->hide();
    ProgressBar1->hide();
    setFixedWidth(380);
    adjustSize();
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

// Long steps run without the event loop, so the window is painted on request.
void frmSplash::paintNow()
{
    repaint();
    QApplication::sendPostedEvents(this);
}

} // namespace catalogue
