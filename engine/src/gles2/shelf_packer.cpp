#include "shelf_packer.h"

#include <algorithm>

namespace eng::gles2 {

namespace {
// Shelves are made a little taller than asked, so that images of nearly one height share
// them once the first has gone.
int shelfHeightFor(int h) { return (h + 7) / 8 * 8; }
}  // namespace

bool ShelfPacker::takeFrom(Shelf& s, int w, int* x) {
    for (auto it = s.open.begin(); it != s.open.end(); ++it) {
        if (it->w < w) continue;
        *x = it->x;
        it->x += w;
        it->w -= w;
        if (it->w == 0) s.open.erase(it);
        return true;
    }
    return false;
}

bool ShelfPacker::place(int w, int h, int* x, int* y) {
    if (w <= 0 || h <= 0 || w > size_ || h > size_) return false;
    const int wanted = shelfHeightFor(h);
    const auto fits = [w, h](const Shelf& s) {
        return s.h >= h && std::any_of(s.open.begin(), s.open.end(), [w](const Span& o) { return o.w >= w; });
    };
    // The lowest shelf that fits without wasting more than half of its height; then a new
    // shelf; then the lowest shelf tall enough.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (fits(s) && s.h <= wanted + wanted / 2 && (!best || s.h < best->h)) best = &s;
    if (!best && size_ - top_ >= h) {
        shelves_.push_back({top_, std::min(wanted, size_ - top_), {{0, size_}}});
        top_ += shelves_.back().h;
        best = &shelves_.back();
    }
    if (!best)
        for (Shelf& s : shelves_)
            if (fits(s) && (!best || s.h < best->h)) best = &s;
    if (!best || !takeFrom(*best, w, x)) return false;
    *y = best->y;
    ++placed_;
    return true;
}

void ShelfPacker::free(int x, int y, int w) {
    auto shelf = std::find_if(shelves_.begin(), shelves_.end(), [y](const Shelf& s) { return s.y == y; });
    if (shelf == shelves_.end() || w <= 0) return;
    std::vector<Span>& open = shelf->open;
    auto at = std::lower_bound(open.begin(), open.end(), x, [](const Span& s, int v) { return s.x < v; });
    at = open.insert(at, Span{x, w});
    // Joined with the free columns on either side.
    if (at + 1 != open.end() && at->x + at->w == (at + 1)->x) {
        at->w += (at + 1)->w;
        open.erase(at + 1);
    }
    if (at != open.begin() && (at - 1)->x + (at - 1)->w == at->x) {
        (at - 1)->w += at->w;
        open.erase(at);
    }
    --placed_;
    // Empty shelves at the end give their rows back.
    while (!shelves_.empty()) {
        const Shelf& last = shelves_.back();
        if (last.open.size() != 1 || last.open[0].w != size_) break;
        top_ = last.y;
        shelves_.pop_back();
    }
}

}  // namespace eng::gles2
