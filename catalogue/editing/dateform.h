#pragma once

#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QPushButton;

namespace catalogue {

// The calendar for the date taken. Made for a search box it writes that box and its save
// button says "&Search this Date"; else it writes the main window's date field ("&Save Date").
class Dateform : public QDialog
{
    Q_OBJECT

public:
    Dateform(QLineEdit *dateField, QLineEdit *searchBox, QWidget *parent = nullptr);

    QCalendarWidget *Calendar1;
    QPushButton *Command1;
    QPushButton *Command2;

private:
    void Command1_Click();

    QLineEdit *dateField_;
    QLineEdit *searchBox_;
};

} // namespace catalogue
