#pragma once

#include "picturelist.h"
#include "platform/ui/modelessdialog.h"

#include <optional>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace ui {
class LatestPicture;
}

namespace catalogue {

class CatalogueView;

// The picture viewer: one picture large, fitted to the window or zoomed, and after "Show only
// Linked Picture" stepping through the pictures of the whole table.
class PicForm : public ui::ModelessDialog
{
    Q_OBJECT

public:
    // The box pictures are fitted into when the screen has room for it, and the width the size
    // message compares with.
    static constexpr QSize PictureBox{950, 634};
    // The smallest box the window can be shrunk to, so it fits small and scaled screens.
    static constexpr QSize SmallestPictureBox{380, 254};

    // owner: the main window, which closes the viewer before it goes.
    PicForm(CatalogueView &view, QWidget *owner);

    // Set by the opener before showing the window; showing it runs Form_Load.
    QString CaptureForm;
    QString CapturePic;

    qsizetype PicIndex = 0;

    QLabel *Image2;
    QScrollArea *PictureArea; // holds Image2, scrolled when the picture is larger than it
    QLabel *Label1;
    QPushButton *Prev;
    QPushButton *Closebutton;
    QPushButton *cmdNext;
    QMenu *Tools;
    QAction *ShowLP;
    QMenu *ViewMenu;
    QAction *ZoomIn;
    QAction *ZoomOut;
    QAction *FitToWindow;
    QAction *ActualSize;
    QAction *FullScreen;
    QProgressBar *ListProgress;

    void Form_Load();
    void cmdNext_Click();
    void Prev_Click();
    void ShowLP_Click();

    // The first listed picture with exactly this path, letter case significant; 0 when none.
    qsizetype FindPictureIndex(const QString &path) const;
    bool isListReady() const { return list_ != nullptr; }
    const PictureList *pictureList() const { return list_.get(); }

    // The size the window opens at on a screen with this much room: the picture in
    // PictureBox when it fits, else as large as the room allows with the frame around it.
    QSize defaultSize(const QSize &available) const;
    // Screen pixels per picture pixel; 0 while the picture is fitted to the window.
    double zoom() const { return zoom_; }

    // Esc leaves full screen; otherwise it closes the viewer.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void buildViewMenu(QMenu *menu);
    void addStepKeys();
    void listFinished(std::shared_ptr<const PictureList> list);
    void showListed();
    void updateStepButtons();
    void loadPicture(const QString &path);
    void showPicture(const QImage &picture);
    void showDecoded();
    void decodeSharperFor(const QSize &shown);
    QSize fitBox() const;
    double fitScale() const;
    void stepZoom(int direction);
    void setZoom(double zoom);
    void toggleFullScreen();
    bool dragPicture(QEvent *event);
    void setSizeMessage(int naturalWidth);

    CatalogueView &view_;
    QString mainPath_;
    QString shownPath_;
    // The picture as last decoded, no larger than it was to be shown, and its own size.
    QImage decoded_;
    QSize natural_;
    double zoom_ = 0;
    std::optional<QPointF> dragFrom_;
    bool loaded_ = false;
    std::shared_ptr<const PictureList> list_;
    PictureListBuilder *builder_;
    ui::LatestPicture *picture_;
};

} // namespace catalogue
