#include "gotoform.h"

#include "catalogue/mainwindow/form1.h"
#include "catalogue/store/globals.h"
#include "platform/db/datacontrol.h"
#include "platform/db/dberror.h"
#include "platform/db/recordset.h"
#include "shared/messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace catalogue {

Gotoform::Gotoform(Form1 *mainWindow)
    : QWidget(mainWindow, Qt::Window), Gotolabel(new QLabel(QStringLiteral("Goto Record Number:"))),
      RecordTEXT(new QLineEdit), Gotoexe(new QPushButton(QStringLiteral("G&o"))),
      CancelGoto(new QPushButton(QStringLiteral("&Cancel"))), mainWindow_(mainWindow)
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

    connect(Gotoexe, &QPushButton::clicked, this, &Gotoform::Gotoexe_Click);
    connect(RecordTEXT, &QLineEdit::returnPressed, this, &Gotoform::Gotoexe_Click);
    connect(CancelGoto, &QPushButton::clicked, this, &QWidget::close);
}

void Gotoform::reject(const QString &title, qint64 count)
{
    shared::showMessage(this, QStringLiteral("Record number must be between 0 - ") + QString::number(count) + QLatin1Char(' '),
                        title, ui::MessageIcon::Critical);
    RecordTEXT->clear();
    RecordTEXT->setFocus();
}

// Numbers are read at full width: a catalogue may hold far more entries than 32767.
void Gotoform::Gotoexe_Click()
{
    const QString typed = RecordTEXT->text();
    if (typed.isEmpty()) {
        shared::showMessage(this, QStringLiteral("Please fill in the record number"), QStringLiteral("Missing record number"));
        return;
    }
    db::Recordset *recordset = mainWindow_->Data1->recordset();
    const qint64 count = recordset ? recordset->recordCount() : 0;
    bool isNumber = false;
    const double number = typed.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        return reject(QStringLiteral("Numbers only"), count);
    if (number > double(count) || number < 0)
        return reject(QStringLiteral("Out of range"), count);
    try {
        if (!recordset)
            throw db::DbError(db::InvalidArgument, QStringLiteral("Invalid argument."));
        recordset->setAbsolutePosition(std::llround(number - 1));
    } catch (const db::DbError &error) {
        if (error.number() == db::InvalidArgument)
            reject(QStringLiteral("Out of range"), count);
        return; // anything else: the window stays open and the entry as it was
    }
    globals().CurrentRecordNo = typed;
    mainWindow_->showPositionText();
    close();
}

} // namespace catalogue
