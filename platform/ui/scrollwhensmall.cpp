#include "scrollwhensmall.h"

#include <QLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui {

void scrollWhenSmall(QWidget *owner, QLayout *content)
{
    auto *inner = new QWidget;
    inner->setLayout(content);
    auto *area = new QScrollArea;
    area->setObjectName(QStringLiteral("scrolledContents"));
    area->setAccessibleName(QStringLiteral("Scrolled contents"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(inner);
    auto *outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
}

} // namespace ui
