#pragma once
// How every paged list of the program shows its result fifteen rows at a time under a vertical
// scroll bar: the index (also with a search result), the history, the water-reactive list and the
// distances table.
//
// The result set holds all the rows of the list; paging never runs the query again. The bookmark
// of the result's first record is kept when the result is opened or read again, and a page is
// found by counting its top row from there. The scroll bar's position names that top row: its
// arrows move one row, its trough one page, and its last position shows the last fifteen rows.
// A list longer than the scroll bar can count (values stop at 32,767) still reaches every row:
// the scroll bar then spreads its positions over the rows (see rt::ScrollBar::setRowRange).
//
// A window keeps one Paging next to its scroll bar; it holds references only, so the result set
// and the bookmark may be replaced (a new search, a requery) while it stays.
#include <functional>

#include "engine/Database.h"
#include "runtime/Controls.h"

namespace lookup {

class Paging {
public:
    static constexpr int kPageRows = 15;

    // Sets the scroll bar's steps: an arrow moves one row, the trough one page; the keys move it
    // as the arrows, the trough and its ends do, once Tab or a click has given it the focus.
    Paging(engine::Recordset& rows, engine::Bookmark& firstRecord, rt::ScrollBar& bar);

    // Right after the result was opened or read again, while it stands on its first record: keeps
    // that record's bookmark (none for an empty result, which is never paged).
    void keepFirstRecord();

    int rowCount() const;
    bool isEmpty() const;
    // The whole list fits on one page: it has nothing to scroll.
    bool fitsOnePage() const { return rowCount() <= kPageRows; }

    // The scroll bar's range: from the first row to the top row of the last full page
    // (0 for a list of fifteen rows or fewer).
    void setScrollRange();

    // The top row the scroll bar names, counted from 0 (while the thumb is dragged: the thumb's).
    int scrolledRow() const;

    // Moves the result to the record `row` rows after its first one. False, and nothing moves,
    // when there is nothing to move in (no result, an empty one, or no first record kept).
    bool moveToRow(int row);
    // Moves the result to the top row the scroll bar names.
    bool moveToScrolledRow() { return moveToRow(scrolledRow()); }

    // From now on the list shows the page the scroll bar names whenever its value changes (in
    // code too) and while its thumb is dragged, so that the rows follow the thumb: the result
    // moves to the page's top row and `showPage` fills the rows from there. Nothing is shown
    // when there is nothing to move in.
    void showPageOnScroll(std::function<void()> showPage);

    // Fills a page from the result's current record on: `fillRow(i)` for each row that has a
    // record, after which the result moves to the next record, and `hideRow(i)` for each row
    // past the end of the list. Returns how many rows were filled.
    static int fillPage(engine::Recordset& rows, const std::function<void(int row)>& fillRow,
                        const std::function<void(int row)>& hideRow);

    // After a page of `rows` was filled from its top row on (the result now stands after the
    // page's last row): moves back to the page's top row. A page that ended the list is the
    // first page: the scroll range never lets a later page run short.
    static void backToTopRow(engine::Recordset& rows, bool pageEndedList);

private:
    engine::Recordset& rows_;
    engine::Bookmark& first_;
    rt::ScrollBar& bar_;
};

}  // namespace lookup
