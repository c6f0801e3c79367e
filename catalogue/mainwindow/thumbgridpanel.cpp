#include "thumbgridpanel.h"

#include "catalogue/pictures/entrypicture.h"
#include "catalogue/schema/photorecord.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/latestpicture.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/scrollwhensmall.h"
#include "shared/errorboundary.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace catalogue {

using ui::indexed;
using ui::label;
using ui::named;

ThumbGridPanel::ThumbGridPanel(db::DataControl &source, QWidget *parent)
    : QWidget(parent), data_(source)
{
    setObjectName(QStringLiteral("FrameGRID"));
    auto *rows = new QVBoxLayout;
    // The headings sit in a row laid out like the entry rows, so the columns line up.
    auto *headingRow = new QFrame;
    auto *headings = new QHBoxLayout(headingRow);
    static const std::pair<int, const char *> Headings[] = {
        {5, "Airline"}, {3, "Country"}, {1, "Type"}, {4, "Registration"}, {2, "Thumbnail"}};
    for (const auto &[index, text] : Headings) {
        QLabel *heading = label(indexed("Label1", index), QString::fromLatin1(text));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        if (index == 2)
            heading->setFixedWidth(120);
        headings->addWidget(heading, index == 2 ? 0 : 1);
    }
    rows->addWidget(headingRow);
    for (int i = 0; i < Rows; ++i) {
        auto *frame = named(new QFrame, indexed("FRAMEA", i));
        frame->setFrameShape(QFrame::StyledPanel);
        FRAMEA[i] = frame;
        auto *row = new QHBoxLayout(frame);
        MaatLBL[i] = label(indexed("MaatLBL", i), QString());
        LandLBL[i] = label(indexed("LandLBL", i), QString());
        TypeLBL[i] = label(indexed("TypeLBL", i), QString());
        RegiLBL[i] = label(indexed("RegiLBL", i), QString());
        Thumb[i] = label(indexed("Thumb", i), QString());
        Thumb[i]->setFixedSize(120, 80);
        Thumb[i]->setAlignment(Qt::AlignCenter);
        Thumb[i]->setAccessibleName(QStringLiteral("Thumbnail %1").arg(i + 1));
        pictures_[i] = new ui::LatestPicture(this);
        connect(pictures_[i], &ui::LatestPicture::ready, Thumb[i],
                [cell = Thumb[i]](const QImage &picture) {
                    cell->setPixmap(QPixmap::fromImage(picture));
                });
        for (QLabel *cell : {MaatLBL[i], LandLBL[i], TypeLBL[i], RegiLBL[i]})
            row->addWidget(cell, 1);
        row->addWidget(Thumb[i]);
        rows->addWidget(frame);
    }
    Gridscroll = named(new QScrollBar(Qt::Vertical), QStringLiteral("Gridscroll"));
    Gridscroll->setAccessibleName(QStringLiteral("Entries shown"));
    GridLBL = label(QStringLiteral("GridLBL"),
                    QStringLiteral("This GRID may be slow depending on the size of your images"));
    auto *layout = new QGridLayout;
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addLayout(rows, 0, 0);
    layout->addWidget(Gridscroll, 0, 1);
    layout->addWidget(GridLBL, 1, 0, 1, 2);
    layout->setRowStretch(2, 1);
    ui::scrollWhenSmall(this, layout);
    shared::connectGuarded(Gridscroll, &QScrollBar::valueChanged, this,
                           &ThumbGridPanel::Gridscroll_Change);
    shared::connectGuarded(&data_, &db::DataControl::recordsetReplaced, this,
                           &ThumbGridPanel::followNewSource);
    for (auto signal : {&db::DataControl::rowInserted, &db::DataControl::rowRemoved})
        shared::connectGuarded(&data_, signal, this, &ThumbGridPanel::followChangedRows);
    shared::connectGuarded(&data_, &db::DataControl::rowChanged, this,
                           &ThumbGridPanel::followChangedRow);
}

