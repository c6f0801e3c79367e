#pragma once

#include "platform/report/reportengine.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace report {
class ReportPreview;
}

namespace shared {
class QuoteKeyGuard;
}

namespace catalogue {

// The print panel's logic: the layout options, "Print / P&review" and the filter frame.
// It works on controls the main window lays out and keeps the report engine, whose
// selection formula lasts for the run.
class PrintPanel : public QObject
{
    Q_OBJECT

public:
    struct Controls
    {
        std::array<QRadioButton *, 8> printOptions{};
        QPushButton *Command9 = nullptr;
        QComboBox *Combofields = nullptr;
        QLineEdit *FilterText = nullptr;
        QPushButton *Setfilter = nullptr;
        QPushButton *ResetFilter = nullptr;
        QLabel *Labelfilter = nullptr;
    };

    // window owns the previews and parents the messages.
    PrintPanel(QWidget *window, const Controls &controls);

    void Command9_Click();
    void Option4_Click();
    void Combofields_Click();
    void Setfilter_Click();
    void ResetFilter_Click();

    void closePreviews();
    const std::vector<QPointer<report::ReportPreview>> &previews() const { return previews_; }
    const report::ReportEngine &CrystalReport1() const { return engine_; }

private:
    void runReport(const QString &templateFile);
    void reportFailure(const report::ReportError &error) const;

    QWidget *window_;
    Controls c_;
    shared::QuoteKeyGuard *keyGuard_;
    report::ReportEngine engine_;
    std::vector<QPointer<report::ReportPreview>> previews_;
};

} // namespace catalogue
