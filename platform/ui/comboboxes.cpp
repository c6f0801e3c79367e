#include "comboboxes.h"

#include <QComboBox>

namespace ui {

void makeEditableVerbatim(QComboBox *box)
{
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
}

} // namespace ui
