#ifndef VESK_GEOMETRY_RECT_2D_H
#define VESK_GEOMETRY_RECT_2D_H

#include "vesk/geometry/size_2d.h"
#include "vesk/geometry/vector_2d.h"

namespace vesk {

// An axis-aligned rectangle. The top-left corner has the smallest x and the
// smallest y; all four borders belong to the rectangle.
class Rect2D {
  public:
    Rect2D() {}
    Rect2D(const Vector2D & top_left, const Size2D & size) : M_top_left(top_left), M_size(size) {}

    const Vector2D & topLeft() const { return M_top_left; }
    double left() const { return M_top_left.x; }
    double top() const { return M_top_left.y; }
    double right() const { return left() + M_size.length(); }
    double bottom() const { return top() + M_size.width(); }
    const Size2D & size() const { return M_size; }

    bool contains(const Vector2D & p) const {
        return left() <= p.x && p.x <= right() && top() <= p.y && p.y <= bottom();
    }

  private:
    Vector2D M_top_left;
    Size2D M_size;
};

}  // namespace vesk

#endif
