#include "orderpanel.h"

#include "catalogue/schema/sortorders.h"
#include "catalogue/windows/catalogueview.h"
#include "platform/ui/comboboxes.h"
#include "platform/ui/namedwidgets.h"
#include "shared/errorboundary.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace catalogue {
namespace {

// No Alt key: each letter is the key of a control shown beside the panel.
const QString UseOrder = QStringLiteral("Use Order by");
const QString NotUseOrder = QStringLiteral("Not Use Order by");

} // namespace

OrderPanel::OrderPanel(CatalogueView &view, QWidget *parent)
    : QGroupBox(QStringLiteral("Order by"), parent), view_(view),
      Command14(ui::button(QStringLiteral("Command14"), UseOrder)),
      ComboOrder(ui::named(new QComboBox, QStringLiteral("ComboOrder"))),
      Command15(ui::button(QStringLiteral("Command15"), QStringLiteral("Perform Order ")))
{
    setObjectName(QStringLiteral("OrderFrame"));
    ui::makeEditableVerbatim(ComboOrder, QStringLiteral("Order by"));
    ComboOrder->addItems(listedOrderCaptions());
    ComboOrder->setCurrentIndex(-1);
    auto *order = new QHBoxLayout(this);
    order->addWidget(ComboOrder, 1);
    order->addWidget(Command15);
    hide();
    shared::connectGuarded(Command14, &QPushButton::clicked, this, &OrderPanel::Command14_Click);
    shared::connectGuarded(Command15, &QPushButton::clicked, this, &OrderPanel::Command15_Click);
}

void OrderPanel::Command14_Click()
{
    // isVisible would also be false while a parent is hidden, so the state is kept in shown_.
    shown_ = !shown_;
    setVisible(shown_);
    Command14->setText(shown_ ? NotUseOrder : UseOrder);
}

void OrderPanel::Command15_Click()
{
    view_.performOrder(ComboOrder->currentText());
}

} // namespace catalogue
