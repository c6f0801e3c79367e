#pragma once

#include <QGroupBox>
#include <array>
#include <functional>

class QLineEdit;
class QPushButton;

namespace db {
class DataControl;
}

namespace catalogue {

// Where the slide is kept and its quality, bound to the current entry, and the button that
// shows or hides them. The choice is remembered in the settings file.
class SlidePanel : public QGroupBox
{
    Q_OBJECT

public:
    // save writes the settings file; false when it cannot be written.
    SlidePanel(db::DataControl &source, std::function<bool()> save, QWidget *parent = nullptr);

    // Lies among the detail panel's buttons rather than in the frame.
    QPushButton *toggleButton() const { return Usebutton; }
    QString caption() const { return caption_; }
    // The caption as read from the settings file; the boxes show with "Not &use Slide Info".
    void setCaption(const QString &caption);
    void setBoxesEditable(bool editable);
    // Binds the boxes; after the detail boxes, so the Pic mark is set first.
    void bind();

    void Usebutton_Click();

private:
    void showCaption(const QString &caption);

    db::DataControl &source_;
    std::function<bool()> save_;
    std::array<QLineEdit *, 4> Text1{}; // box, tray, position in tray, quality
    QPushButton *Usebutton;             // shows or hides the frame; its caption says which
    QString caption_;                   // as shown on Usebutton and kept in the settings file
};

} // namespace catalogue
