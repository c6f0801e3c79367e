#include "seenbeforeline.h"

#include "catalogue/search/sightingsform.h"
#include "catalogue/store/cataloguesession.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/dbwidgets/datacontrol.h"
#include "shared/errorboundary.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace catalogue {
namespace {

// A screen reader hears the line as it shows: a link while it leads to the list, else text.
class SeenBeforeAccessible : public QAccessibleWidget
{
public:
    explicit SeenBeforeAccessible(SeenBeforeLine *line)
        : QAccessibleWidget(line, QAccessible::StaticText), line_(line)
    {
    }

    QAccessible::Role role() const override
    {
        return line_->isLink() ? QAccessible::Link : QAccessible::StaticText;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (line_->isLink())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name == pressAction() && line_->isLink())
            line_->followLink();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    SeenBeforeLine *line_;
};

QAccessibleInterface *seenBeforeAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String(SeenBeforeLine::staticMetaObject.className()))
        return nullptr;
    return new SeenBeforeAccessible(static_cast<SeenBeforeLine *>(object));
}

} // namespace

SeenBeforeLine::SeenBeforeLine(QLineEdit &registrationBox, CatalogueSession &session,
                               CatalogueView &view, QWidget *parent)
    : QLabel(parent), registrationBox_(registrationBox), session_(session), view_(view)
{
    [[maybe_unused]] static const bool accessibleInstalled = [] {
        QAccessible::installFactory(seenBeforeAccessible);
        return true;
    }();
    setObjectName(QStringLiteral("SeenBefore"));
    setAccessibleName(QStringLiteral("Seen before"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setWordWrap(true);
    hide();
    registrationBox_.installEventFilter(this);
    connect(this, &QLabel::linkActivated, this, &SeenBeforeLine::followLink);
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
    if (follows && isLink()) {
        followLink();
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
    if (entries->editMode() != db::Recordset::EditMode::AddNew && entries->hasCurrentRow())
        self = entries->bookmark();
    sightings_ = findSightings(*database, registration_, self);
    showMessage(sightings_.summary());
}

// The accessible name says what the line shows, so a screen reader never hears less.
void SeenBeforeLine::showMessage(const QString &message)
{
    const QString shown = message.toHtmlEscaped();
    setText(isLink() ? QStringLiteral("<a href=\"list\">%1</a>").arg(shown) : shown);
    setFocusPolicy(isLink() ? Qt::TabFocus : Qt::NoFocus);
    setAccessibleName(message);
    setAccessibleDescription(isLink() ? QStringLiteral("Lists those entries") : QString());
    show();
}

void SeenBeforeLine::followLink()
{
    shared::guarded(this, [this] { showList(); });
}

void SeenBeforeLine::showList()
{
    auto *list = new SightingsForm(registration_, sightings_, session_, view_, window());
    list->show();
}

} // namespace catalogue
