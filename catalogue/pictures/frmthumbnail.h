#pragma once

#include "picturelist.h"
#include "platform/ui/modelessdialog.h"

#include <array>
#include <atomic>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class LatestPicture;
}

namespace catalogue {

class CatalogueSession;
class CatalogueView;

// The thumbnail browser: the pictures of the whole table nine at a time. A double click
// opens the viewer, a right click finds the entry in the main window's edit detail view, and
// the mouse wheel pages.
class frmThumbnail : public ui::ModelessDialog
{
    Q_OBJECT

public:
    static constexpr int Cells = 9;

    // owner: the main window, which closes the browser before it goes.
    frmThumbnail(CatalogueView &view, CatalogueSession &session, QWidget *owner);
    ~frmThumbnail() override;

    std::array<QLabel *, Cells> imgThumb{};
    std::array<QLabel *, Cells> lblThumb{}; // the registration under each picture
    QPushButton *cmdPrev;
    QPushButton *cmdNext;
    QPushButton *cmdClose;
    QProgressBar *ListProgress;

    qsizetype PageStart = 0;

    void Form_Load();
    void cmdNext_Click();
    void cmdPrev_Click();
    void ShowThumbPage(qsizetype start);
    void imgThumb_DblClick(int index);
    void imgThumb_MouseDown(int index, Qt::MouseButton button);

    bool isListReady() const { return list_ != nullptr; }
    const PictureList *pictureList() const { return list_.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void listFinished(std::shared_ptr<const PictureList> list);
    void requestPage();
    void cellReady(int cell, const QImage &picture);
    bool thumbKeyPressed(int index, int key);
    void prefetchNextPage();
    void cancelPictures();
    QSize cellPixels() const;

    CatalogueView &view_;
    CatalogueSession &session_;
    std::shared_ptr<const PictureList> list_;
    PictureListBuilder *builder_;
    std::array<ui::LatestPicture *, Cells> pictures_{};
    int waitingCells_ = 0;
    QSize requestedSize_;
    // Prefetch work checks this before it starts, so a page left behind costs nothing.
    std::shared_ptr<std::atomic<quint64>> page_ = std::make_shared<std::atomic<quint64>>(0);
};

} // namespace catalogue
