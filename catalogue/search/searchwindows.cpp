#include "searchwindows.h"

#include "catalogue/store/cataloguesession.h"
#include "gotoform.h"
#include "orderbyform.h"
#include "queryform.h"
#include "search.h"

namespace catalogue {
namespace {

void bringForward(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

SearchWindows::SearchWindows(CatalogueView &view, CatalogueSession &session, QWidget &mainWindow)
    : view_(view), session_(session), mainWindow_(mainWindow)
{
}

// The query builder has no owner and the search window may have none, so both are deleted here; a
// null pointer is harmless.
SearchWindows::~SearchWindows()
{
    delete queryForm_;
    delete search_;
}

Search &SearchWindows::showSearch(bool ownedByMainWindow)
{
    // The ownership choice counts only on creation; an existing window keeps its owner.
    if (!search_)
        search_ = new Search(view_, session_, ownedByMainWindow ? &mainWindow_ : nullptr);
    search_->disableWithinResults();
    bringForward(search_);
    return *search_;
}

void SearchWindows::closeSearch()
{
    if (Search *closing = search_.data()) {
        // Cleared before closing because deletion is deferred, and showSearch would otherwise find
        // the dying window.
        search_.clear();
        closing->close();
    }
}

void SearchWindows::showQueryBuilder()
{
    if (!queryForm_)
        queryForm_ = new QueryForm(view_, session_);
    queryForm_->show();
    queryForm_->raise();
}

void SearchWindows::showOrder()
{
    if (!orderForm_)
        orderForm_ = new OrderByForm(view_, &mainWindow_);
    bringForward(orderForm_);
}

void SearchWindows::showGoto()
{
    if (!gotoForm_)
        gotoForm_ = new Gotoform(session_, &mainWindow_);
    bringForward(gotoForm_);
}

void SearchWindows::closeAll()
{
    for (QWidget *window :
         std::initializer_list<QWidget *>{queryForm_, search_, gotoForm_, orderForm_}) {
        if (window)
            window->close();
    }
}

} // namespace catalogue
