/*
 * Sets up an existing combo box for free typing.
 */
#include "comboboxes.h"

#include <QComboBox>
#include <QLineEdit>

namespace ui {

void makeEditableVerbatim(QComboBox *box, const QString &accessibleName)
{
    // Comes first because lineEdit() is null until the box is editable.
    box->setEditable(true);
    box->setAccessibleName(accessibleName);
    box->lineEdit()->setAccessibleName(accessibleName);
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
}

} // namespace ui
