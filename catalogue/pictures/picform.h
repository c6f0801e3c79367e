#pragma once

#include "picturelist.h"
#include "platform/ui/modelessdialog.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace ui {
class LatestPicture;
}

namespace catalogue {

class CatalogueView;

// The picture viewer: one picture large in a fixed box, and after "Show only Linked Picture"
// stepping through the pictures of the whole table.
class PicForm : public ui::ModelessDialog
{
    Q_OBJECT

public:
    // The box pictures are fitted into, and the width the size message compares with.
    static constexpr QSize PictureBox{950, 634};

    // owner: the main window, which closes the viewer before it goes.
    PicForm(CatalogueView &view, QWidget *owner);

    // Set by the opener before showing the window; showing it runs Form_Load.
    QString CaptureForm;
    QString CapturePic;

    qsizetype PicIndex = 0;

    QLabel *Image2;
    QLabel *Label1;
    QPushButton *Prev;
    QPushButton *Closebutton;
    QPushButton *cmdNext;
    QMenu *Tools;
    QAction *ShowLP;
    QProgressBar *ListProgress;

    void Form_Load();
    void cmdNext_Click();
    void Prev_Click();
    void ShowLP_Click();

    // The first listed picture with exactly this path, letter case significant; 0 when none.
    qsizetype FindPictureIndex(const QString &path) const;
    bool isListReady() const { return list_ != nullptr; }
    const PictureList *pictureList() const { return list_.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void addStepKeys();
    void listFinished(std::shared_ptr<const PictureList> list);
    void showListed();
    void updateStepButtons();
    void loadPicture(const QString &path);
    void showPicture(const QImage &picture);
    void setSizeMessage(int naturalWidth);

    CatalogueView &view_;
    QString mainPath_;
    bool loaded_ = false;
    std::shared_ptr<const PictureList> list_;
    PictureListBuilder *builder_;
    ui::LatestPicture *picture_;
};

} // namespace catalogue
