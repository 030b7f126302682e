#include "platform/sdl/sdl_quad_clip.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine::sdl {

namespace {

// Texels at least this share of the area's larger side are drawn piece by piece; smaller ones are cut on their
// edges, overshooting the area by at most this share.
constexpr double kLargeTexelShare = 1.0 / 16.0;

struct Point {
  double x = 0.0;
  double y = 0.0;
};

bool Finite(const Vec2 (&corners)[4]) {
  return std::all_of(std::begin(corners), std::end(corners),
                     [](const Vec2& c) { return std::isfinite(c.x) && std::isfinite(c.y); });
}

// One Sutherland-Hodgman pass: the polygon's part where `inside` holds, cut where an edge crosses the line.
template <typename Inside, typename Cross>
int ClipPass(const Point* in, int count, Point* out, Inside inside, Cross cross) {
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    const Point a = in[i], b = in[(i + 1) % count];
    const bool aIn = inside(a), bIn = inside(b);
    if (aIn) out[kept++] = a;
    if (aIn != bIn) out[kept++] = cross(a, b);
  }
  return kept;
}

// The parallelogram's part inside the rectangle: up to 8 corners (each of the 4 edges adds at most one), in `a`.
int ClipToRect(Point (&a)[8], int count, double left, double top, double right, double bottom) {
  Point b[8];
  const auto atX = [](double x) {
    return [x](Point p, Point q) { return Point{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
  };
  const auto atY = [](double y) {
    return [y](Point p, Point q) { return Point{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
  };
  count = ClipPass(
      a, count, b, [&](Point p) { return p.x >= left; }, atX(left));
  count = ClipPass(
      b, count, a, [&](Point p) { return p.x <= right; }, atX(right));
  count = ClipPass(
      a, count, b, [&](Point p) { return p.y >= top; }, atY(top));
  return ClipPass(
      b, count, a, [&](Point p) { return p.y <= bottom; }, atY(bottom));
}

// One side of the quad's parameter space: s (or t) from 0 to 1 moves the texture coordinate from `start` by `span`,
// over `texels` texels.
struct Side {
  double start = 0.0;
  double span = 0.0;
  int texels = 0;

  double Texel(double at) const { return (start + at * span) * texels; }
  double At(double texel) const { return (texel / texels - start) / span; }
  // The parameter moved out to the nearest texel edge: lower ends against the direction the texels run in.
  double ToEdge(double at, bool lower) const {
    const double texel = Texel(at);
    return At((lower == (span > 0.0)) ? std::floor(texel) : std::ceil(texel));
  }
};

}  // namespace

bool QuadFitsArea(const Vec2 (&corners)[4], const Rect& area) {
  if (!Finite(corners)) return false;
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  return maxX - minX <= area.width && maxY - minY <= area.height;
}

void CutQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], int texelsWide, int texelsHigh, const Rect& area,
             std::vector<QuadPiece>& pieces) {
  pieces.clear();
  if (!Finite(corners)) return;
  // The quad as p(s, t) = origin + s * ex + t * ey over s, t in [0, 1], in double so a quad millions of pixels
  // wide keeps its texels in place.
  const Point origin = {corners[0].x, corners[0].y};
  const Point ex = {double(corners[1].x) - corners[0].x, double(corners[1].y) - corners[0].y};
  const Point ey = {double(corners[3].x) - corners[0].x, double(corners[3].y) - corners[0].y};
  const double det = ex.x * ey.y - ex.y * ey.x;
  if (!std::isfinite(det) || det == 0.0) return;
  const Vec2 uv0 = uv[0];
  const Point du = {double(uv[1].x) - uv0.x, double(uv[1].y) - uv0.y};
  const Point dv = {double(uv[3].x) - uv0.x, double(uv[3].y) - uv0.y};
  const auto place = [&](double s, double t) {
    return Point{origin.x + s * ex.x + t * ey.x, origin.y + s * ex.y + t * ey.y};
  };
  const auto texture = [&](double s, double t) {
    return Vec2{float(uv0.x + s * du.x + t * dv.x), float(uv0.y + s * du.y + t * dv.y)};
  };

  // The area's corners in (s, t): the part of the quad over the area lies within their bounds.
  double s0 = 1.0, s1 = 0.0, t0 = 1.0, t1 = 0.0;
  const double left = area.x, top = area.y, right = double(area.x) + area.width, bottom = double(area.y) + area.height;
  for (const Point p : {Point{left, top}, Point{right, top}, Point{right, bottom}, Point{left, bottom}}) {
    const double dx = p.x - origin.x, dy = p.y - origin.y;
    const double s = (dx * ey.y - dy * ey.x) / det, t = (ex.x * dy - ex.y * dx) / det;
    s0 = std::min(s0, s), s1 = std::max(s1, s), t0 = std::min(t0, t), t1 = std::max(t1, t);
  }
  s0 = std::max(s0, 0.0), s1 = std::min(s1, 1.0), t0 = std::max(t0, 0.0), t1 = std::min(t1, 1.0);
  if (!(s0 < s1) || !(t0 < t1)) return;

  const Side alongS = {uv0.x, du.x, texelsWide};
  const Side alongT = {uv0.y, dv.y, texelsHigh};
  const bool textured = texelsWide > 0 && texelsHigh > 0 && du.y == 0.0 && dv.x == 0.0 && du.x != 0.0 && dv.y != 0.0;
  const double largeTexel = kLargeTexelShare * std::max(area.width, area.height);
  const bool largeTexels = textured && (std::hypot(ex.x, ex.y) / (std::fabs(du.x) * texelsWide) >= largeTexel ||
                                        std::hypot(ey.x, ey.y) / (std::fabs(dv.y) * texelsHigh) >= largeTexel);

  if (!largeTexels) {
    if (textured) {
      s0 = std::max(alongS.ToEdge(s0, true), 0.0), s1 = std::min(alongS.ToEdge(s1, false), 1.0);
      t0 = std::max(alongT.ToEdge(t0, true), 0.0), t1 = std::min(alongT.ToEdge(t1, false), 1.0);
    }
    QuadPiece piece;
    const double at[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
    for (int i = 0; i < 4; ++i) {
      const Point p = place(at[i][0], at[i][1]);
      piece.corners[i] = {float(p.x), float(p.y)};
      piece.uv[i] = texture(at[i][0], at[i][1]);
    }
    piece.count = 4;
    piece.quad = true;
    pieces.push_back(piece);
    return;
  }

  // Texel by texel over the part in view, each clipped to the area and sampled at its centre.
  const auto texelRange = [](const Side& side, double a, double b) {
    const double first = std::floor(std::min(side.Texel(a), side.Texel(b)));
    const double last = std::ceil(std::max(side.Texel(a), side.Texel(b)));
    return std::pair{first, last};
  };
  const auto [columnFirst, columnLast] = texelRange(alongS, s0, s1);
  const auto [rowFirst, rowLast] = texelRange(alongT, t0, t1);
  for (double column = columnFirst; column < columnLast; ++column) {
    for (double row = rowFirst; row < rowLast; ++row) {
      const double sa = std::clamp(alongS.At(column), 0.0, 1.0), sb = std::clamp(alongS.At(column + 1), 0.0, 1.0);
      const double ta = std::clamp(alongT.At(row), 0.0, 1.0), tb = std::clamp(alongT.At(row + 1), 0.0, 1.0);
      if (sa == sb || ta == tb) continue;
      Point polygon[8] = {place(sa, ta), place(sb, ta), place(sb, tb), place(sa, tb)};
      const int count = ClipToRect(polygon, 4, left, top, right, bottom);
      if (count < 3) continue;
      QuadPiece piece;
      const Vec2 centre = texture((sa + sb) * 0.5, (ta + tb) * 0.5);
      for (int i = 0; i < count; ++i) {
        piece.corners[i] = {float(polygon[i].x), float(polygon[i].y)};
        piece.uv[i] = centre;
      }
      piece.count = count;
      pieces.push_back(piece);
    }
  }
}

}  // namespace engine::sdl
