#pragma once

#include <QPointer>

class QWidget;

namespace catalogue {

class CatalogueSession;
class CatalogueView;
class Gotoform;
class OrderByForm;
class QueryForm;
class Search;

// The search, query builder, go-to and order windows of one main window: at most one of
// each, brought forward when asked for again, and all gone when the main window goes.
class SearchWindows
{
public:
    // mainWindow owns the go-to and order windows, and the search window when asked to.
    SearchWindows(CatalogueView &view, CatalogueSession &session, QWidget &mainWindow);
    // The windows without owner go as well, so none outlives the main window.
    ~SearchWindows();
    SearchWindows(const SearchWindows &) = delete;
    SearchWindows &operator=(const SearchWindows &) = delete;

    // The search screen, owned by the main window or standing alone; searching within the
    // last result is off until a search is made in it.
    Search &showSearch(bool ownedByMainWindow);
    // The window closing now is not shown again: the next search gets a fresh one.
    void closeSearch();
    void showQueryBuilder();
    void showOrder();
    void showGoto();
    void closeAll();

private:
    CatalogueView &view_;
    CatalogueSession &session_;
    QWidget &mainWindow_;
    QPointer<Search> search_;
    QPointer<QueryForm> queryForm_;
    QPointer<Gotoform> gotoForm_;
    QPointer<OrderByForm> orderForm_;
};

} // namespace catalogue
