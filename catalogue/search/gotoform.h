#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace catalogue {

class Form1;

// Goes to an entry of the main window's record source by its number.
class Gotoform : public QWidget
{
    Q_OBJECT

public:
    explicit Gotoform(Form1 *mainWindow);

    QLabel *Gotolabel;
    QLineEdit *RecordTEXT;
    QPushButton *Gotoexe;
    QPushButton *CancelGoto;

    void Gotoexe_Click();

private:
    void reject(const QString &title, qint64 count);

    Form1 *mainWindow_;
};

} // namespace catalogue
