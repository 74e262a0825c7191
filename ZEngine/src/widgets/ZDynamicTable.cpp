// ZDynamicTable: the border hit test and the resizing of the two records beside a dragged border.
#include "widgets/ZDynamicTable.h"

#include "platform/ZMouseEvent.h"

#include <algorithm>

namespace
{
// The border a press hits among records with the given tops (or lefts) and lengths: the two records'
// indices, or false. The band runs 2 pixels inside and 1 outside each record's ends.
template <typename Record, typename Start, typename Length>
bool HitBorder(const std::vector<Record*>& records, float p, Start start, Length length, int& first, int& second)
{
    const int count = static_cast<int>(records.size());
    for (int i = 0; i < count; ++i)
    {
        const float s = static_cast<float>(records[i]->*start);
        const float l = static_cast<float>(records[i]->*length);
        // For a record at 100 with length 50, the outer range is 99 to 151 and the inner one 102
        // to 148. A press between the two ranges is on a border.
        const bool inOuter = p >= s - 1.0f && p <= s - 1.0f + l + 2.0f;
        const bool inInner = p >= s + 2.0f && p <= s + 2.0f + l - 4.0f;
        if (!inOuter || inInner)
            continue;
        // The nearer end decides the pair. For the same record, 101 is near the start and picks
        // the record before it, while 149 is near the end and picks the one after.
        const int a = p - s < s + l + 2.0f - p ? i - 1 : i;
        // The table's outer edges have a record on one side only, so they cannot be dragged. The
        // outputs are left untouched unless a pair is found.
        if (a >= 0 && a + 1 < count)
        {
            first = a;
            second = a + 1;
            return true;
        }
    }
    return false;
}

// The pixels of 100 percent, from the first percent record with a share; 1 when there is none.
template <typename Record, typename Flag, typename Value, typename Length>
float HundredPercent(const std::vector<Record*>& records, Flag isPercent, Value value, Length length)
{
    for (Record* r : records)
    {
        // A record 50 pixels long with a share of 25 gives 200. The result is cut to whole pixels,
        // so 100 pixels at 30 percent give 333.
        if (r->*isPercent && r->*value > 0.0f)
            return static_cast<float>(static_cast<int>(static_cast<float>(r->*length) * 100.0f / (r->*value)));
    }
    return 1.0f;
}

// A's new length t and what it gives to B, each keeping its kind.
template <typename Record, typename Flag, typename Value, typename Length, typename Set>
void Share(Record* a, Record* b, float t, float s, Flag isPercent, Value value, Length length, Set set)
{
    // The pixels A gives up, negative when A grows. It is worked out before the setters run.
    const float d = static_cast<float>(a->*length) - t;
    const bool aPercent = a->*isPercent, bPercent = b->*isPercent;
    // Shares are moved in percent so that their sum stays the same. With s 400, A at 50 percent
    // and 200 pixels, and t 160, d is 40: A drops to 40 percent and B gains 10. In the mixed cases
    // the fixed record takes pixels and the percent one is converted through s; with both fixed, s
    // is not used.
    if (aPercent && bPercent)
    {
        (a->*set)(true, a->*value - d / s * 100.0f);
        (b->*set)(true, b->*value + d / s * 100.0f);
    }
    else if (!aPercent && bPercent)
    {
        (a->*set)(false, t);
        (b->*set)(true, b->*value + d / s * 100.0f);
    }
    else if (aPercent && !bPercent)
    {
        (b->*set)(false, static_cast<float>(b->*length) + d);
        (a->*set)(true, t / s * 100.0f);
    }
    else
    {
        (a->*set)(false, t);
        (b->*set)(false, static_cast<float>(b->*length) + d);
    }
}

// Gathers rows or columns into one form, so that the templates above serve both. The list is built
// anew for each use and not stored.
template <typename Record>
std::vector<Record*> Records(int count, Record* (ZTable::*get)(int) const, const ZTable* table)
{
    std::vector<Record*> records;
    for (int i = 0; i < count; ++i)
        records.push_back((table->*get)(i));
    return records;
}
} // namespace

ZDynamicTable::ZDynamicTable() = default;

