#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataControl;
}

namespace ui {
class LatestPicture;
}

namespace catalogue {

class CatalogueSession;

// The current entry's picture, scaled to its box and decoded off the UI thread, with the
// Browse and Clear Location buttons that set the link. The preview and the Pic mark follow
// the picture path box.
class PicturePreview : public QWidget
{
    Q_OBJECT

public:
    // path and mark: the bound picture path and Pic mark boxes.
    PicturePreview(const CatalogueSession &session, db::DataControl &records, QLineEdit &path,
                   QLineEdit &mark, QWidget *parent = nullptr);

    QLabel *picture() const { return imgPicture; }
    // Lie under the path box they set rather than beside the picture.
    QPushButton *browseButton() const { return Browse; }
    QPushButton *clearButton() const { return ClearL; }

    void setBrowseEnabled(bool enabled);
    // Browse and Clear Location together.
    void setLinkingEnabled(bool enabled);
    void showLinkedPicture();
    // A picture still being decoded is not shown any more.
    void cancel();
    // A change of the path box shows its picture and sets the mark; a change of another box
    // only takes away the mark of a file that is gone.
    void applyPictureRule(bool pathChanged);

    void Browse_Click();
    void ClearL_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString storedPicMark() const;
    void showPreview(const QString &path);

    db::DataControl &source_;
    QLineEdit &path_;
    QLineEdit &mark_;
    QLabel *imgPicture;  // the linked picture, scaled; a double click shows it large
    QLabel *Label3;      // says so
    QPushButton *Browse; // links a picture file and stores the link
    QPushButton *ClearL; // clears the link
    ui::LatestPicture *previewPicture_;
    QString currentPreviewPath_;
    bool previewShown_ = false;
};

} // namespace catalogue
