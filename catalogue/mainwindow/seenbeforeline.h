#pragma once

#include "catalogue/schema/sightings.h"

#include <QLabel>

class QLineEdit;

namespace catalogue {

class CatalogueSession;
class CatalogueView;

// The line under the registration box while an entry is new or edited: whether and how often
// the registration is in the catalogue already. With several entries it is a link to a list of
// them, from which they can be shown as a search.
class SeenBeforeLine : public QLabel
{
    Q_OBJECT

public:
    SeenBeforeLine(QLineEdit &registrationBox, CatalogueSession &session, CatalogueView &view,
                   QWidget *parent = nullptr);

    // While editing, leaving the registration box looks the registration up; otherwise the
    // line is hidden.
    void setEditing(bool editing);
    const Sightings &sightings() const { return sightings_; }
    // With several entries the line leads to their list.
    bool isLink() const { return sightings_.entries.size() > 1; }
    void followLink();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter or Space on the focused line follows its link, as a click does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void lookUp();
    void showList();
    void showMessage(const QString &message);

    QLineEdit &registrationBox_;
    CatalogueSession &session_;
    CatalogueView &view_;
    bool editing_ = false;
    Sightings sightings_;
    QString registration_;
};

} // namespace catalogue
