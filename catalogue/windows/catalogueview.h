#pragma once

#include <QString>

namespace catalogue {

// The main window's views, in the order of its tabs.
enum class View {
    Main,
    EditMain,
    Detail,
    EditDetail,
    Search,
    ThumbGrid,
    Refresh,
    Print,
    Stats,
    About,
    Web,
    Help,
    Exit
};

// All that the search, query builder, go-to, order and picture windows may ask of the main
// window.
// The main window outlives them: it closes and deletes them when it goes.
class CatalogueView
{
public:
    // The title from the record count, then the position text; the position text follows
    // the current entry by itself.
    virtual void refreshCounters() = 0;
    // No position text, as after the catalogue was emptied.
    virtual void clearPositionText() = 0;
    virtual void selectView(View view) = 0;
    // The next (+1) or previous (-1) view, as Ctrl+PgDn and Ctrl+PgUp choose it in the main
    // window, which then has the keyboard.
    virtual void stepView(int direction) = 0;
    // One of the seven orders by the exact text of an order box; other texts change nothing.
    virtual bool performOrder(const QString &caption) = 0;
    // The search screen, owned by the main window or standing alone; one at a time.
    virtual void showSearch(bool ownedByMainWindow) = 0;
    // Closes the search screen; the next one is a fresh window.
    virtual void closeSearch() = 0;
    virtual void showQueryBuilder() = 0;
    // A search result may be edited: the grid's pop-up menu offers Delete.
    virtual void allowPopupDelete() = 0;
    // The current entry's picture path as its detail box shows it, untrimmed.
    virtual QString currentPicturePath() const = 0;
    // The picture viewer on one picture; a viewer already open closes first.
    virtual void showPictureViewer(const QString &caption, const QString &path) = 0;
    // Gives the main window the focus.
    virtual void activateCatalogue() = 0;

protected:
    ~CatalogueView() = default;
};

} // namespace catalogue
