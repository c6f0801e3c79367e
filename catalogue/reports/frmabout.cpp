/*
 * Builds the about box in its constructor: a picture painted at run time, the title, version and
 * description beside it, and the links and the OK button below. The version label starts with a
 * fixed text, which Form_Load replaces with the build's numbers before the constructor returns.
 * The box deletes itself when closed.
 */
#include "frmabout.h"

#include "platform/ui/namedwidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace catalogue {
namespace {

// An airliner climbing out against the evening sky, drawn rather than shipped as a file.
QPixmap aboutPicture()
{
    QPixmap picture(160, 120);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The sky is filled before the painter is moved and turned, so the gradient runs straight
    // down. The fill also covers the whole pixmap, whose contents are undefined until then.
    QLinearGradient sky(0, 0, 0, 120);
    sky.setColorAt(0, QColor(0x1d, 0x3b, 0x6e));
    sky.setColorAt(0.7, QColor(0xe8, 0x8a, 0x4c));
    sky.setColorAt(1, QColor(0xf6, 0xd0, 0x8a));
    painter.fillRect(picture.rect(), sky);
    // From here the aircraft is drawn around its own middle, nose towards positive x. A negative
    // angle turns it anticlockwise, which lifts the nose: the fuselage end at 55, 0 lands near
    // 133, 49 in the picture.
    painter.translate(80, 62);
    painter.rotate(-14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x20, 0x28));
    painter.drawRoundedRect(QRectF(-55, -6, 110, 12), 6, 6); // fuselage
    // Both wings start on the centre line, inside the fuselage, so the shared colour hides the
    // joints. The lower wing reaches 42 units out and the upper one only 30, which makes the upper
    // one look farther away.
    QPainterPath wings;
    wings.moveTo(-8, 0);
    wings.lineTo(14, 0);
    wings.lineTo(-14, 42);
    wings.lineTo(-24, 42);
    wings.closeSubpath();
    wings.moveTo(-8, 0);
    wings.lineTo(10, 0);
    wings.lineTo(-6, -30);
    wings.lineTo(-14, -30);
    wings.closeSubpath();
    QPainterPath tail;
    tail.moveTo(-50, -4);
    tail.lineTo(-40, -4);
    tail.lineTo(-52, -26);
    tail.lineTo(-58, -26);
    tail.closeSubpath();
    tail.moveTo(-48, 2);
    tail.lineTo(-40, 2);
    tail.lineTo(-52, 16);
    tail.lineTo(-57, 16);
    tail.closeSubpath();
    painter.drawPath(wings);
    painter.drawPath(tail);
    return picture;
}

} // namespace

using ui::label;

frmAbout::frmAbout(QWidget *owner) : ui::ModelessDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    // The dialog is destroyed on closing, whether by OK or by the window frame, so a plain pointer
    // to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Info Skyfolio"));
    Picture1 = label(QStringLiteral("Picture1"), QString());
    Picture1->setPixmap(aboutPicture());
    Picture1->setAccessibleName(QStringLiteral("Skyfolio picture"));
    Picture1->setFrameShape(QFrame::Panel);
    Picture1->setFrameShadow(QFrame::Sunken);
    lblTitle = label(QStringLiteral("lblTitle"), QStringLiteral("Skyfolio"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = label(QStringLiteral("lblVersion"), QStringLiteral("Version 1.0"));
    lblDescription = label(
        QStringLiteral("lblDescription"),
        QStringLiteral("Skyfolio is a product of the Skyfolio project, skyfolio.example.org"));
    lblDescription->setWordWrap(true);
    lblDisclaimer =
        label(QStringLiteral("lblDisclaimer"),
              QStringLiteral("For updates and more aircraft photographs visit "
                             "<a href=\"https://skyfolio.example.org\">skyfolio.example.org</a> or "
                             "<a href=\"https://photos.skyfolio.example.org\">"
                             "photos.skyfolio.example.org</a>"));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setOpenExternalLinks(true);
    // Besides mouse clicks on the links this allows the keyboard to reach them and the text to be
    // selected.
    lblDisclaimer->setTextInteractionFlags(Qt::TextBrowserInteraction);
    cmdOK = ui::button(QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdOK->setDefault(true);
    cmdOK->setMinimumWidth(100);

    // The labels and the button need no parent when made: adding them to this layout hands them to
    // the dialog. The picture spans the three text rows, and the second column takes the spare
    // width.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setHorizontalSpacing(16);
    layout->addWidget(Picture1, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(lblTitle, 0, 1);
    layout->addWidget(lblVersion, 1, 1);
    layout->addWidget(lblDescription, 2, 1, Qt::AlignTop);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line, 3, 0, 1, 2);
    layout->addWidget(lblDisclaimer, 4, 0, 1, 2);
    layout->addWidget(cmdOK, 5, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    setMinimumWidth(460);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    // Must come after the labels are made, since it writes to two of them.
    Form_Load();
}

QString frmAbout::versionText(const QString &major, const QString &minor, const QString &revision)
{
    // Read as decimals: a leading zero must not make a number octal or be shown.
    const auto plain = [](const QString &number) {
        // Base 10 is given outright because base 0 would read "010" as 8. Spaces around the number
        // are dropped, so " 04 " gives 4, and text that is no number gives 0.
        return QString::number(number.trimmed().toULongLong(nullptr, 10));
    };
    return plain(major) + QLatin1Char('.') + plain(minor) + QLatin1Char('.') + plain(revision);
}

// The three version macros must be string literals, as QStringLiteral accepts nothing else.
void frmAbout::Form_Load()
{
    lblVersion->setText(QStringLiteral("Version ") +
                        versionText(QStringLiteral(SKYFOLIO_VERSION_MAJOR),
                                    QStringLiteral(SKYFOLIO_VERSION_MINOR),
                                    QStringLiteral(SKYFOLIO_VERSION_REVISION)));
    lblTitle->setText(QStringLiteral("Skyfolio"));
}

} // namespace catalogue