// Rows and columns are tested separately, so a press where two borders cross starts both drags.
// Each test first checks that the press lies within the table along the border's length, as
// HitBorder looks at one axis only.
void ZDynamicTable::FindBorder(const vec2& local)
{
    const vec2 size = GetSize();
    if (mRowsResizable && local.x >= 0.0f && local.x <= size.x)
    {
        const auto rows = Records(GetRowsCount(), &ZTable::GetRow, this);
        if (HitBorder(rows, local.y, &ZTableRow::mCurrentY, &ZTableRow::mCurrentHeight, mUpperRow, mLowerRow))
            mRowDrag = true;
    }
    if (mColsResizable && local.y >= 0.0f && local.y <= size.y)
    {
        const auto cols = Records(GetColsCount(), &ZTable::GetCol, this);
        if (HitBorder(cols, local.x, &ZTableCol::mCurrentX, &ZTableCol::mCurrentWidth, mLeftCol, mRightCol))
            mColDrag = true;
    }
}

void ZDynamicTable::ResizeRows(float py)
{
    ZTableRow* a = GetRow(mUpperRow);
    ZTableRow* b = GetRow(mLowerRow);
    if (!a || !b)
        return;
    // The new height is measured from the upper row's top, so no drag start has to be stored. Each
    // row keeps at least one pixel: heights of 30 and 50 allow 1 to 79.
    const float t = std::clamp(py - static_cast<float>(a->mCurrentY), 1.0f,
                               static_cast<float>(a->mCurrentHeight + b->mCurrentHeight - 1));
    // All rows are passed, as the pixel value of 100 percent may have to come from a row outside
    // the dragged pair.
    const auto rows = Records(GetRowsCount(), &ZTable::GetRow, this);
    const float s = HundredPercent(rows, &ZTableRow::mIsHeightPercent, &ZTableRow::mHeight, &ZTableRow::mCurrentHeight);
    Share(a, b, t, s, &ZTableRow::mIsHeightPercent, &ZTableRow::mHeight, &ZTableRow::mCurrentHeight,
          &ZTableRow::SetHeight);
}

void ZDynamicTable::ResizeCols(float px)
{
    ZTableCol* a = GetCol(mLeftCol);
    ZTableCol* b = GetCol(mRightCol);
    if (!a || !b)
        return;
    // The same limits apply to widths: the left column's left edge is the origin, and both columns
    // keep at least one pixel.
    const float t = std::clamp(px - static_cast<float>(a->mCurrentX), 1.0f,
                               static_cast<float>(a->mCurrentWidth + b->mCurrentWidth - 1));
    const auto cols = Records(GetColsCount(), &ZTable::GetCol, this);
    const float s = HundredPercent(cols, &ZTableCol::mIsWidthPercent, &ZTableCol::mWidth, &ZTableCol::mCurrentWidth);
    Share(a, b, t, s, &ZTableCol::mIsWidthPercent, &ZTableCol::mWidth, &ZTableCol::mCurrentWidth,
          &ZTableCol::SetWidth);
}

void ZDynamicTable::OnMouseEvent(ZMouseEvent* event)
{
    if (event->IsHandled())
        return;
    const vec3 p = WorldToLocal(vec3(event->mPosition.x, event->mPosition.y, 0.0f));
    if (event->mType == ZMouseEventType::MouseMove)
    {
        vec2 size = GetSize();
        if (mRowDrag)
        {
            ResizeRows(p.y);
            ShouldUpdateMatrix();
            // The table's own size is unchanged; OnResize is called with it because the rows
            // inside have new shares.
            OnResize(size);
            event->SetHandled(true);
        }
        if (mColDrag)
        {
            ResizeCols(p.x);
            ShouldUpdateMatrix();
            OnResize(size);
            event->SetHandled(true);
        }
    }
    // Moves are dealt with before this test, since a move need not carry the left button.
    if (event->mButton != ZMouseButton::Left)
        return;
    if (event->mType == ZMouseEventType::MouseUp)
    {
        // Both flags are cleared together, as one press may have started both drags.
        mRowDrag = false;
        mColDrag = false;
    }
    else if (event->mType == ZMouseEventType::MouseDown)
        FindBorder(vec2(p.x, p.y));
}
