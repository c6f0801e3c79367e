#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QScrollBar;

namespace db {
class DataControl;
}

namespace ui {
class LatestPicture;
}

namespace catalogue {

// Five entries at a time with their thumbnails, paged by a scroll bar over the record source.
// While it shows, it follows the source: a search, a refresh or another order shows the new
// set from its first entry, and entries added, removed or changed show at once.
class ThumbGridPanel : public QWidget
{
    Q_OBJECT

public:
    explicit ThumbGridPanel(db::DataControl &source, QWidget *parent = nullptr);

    // The view's step: the scroll range from the count, and the first page.
    void showFirstPage();

private:
    static constexpr int Rows = 5;

    void Gridscroll_Change();
    void followNewSource();
    void followChangedRows();
    void followChangedRow(qint64 position);
    qint64 setScrollRange();
    void showPage(qint64 first);
    void loadThumbnails(const QStringList &paths);

    db::DataControl &data_;
    std::array<QWidget *, Rows> FRAMEA{}; // one entry's row
    std::array<QLabel *, Rows> MaatLBL{}; // airline
    std::array<QLabel *, Rows> LandLBL{}; // country
    std::array<QLabel *, Rows> TypeLBL{}; // type
    std::array<QLabel *, Rows> RegiLBL{}; // registration
    std::array<QLabel *, Rows> Thumb{};   // the picture, fitted in the cell
    QScrollBar *Gridscroll;               // the first row's record position
    QLabel *GridLBL;                      // the warning that large pictures are slow
    std::array<ui::LatestPicture *, Rows> pictures_{};
};

} // namespace catalogue
