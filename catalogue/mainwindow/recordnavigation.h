#pragma once

#include <QWidget>

class QPushButton;

namespace db {
class DataControl;
}

namespace catalogue {

class Counters;

// First, Previous, Next and Last Record through the session's entries, the position text
// beside them, and the button that asks for the go-to window.
class RecordNavigation : public QWidget
{
    Q_OBJECT

public:
    RecordNavigation(db::DataControl &records, Counters &counters, QWidget *parent = nullptr);

    QPushButton *gotoButton() const { return GotoCMD; }
    // The four stepping buttons.
    void setStepping(bool enabled);

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

signals:
    void gotoRequested();

private:
    void stepRecord(bool forward);

    db::DataControl &source_;
    Counters &counters_;
    QPushButton *Command1; // next entry
    QPushButton *Command2; // previous entry
    QPushButton *Command3; // last entry
    QPushButton *Command4; // first entry
    QPushButton *GotoCMD;  // the go-to window
};

} // namespace catalogue
