#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;

namespace catalogue {

// Asks which of the eight copyable fields a new entry takes over from the current one.
class CopySelect : public QDialog
{
    Q_OBJECT

public:
    explicit CopySelect(QWidget *parent = nullptr);

    std::array<QCheckBox *, 8> Check1{};
    QPushButton *Command1;
    QPushButton *Command2;
    QPushButton *Command3;

    std::array<bool, 8> ticked() const;

private:
    void setAll(bool checked);
};

} // namespace catalogue
