#pragma once

#include "platform/report/reportengine.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace report {
class ReportPreview;
}

namespace shared {
class QuoteKeyGuard;
}

namespace catalogue {

// The "Print Screen" panel: the layout options, "Print / Previe&w" and the filter frame. It
// keeps the report engine, whose selection formula lasts for the run; the previews belong to
// the main window.
class PrintPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PrintPanel(QWidget *parent = nullptr);

    // The fields a filter may be placed on, as loading offers them.
    void fillFieldList();
    // The view's step: the caps warning blinks afresh.
    void startBlinking();

    void Command9_Click();
    void Option4_Click();
    void Combofields_Click();
    void Setfilter_Click();
    void ResetFilter_Click();
    void Timer1_Timer();

    void closePreviews();
    const std::vector<QPointer<report::ReportPreview>> &previews() const { return previews_; }

    // Which filter the next print selects with.
    enum class Filter { None = 0, Field = 1, LinkedPictures = 3 };
    Filter FilterMode() const { return filterMode_; }
    bool LinkedPicturesFilter() const { return linkedPicturesFilter_; }

private:
    QWidget *buildOptions();
    QWidget *buildFilterFrame();
    void runReport(const QString &templateFile);
    void reportFailure(const report::ReportError &error) const;

    std::array<QRadioButton *, 8> printOptions{}; // Option1(0), Option1(1), ..., Option4, Option5
    QPushButton *Command9;                        // prints or previews the chosen layout
    QComboBox *Combofields;                       // the field a filter is placed on
    QLineEdit *FilterText;                        // the filter's pattern
    QPushButton *Setfilter;
    QPushButton *ResetFilter;
    QLabel *Labelfilter; // says which filter is in force
    QLabel *CapsLock;    // the warning that blinks when the view opens
    QTimer *Timer1;      // the blink
    int BlinkCount = 1;
    Filter filterMode_ = Filter::None;
    bool linkedPicturesFilter_ = false; // set with the linked-pictures filter
    shared::QuoteKeyGuard *keyGuard_;
    report::ReportEngine engine_;
    std::vector<QPointer<report::ReportPreview>> previews_;
};

} // namespace catalogue
