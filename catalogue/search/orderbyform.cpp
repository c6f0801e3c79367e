#include "orderbyform.h"

#include "catalogue/schema/sortorders.h"
#include "catalogue/windows/catalogueview.h"
#include "platform/ui/comboboxes.h"
#include "shared/errorboundary.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace catalogue {

OrderByForm::OrderByForm(CatalogueView &view, QWidget *owner)
    : ui::ModelessDialog(owner), OrderFrame(new QGroupBox(QStringLiteral("Order by"))),
      ComboOrder(new QComboBox), Command15(new QPushButton(QStringLiteral("&Perform Order "))),
      Command1(new QPushButton(QStringLiteral("&Close"))), view_(view)
{
    setObjectName(QStringLiteral("OrderByForm"));
    setWindowTitle(QStringLiteral("Skyfolio-Order BY"));
    // Qt deletes the form once it has closed, so a later opening needs a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    OrderFrame->setObjectName(QStringLiteral("OrderFrame"));
    ComboOrder->setObjectName(QStringLiteral("ComboOrder"));
    Command15->setObjectName(QStringLiteral("Command15"));
    Command1->setObjectName(QStringLiteral("Command1"));
    ui::makeEditableVerbatim(ComboOrder, QStringLiteral("Order by"));
    ComboOrder->addItems(listedOrderCaptions());
    // Adding items to an empty box selects the first; -1 takes that back, so no order is chosen
    // beforehand.
    ComboOrder->setCurrentIndex(-1);
    ComboOrder->setMinimumContentsLength(18);
    Command15->setDefault(true);

    auto *order = new QHBoxLayout(OrderFrame);
    order->addWidget(ComboOrder, 1);
    order->addWidget(Command15);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(OrderFrame);
    layout->addWidget(Command1, 0, Qt::AlignRight);

    shared::connectGuarded(Command15, &QPushButton::clicked, this, &OrderByForm::Command15_Click);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void OrderByForm::Command15_Click()
{
    view_.performOrder(ComboOrder->currentText());
    close();
}

} // namespace catalogue
