// Rectangles placed into a square page in shelves (rows of one height, filled left to
// right), and given back: a freed rectangle's columns go back to its shelf for the next
// one that fits, and shelves emptied at the page's end go back to the page. Images come
// and go with scenes, so what matters is that space comes back, not the tightest fit.
#pragma once
#include <vector>

namespace eng::gles2 {

class ShelfPacker {
public:
    explicit ShelfPacker(int size) : size_(size) {}

    // A place for a w x h rectangle: false when the page has none.
    bool place(int w, int h, int* x, int* y);
    // Gives back a rectangle place() returned, with the same width.
    void free(int x, int y, int w);
    bool empty() const { return placed_ == 0; }
    int size() const { return size_; }

private:
    struct Span {
        int x, w;
    };
    struct Shelf {
        int y, h;
        std::vector<Span> open;  // free columns, sorted by x, never touching
    };
    bool takeFrom(Shelf& s, int w, int* x);

    int size_;
    int top_ = 0;  // the first row no shelf holds
    int placed_ = 0;
    std::vector<Shelf> shelves_;  // sorted by y
};

}  // namespace eng::gles2
