/*
 * Requests one picture and brings the window up only when it arrives. Form_Load keeps the path and
 * hands the load to picture_, whose ready signal leads to pictureReady. An image goes into the
 * label and the window is raised; a null image goes to fail, which looks at path_ again for the
 * reason, reports it and closes. Closing also deletes the object, so no pointer to it may be used
 * afterwards.
 */
#include "examplefrom.h"

#include "platform/ui/latestpicture.h"
#include "platform/ui/picturecache.h"
#include "platform/ui/pictureloader.h"
#include "shared/messages.h"
#include "shared/programdirectory.h"

#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {
namespace {

const QString Title = QStringLiteral("Diskette");

// Why a file gave no picture: no file, a file of no picture format, or one declaring more
// pixels than is safe to decode. Reads the header only.
QString failureDescription(const QString &path)
{
    if (!shared::fileExists(path))
        return QStringLiteral("File not found");
    QImageReader reader(path);
    // An empty answer is not success: fail words it as "This is not a PICTURE format".
    if (!reader.canRead())
        return {};
    const QSize declared = reader.size();
    // The product is taken in 64 bits because a header may declare sizes an int cannot hold: 70000
    // × 70000 is 4,900,000,000. A format that gives no size from its header skips this test.
    if (declared.isValid() && qint64(declared.width()) * declared.height() > ui::MaxPicturePixels)
        return QStringLiteral("The picture is too large to show (%1 × %2 pixels)")
            .arg(declared.width())
            .arg(declared.height());
    return {};
}

} // namespace

ExampleFrom::ExampleFrom(QWidget *owner)
    : ui::ModelessDialog(owner), picture_(new ui::LatestPicture(this))
{
    setObjectName(QStringLiteral("ExampleFrom"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Skyfolio-Picture Example"));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Picture"));
    Image1->setFixedSize(PictureBox);
    Image1->setAlignment(Qt::AlignCenter);
    Command1 = new QPushButton(QStringLiteral("&Close"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setMinimumWidth(121);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(Image1);
    column->addWidget(Command1, 0, Qt::AlignHCenter);
    column->setSizeConstraint(QLayout::SetFixedSize);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(picture_, &ui::LatestPicture::ready, this, &ExampleFrom::pictureReady);
}

void ExampleFrom::Form_Load(const QString &path)
{
    path_ = path;
    // The box is in logical pixels, the decoded picture in screen pixels. At a ratio of 2 the
    // request is for 1000 × 666, and pictureReady sets the same ratio on the pixmap so that it
    // still fits the 500 × 333 label.
    const QSize size = PictureBox * devicePixelRatioF();
    picture_->request([path, size] { return ui::PictureCache::instance().load(path, size); });
}

void ExampleFrom::pictureReady(const QImage &picture)
{
    if (picture.isNull()) {
        fail();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    Image1->setPixmap(pixmap);
    show();
    raise();
    activateWindow();
}

void ExampleFrom::fail()
{
    const QString description = failureDescription(path_);
    // The owner is the parent of the message, since this window may not have been shown yet.
    shared::showMessage(parentWidget(),
                        description.isEmpty()
                            ? QStringLiteral("This is not a PICTURE format")
                            : QStringLiteral("Undefined error with error description:") +
                                  description,
                        Title, ui::MessageIcon::Critical);
    close();
}

} // namespace catalogue
