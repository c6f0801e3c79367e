/*
 * Looks up the registration when focus leaves its box during editing, and shows a summary of the
 * entries that have it. The event filter leads to lookUp, which keeps the trimmed text and the
 * sightings; showList passes both to the list window. The box, session and view are held by
 * reference and must outlive this label.
 */
#include "seenbeforeline.h"

#include "catalogue/search/sightingsform.h"
#include "catalogue/store/cataloguesession.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "shared/errorboundary.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace catalogue {

SeenBeforeLine::SeenBeforeLine(QLineEdit &registrationBox, CatalogueSession &session,
                               CatalogueView &view, QWidget *parent)
    : QLabel(parent), registrationBox_(registrationBox), session_(session), view_(view)
{
    setObjectName(QStringLiteral("SeenBefore"));
    setAccessibleName(QStringLiteral("Seen before"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setWordWrap(true);
    hide();
    registrationBox_.installEventFilter(this);
    shared::connectGuarded(this, &QLabel::linkActivated, this, [this] { showList(); });
}

void SeenBeforeLine::setEditing(bool editing)
{
    editing_ = editing;
    if (!editing)
        hide();
}

bool SeenBeforeLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &registrationBox_ && event->type() == QEvent::FocusOut && editing_)
        shared::guarded(this, [this] { lookUp(); });
    // The filter only listens: the event still reaches the box, which does its own focus handling.
    return QLabel::eventFilter(watched, event);
}

void SeenBeforeLine::keyPressEvent(QKeyEvent *event)
{
    const bool follows = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                         event->key() == Qt::Key_Space;
    // The same test by which lookUp makes the text a link, so the keys act only when there is a
    // list to open.
    if (follows && sightings_.entries.size() > 1) {
        shared::guarded(this, [this] { showList(); });
        return;
    }
    QLabel::keyPressEvent(event);
}

void SeenBeforeLine::lookUp()
{
    db::Recordset *entries = session_.recordset();
    const auto database = session_.records().database();
    registration_ = registrationBox_.text().trimmed();
    if (!entries || !database || registration_.isEmpty()) {
        hide();
        return;
    }
    // An entry being edited is not a sighting of itself.
    std::optional<qint64> self;
    // A new entry has no row of its own yet, so self stays empty and nothing is left out of the
    // search.
    if (entries->editMode() != db::Recordset::EditMode::AddNew && entries->hasCurrentRow())
        self = entries->bookmark();
    sightings_ = findSightings(*database, registration_, self);
    // The label renders rich text, so a < or & in the summary would otherwise be read as markup.
    const QString summary = sightings_.summary().toHtmlEscaped();
    setText(sightings_.entries.size() > 1 ? QStringLiteral("<a href=\"list\">%1</a>").arg(summary)
                                          : summary);
    // The line is a Tab stop only while it holds a link.
    setFocusPolicy(sightings_.entries.size() > 1 ? Qt::TabFocus : Qt::NoFocus);
    show();
}

void SeenBeforeLine::showList()
{
    auto *list = new SightingsForm(registration_, sightings_, session_, view_, window());
    list->show();
}

} // namespace catalogue
