#include "lookup/Paging.h"

namespace lookup {

Paging::Paging(engine::Recordset& rows, engine::Bookmark& firstRecord, rt::ScrollBar& bar)
    : rows_(rows), first_(firstRecord), bar_(bar)
{
    bar_.setMin(0);
    bar_.setSmallChange(1);
    bar_.setLargeChange(kPageRows);
    // The list pages from the keyboard too: its scroll bar is a stop of the Tab key.
    bar_.setTabStop(true);
}

void Paging::keepFirstRecord()
{
    first_ = isEmpty() ? engine::Bookmark{} : rows_.bookmark();
}

int Paging::rowCount() const
{
    return rows_.isOpen() ? rows_.RecordCount() : 0;
}

bool Paging::isEmpty() const
{
    return rowCount() == 0;
}

void Paging::setScrollRange()
{
    // A list of fifteen rows or fewer gives a range of 0; the scroll bar counts past 32,767 rows
    // by spreading its positions.
    bar_.setRowRange(rowCount() - kPageRows);
}

int Paging::scrolledRow() const
{
    return bar_.Row();
}

bool Paging::moveToRow(int row)
{
    if (isEmpty() || !first_.isSet())
        return false;
    rows_.Move(row, first_);
    return true;
}

void Paging::showPageOnScroll(std::function<void()> showPage)
{
    auto show = [this, showPage = std::move(showPage)] {
        if (moveToScrolledRow())
            showPage();
    };
    bar_.Change = show;
    bar_.Scroll = show;
}

int Paging::fillPage(engine::Recordset& rows, const std::function<void(int row)>& fillRow,
                     const std::function<void(int row)>& hideRow)
{
    int filled = 0;
    for (int i = 0; i < kPageRows; ++i) {
        if (rows.EOF_()) {
            hideRow(i);
            continue;
        }
        fillRow(i);
        ++filled;
        rows.MoveNext();
    }
    return filled;
}

void Paging::backToTopRow(engine::Recordset& rows, bool pageEndedList)
{
    if (pageEndedList) {
        if (rows.RecordCount() > 0)
            rows.MoveFirst();
        return;
    }
    // The result stands just after the page's last row: at the end of the list no record is
    // current to count back from, so the count starts at the last record.
    if (rows.EOF_()) {
        rows.MovePrevious();
        rows.Move(-(kPageRows - 1));
    } else {
        rows.Move(-kPageRows);
    }
}

}  // namespace lookup
