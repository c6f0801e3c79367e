#include "gotoform.h"

#include "catalogue/store/cataloguesession.h"
#include "platform/db/recordset.h"
#include "shared/errorboundary.h"
#include "shared/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

Gotoform::Gotoform(CatalogueSession &session, QWidget *owner)
    : ui::ModelessDialog(owner), Gotolabel(new QLabel(QStringLiteral("Goto Record Number:"))),
      RecordTEXT(new QLineEdit), Gotoexe(new QPushButton(QStringLiteral("G&o"))),
      CancelGoto(new QPushButton(QStringLiteral("&Cancel"))), session_(session)
{
    setObjectName(QStringLiteral("Gotoform"));
    setWindowTitle(QStringLiteral("Goto Record"));
    setAttribute(Qt::WA_DeleteOnClose);
    Gotolabel->setObjectName(QStringLiteral("Gotolabel"));
    RecordTEXT->setObjectName(QStringLiteral("RecordTEXT"));
    Gotoexe->setObjectName(QStringLiteral("Gotoexe"));
    CancelGoto->setObjectName(QStringLiteral("CancelGoto"));
    Gotolabel->setBuddy(RecordTEXT);
    Gotoexe->setDefault(true);

    auto *number = new QHBoxLayout;
    number->addWidget(Gotolabel);
    number->addWidget(RecordTEXT);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Gotoexe);
    buttons->addWidget(CancelGoto);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(number);
    layout->addLayout(buttons);

    shared::connectGuarded(Gotoexe, &QPushButton::clicked, this, &Gotoform::Gotoexe_Click);
    connect(CancelGoto, &QPushButton::clicked, this, &QWidget::close);
    // Enter in the number box presses the default button, G&o.
}

void Gotoform::refuseNumber(const QString &title, qint64 count)
{
    shared::showMessage(this,
                        QStringLiteral("Record number must be between 0 - ") +
                            QString::number(count) + QLatin1Char(' '),
                        title, ui::MessageIcon::Critical);
    RecordTEXT->clear();
    RecordTEXT->setFocus();
}

// Only a whole number moves, read at full width: a catalogue may hold far more entries
// than 32767, and "7.6" or "1e3" name no entry.
void Gotoform::Gotoexe_Click()
{
    const QString typed = RecordTEXT->text();
    if (typed.isEmpty()) {
        shared::showMessage(this, QStringLiteral("Please fill in the record number"),
                            QStringLiteral("Missing record number"));
        return;
    }
    const qint64 count = session_.total();
    bool isNumber = false;
    const qint64 number = typed.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return refuseNumber(QStringLiteral("Numbers only"), count);
    if (number > count || number < 1)
        return refuseNumber(QStringLiteral("Out of range"), count);
    session_.recordset()->setAbsolutePosition(number - 1);
    close();
}

} // namespace catalogue
