#pragma once

#include "platform/ui/modelessdialog.h"

class QLabel;
class QPushButton;

namespace catalogue {

// The about box: the program's title, its version and the maker's addresses.
class frmAbout : public ui::ModelessDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *owner);

    // "3", "04", "0005" read as 3.4.5: each number a plain decimal without leading zeros.
    static QString versionText(const QString &major, const QString &minor, const QString &revision);

    QLabel *Picture1;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lblDisclaimer;
    QPushButton *cmdOK;

private:
    void Form_Load();
};

} // namespace catalogue