void ThumbGridPanel::showFirstPage()
{
    db::Recordset *rs = data_.recordset();
    if (rs && rs->recordCount() > 0) {
        rs->moveLast();
        rs->moveFirst();
    }
    setScrollRange();
    {
        const QSignalBlocker quiet(Gridscroll);
        Gridscroll->setValue(0);
    }
    Gridscroll_Change();
}

// The scroll value is a record position; an int covers any catalogue this store holds.
// Returns the count the range was set from.
qint64 ThumbGridPanel::setScrollRange()
{
    const db::Recordset *rs = data_.recordset();
    const qint64 count = rs ? rs->recordCount() : 0;
    const QSignalBlocker quiet(Gridscroll);
    Gridscroll->setRange(0, int(std::max<qint64>(0, count - Rows)));
    Gridscroll->setPageStep(Rows);
    return count;
}

void ThumbGridPanel::Gridscroll_Change()
{
    db::Recordset *rs = data_.recordset();
    const qint64 count = rs ? rs->recordCount() : 0;
    if (count == 0) {
        showPage(0);
        return;
    }
    const qint64 first = Gridscroll->value();
    try {
        rs->setAbsolutePosition(first);
    } catch (const db::DbError &) {
        // The grid stays on the page of the entry that is still current.
        const QSignalBlocker quiet(Gridscroll);
        Gridscroll->setValue(int(std::max<qint64>(0, rs->absolutePosition())));
        throw;
    }
    showPage(first);
    // The current entry ends after the last row shown, as it always has.
    for (int i = 0; i < Rows && !rs->eof(); ++i)
        rs->moveNext();
}

// Another set (a search, a refresh, an order) is shown from its first entry; the entry the
// change left current stays current, so the position text keeps telling it.
void ThumbGridPanel::followNewSource()
{
    if (!isVisible())
        return; // opening the view shows the set in force
    setScrollRange();
    {
        const QSignalBlocker quiet(Gridscroll);
        Gridscroll->setValue(0);
    }
    showPage(0);
}

void ThumbGridPanel::followChangedRows()
{
    if (!isVisible())
        return;
    setScrollRange(); // the value is kept within the new range
    showPage(Gridscroll->value());
}

void ThumbGridPanel::followChangedRow(qint64 position)
{
    const qint64 first = Gridscroll->value();
    if (position >= first && position < first + Rows)
        followChangedRows();
}

// The rows from first on, read without moving the current entry.
void ThumbGridPanel::showPage(qint64 first)
{
    const db::Recordset *rs = data_.recordset();
    const qint64 count = rs ? rs->recordCount() : 0;
    const auto text = [rs](qint64 position, const QString &column) {
        const int field = rs->fieldIndex(column);
        const QVariant value = field < 0 ? QVariant() : rs->valueAt(position, field);
        return value.isValid() ? value.toString() : QString();
    };
    QStringList paths;
    for (int i = 0; i < Rows; ++i) {
        const qint64 position = first + i;
        const bool shown = position < count;
        FRAMEA[i]->setVisible(shown);
        if (!shown)
            continue;
        MaatLBL[i]->setText(text(position, column::Airline));
        LandLBL[i]->setText(text(position, column::Country));
        TypeLBL[i]->setText(text(position, column::Type));
        RegiLBL[i]->setText(text(position, column::Registration));
        paths << text(position, column::PicLoc);
    }
    loadThumbnails(paths);
}

// Pictures are decoded at thumbnail size on worker threads, so scrolling never waits for a
// large file; a page scrolled away from drops its late pictures.
void ThumbGridPanel::loadThumbnails(const QStringList &paths)
{
    for (int i = 0; i < Rows; ++i) {
        // Cleared first, so a row never shows the previous page's picture beside the new texts
        // while its own is loading.
        Thumb[i]->clear();
        if (i >= paths.size()) {
            // This row has no entry on the page, and a picture still loading from an earlier page
            // must not land in it.
            pictures_[i]->cancel();
            continue;
        }
        // Path and size are copied for the request, since it runs on a worker thread, where the
        // label may not be touched.
        const QString path = paths.at(i);
        const QSize size = Thumb[i]->size();
        pictures_[i]->request([path, size] { return entryPicture(path, size); });
    }
}

} // namespace catalogue
