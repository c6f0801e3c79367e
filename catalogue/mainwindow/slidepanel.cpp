/*
 * Shows four slide fields bound to the current entry, with a button that hides or shows them. The
 * button's caption is also the state: a click reads caption_ to decide which way to switch.
 * setCaption applies a caption without saving, while a click changes the panel first and then
 * calls save_.
 */
#include "slidepanel.h"

#include "platform/dbwidgets/datacontrol.h"
#include "platform/ui/namedwidgets.h"
#include "platform/ui/readonlylook.h"
#include "shared/errorboundary.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace catalogue {
namespace {
const QString UseSlideInfo = QStringLiteral("&Use Slide Info");
const QString NotUseSlideInfo = QStringLiteral("Not &use Slide Info");
} // namespace

SlidePanel::SlidePanel(db::DataControl &source, std::function<bool()> save, QWidget *parent)
    : QGroupBox(QStringLiteral("Slide Info"), parent), source_(source), save_(std::move(save)),
      Usebutton(ui::button(QStringLiteral("Usebutton"), NotUseSlideInfo)), caption_(NotUseSlideInfo)
{
    setObjectName(QStringLiteral("SlideInfo"));
    static const char *const Captions[] = {
        "Slide Box Number:", "Slide Tray Number:", "Position Slide in Tray:", "Quality:"};
    auto *slide = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        Text1[i] = ui::named(new QLineEdit, ui::indexed("Text1", i));
        QLabel *caption = ui::label(ui::indexed("slideLabel", i), QString::fromUtf8(Captions[i]));
        caption->setBuddy(Text1[i]);
        ui::showReadOnlyDistinctly(Text1[i]);
        // Two caption and box pairs to a row: field 3 has its caption in row 1, column 2 and its
        // box in column 3.
        slide->addWidget(caption, i / 2, (i % 2) * 2);
        slide->addWidget(Text1[i], i / 2, (i % 2) * 2 + 1);
    }
    shared::connectGuarded(Usebutton, &QPushButton::clicked, this, &SlidePanel::Usebutton_Click);
}

void SlidePanel::setCaption(const QString &caption)
{
    showCaption(caption);
    // The caption names what a click will do, so "Not &use Slide Info" goes with visible boxes;
    // any other text hides them.
    setVisible(caption == NotUseSlideInfo);
}

void SlidePanel::showCaption(const QString &caption)
{
    caption_ = caption;
    Usebutton->setText(caption);
}

void SlidePanel::setBoxesEditable(bool editable)
{
    for (QLineEdit *box : Text1)
        source_.setEditable(box, editable);
}

void SlidePanel::bind()
{
    // Must keep the order of Captions in the constructor, since the index alone ties a box to its
    // column.
    static const char *const Columns[] = {"SlideBox", "SlideTray", "SlidePos", "Quality"};
    for (int i = 0; i < 4; ++i)
        source_.bind(Text1[i], QString::fromUtf8(Columns[i]));
}

// A switch that cannot be remembered is put back, so what the user sees matches what the
// next start will read.
void SlidePanel::Usebutton_Click()
{
    const QString before = caption_;
    // isHidden looks at this panel's own state, so it is right even while an outer panel is off
    // screen.
    const bool wasHidden = isHidden();
    const bool show = before != NotUseSlideInfo;
    setVisible(show);
    showCaption(show ? NotUseSlideInfo : UseSlideInfo);
    // Called after the caption has changed, so a save that reads caption() gets the new state.
    if (!save_()) {
        showCaption(before);
        setHidden(wasHidden);
    }
}

} // namespace catalogue
