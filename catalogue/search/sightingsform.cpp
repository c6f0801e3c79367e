#include "sightingsform.h"

#include "catalogue/schema/cataloguequery.h"
#include "catalogue/store/cataloguesession.h"
#include "catalogue/windows/catalogueview.h"
#include "platform/ui/screenfit.h"
#include "shared/errorboundary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace catalogue {

SightingsForm::SightingsForm(const QString &registration, const Sightings &sightings,
                             CatalogueSession &session, CatalogueView &view, QWidget *owner)
    : ui::ModelessDialog(owner), List1(new QTableWidget(int(sightings.entries.size()), 5, this)),
      Command2(new QPushButton(QStringLiteral("Show as a &search"), this)),
      Command1(new QPushButton(QStringLiteral("&Close"), this)), registration_(registration),
      session_(session), view_(view)
{
    setObjectName(QStringLiteral("SightingsForm"));
    // The window destroys itself after closing, so whoever opened it must not keep a plain pointer
    // to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Seen before: %1").arg(registration));
    List1->setObjectName(QStringLiteral("List1"));
    List1->setAccessibleName(QStringLiteral("Entries of %1").arg(registration));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    List1->setHorizontalHeaderLabels({QStringLiteral("Date Taken"), QStringLiteral("Registration"),
                                      QStringLiteral("Airline"), QStringLiteral("Type"),
                                      QStringLiteral("Location Taken")});
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setSelectionBehavior(QAbstractItemView::SelectRows);
    List1->verticalHeader()->hide();
    List1->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < int(sightings.entries.size()); ++row) {
        const Sighting &entry = sightings.entries[size_t(row)];
        // The cells follow the order of the header labels above, and the table was created with
        // five columns and one row per entry. A new column means changing the labels, this array
        // and both fives.
        const QString cells[] = {entry.date, entry.registration, entry.airline, entry.type,
                                 entry.location};
        for (int column = 0; column < 5; ++column)
            List1->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    // Has to follow the filling, since the widths come from the cell texts, and the window width
    // below is in turn computed from them.
    List1->resizeColumnsToContents();

    auto *summary = new QLabel(sightings.summary(), this);
    summary->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(Command1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(List1, 1);
    layout->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
    shared::connectGuarded(Command2, &QPushButton::clicked, this, &SightingsForm::Command2_Click);
    Command1->setDefault(true);
    // Wide enough for every column where the screen allows, so nothing scrolls sideways.
    const int tableWidth = List1->horizontalHeader()->length() + List1->frameWidth() * 2 +
                           List1->verticalScrollBar()->sizeHint().width();
    resize(ui::firstSizeOnScreen(this, QSize(tableWidth + layout->contentsMargins().left() +
                                                 layout->contentsMargins().right(),
                                             sizeHint().height())));
}

void SightingsForm::Command2_Click()
{
    // Searches by the stored registration, not by the listed rows, so the result can differ from
    // the list if entries have changed since it was filled. If the query does not run, the list
    // stays open.
    if (!session_.run(CatalogueQuery::registrationAnySpelling(registration_)))
        return;
    view_.refreshCounters();
    close();
}

} // namespace catalogue
