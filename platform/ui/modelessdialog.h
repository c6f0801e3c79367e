#pragma once

#include <QDialog>

namespace ui {

// A dialog shown beside its owner rather than over it. Esc, the close box and close() all
// end it the same way, through the close event, so a window that deletes itself on close
// does so whichever way it is left.
class ModelessDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ModelessDialog(QWidget *owner = nullptr);

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace ui
