#pragma once

#include "catalogue/schema/sightings.h"

#include <QLabel>

class QLineEdit;

namespace db {
class DataControl;
}

namespace catalogue {

// The line under the registration box while an entry is new or edited: whether and how often
// the registration is in the catalogue already. With several entries it is a link that lists
// them.
class SeenBeforeLine : public QLabel
{
    Q_OBJECT

public:
    SeenBeforeLine(QLineEdit &registrationBox, db::DataControl &source, QWidget *parent = nullptr);

    // While editing, leaving the registration box looks the registration up; otherwise the
    // line is hidden.
    void setEditing(bool editing);
    const Sightings &sightings() const { return sightings_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lookUp();
    void showList();

    QLineEdit &registrationBox_;
    db::DataControl &source_;
    bool editing_ = false;
    Sightings sightings_;
    QString registration_;
};

} // namespace catalogue
