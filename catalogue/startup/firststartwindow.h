#pragma once

#include <QDialog>

class QPushButton;
class QVBoxLayout;

namespace catalogue {

// The first start in a folder without a catalogue asks once what to begin with: a backup put
// back by the recovery utility, the old program's catalogue brought in, or an empty one.
class FirstStartWindow : public QDialog
{
    Q_OBJECT

public:
    enum class Choice { Leave, RestoreBackup, BringInOld, StartEmpty };

    // folder is where the catalogue is kept; lost says the program's own folder lost it.
    FirstStartWindow(const QString &folder, bool lost, QWidget *parent = nullptr);

    // Shows the window modal; Leave when the user closed it.
    Choice ask();

private:
    QPushButton *addChoice(Choice choice, const char *name, const QString &caption,
                           const QString &description);

    QVBoxLayout *choices_;
};

} // namespace catalogue
