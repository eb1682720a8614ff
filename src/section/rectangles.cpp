#include "section/rectangles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kolbrant {

namespace {

constexpr std::uint32_t kNone = UINT32_MAX;

// The four ways along a grid line, counter-clockwise from the right.
enum Way : std::uint32_t { kRight, kUp, kLeft, kDown };

// Working storage: on the stack for a template's few rectangles, on the heap
// beyond.
template <typename T, std::size_t N>
class Buffer {
 public:
  T* take(std::size_t size) {
    if (size <= N) return small_.data();
    heap_.resize(size);
    return heap_.data();
  }

 private:
  std::array<T, N> small_;
  std::vector<T> heap_;
};

// The distinct positions of the rectangles' sides along one axis, each
// cluster of positions that differ by rounding alone (a few units in the last
// place of the larger) taken as its first: sorts `sides`, writes each side's
// position index to index[its slot] and the distinct positions to the front
// of `sides`. Returns how many there are.
struct Side {
  double at;
  std::uint32_t slot;
};
std::uint32_t distinct(Side* sides, std::size_t n, std::uint32_t* index) {
  if (n > 16) {
    std::sort(sides, sides + n, [](const Side& a, const Side& b) { return a.at < b.at; });
  } else {
    for (std::size_t i = 1; i < n; ++i) {
      const Side x = sides[i];
      std::size_t k = i;
      for (; k > 0 && sides[k - 1].at > x.at; --k) sides[k] = sides[k - 1];
      sides[k] = x;
    }
  }
  std::uint32_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double at = sides[i].at, last = kept == 0 ? at : sides[kept - 1].at;
    if (kept == 0 || at - last > 0x1p-48 * std::max(std::abs(at), std::abs(last))) {
      sides[kept++].at = at;
    }
    index[sides[i].slot] = kept - 1;
  }
  return kept;
}

// A template has at most a handful of rectangles: room for them on the stack.
constexpr std::size_t kFew = 4, kPositions = 2 * kFew, kCells = (kPositions + 1) * (kPositions + 1);

// The filled cells of the grid of positions and the boundary between them and
// the empty ones, walked from corner to corner. Cell (i, j) lies between
// positions i and i + 1 along u and j and j + 1 along v, and the grid has an
// empty margin cell all round; corner (i, j) is position i along u, j along
// v. An edge of the boundary is a corner and the way it leaves it, directed
// so that the filled cell lies on its left: outer boundaries run
// counter-clockwise, holes clockwise.
// The way of a set that holds one, and how many a set holds (two at most).
constexpr std::array<unsigned char, 16> kWayOf = {0, kRight, kUp, 0, kLeft, 0, 0, 0, kDown};
constexpr std::array<unsigned char, 16> kWayCount = {0, 1, 1, 2, 1, 2, 2, 3,
                                                     1, 2, 2, 3, 2, 3, 3, 4};

// The ways out of a corner by the four cells around it (Grid::around): along
// a side with a filled cell on its left and an empty one on its right.
constexpr std::array<unsigned char, 16> kLeaving = [] {
  std::array<unsigned char, 16> ways{};
  for (unsigned k = 0; k < 16; ++k) {
    const unsigned sw = k & 1, se = k >> 1 & 1, nw = k >> 2 & 1, ne = k >> 3 & 1;
    ways[k] = static_cast<unsigned char>((ne & ~se & 1u) << kRight | (nw & ~ne & 1u) << kUp |
                                         (sw & ~nw & 1u) << kLeft | (se & ~sw & 1u) << kDown);
  }
  return ways;
}();

// Whether the boundary turns at a corner, by the four cells around it: not
// where two cells side by side are filled and the other two empty.
constexpr std::array<unsigned char, 16> kTurns = {0, 1, 1, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0};

class Grid {
 public:
  Grid(unsigned char* cells, std::uint32_t positions_u) : cells_(cells), width_(positions_u + 1) {}

  // The cell (i, j) with the margin, and the index of one in the store.
  std::uint32_t cell(std::uint32_t i, std::uint32_t j) const { return (j + 1) * width_ + i + 1; }
  void fill(std::uint32_t i, std::uint32_t j) { cells_[cell(i, j)] = 1; }
  bool filled(std::uint32_t index) const { return cells_[index] != 0; }
  std::uint32_t width() const { return width_; }

  // The cells of the row of corners j, below (bit 0) and above (bit 2) them,
  // at column i: corner (i, j) has column i on its west and i + 1 on its
  // east, so that its four cells are column(i) | column(i + 1) << 1.
  unsigned column(std::uint32_t i, std::uint32_t j) const {
    const unsigned char* below = cells_ + j * width_ + i;
    return below[0] | below[width_] << 2;
  }
  // The filled cell on the left of the edge leaving corner (i, j) by `way`.
  std::uint32_t left_of(std::uint32_t i, std::uint32_t j, std::uint32_t way) const {
    const std::uint32_t sw = j * width_ + i;
    constexpr std::uint32_t kRow = 0, kUpRow = 1;
    switch (way) {
      case kRight:
        return sw + kUpRow * width_ + 1;  // north-east
      case kUp:
        return sw + kUpRow * width_;  // north-west
      case kLeft:
        return sw + kRow;  // south-west
    }
    return sw + 1;  // south-east
  }

 private:
  unsigned char* cells_;
  std::uint32_t width_;
};

// The parts of the union: its filled cells joined side to side, a number for
// each cell (those of the margin and the empty ones too).
std::vector<std::uint32_t> parts_of(const Grid& grid, std::size_t cells) {
  std::vector<std::uint32_t> part(cells, kNone), stack;
  std::uint32_t parts = 0;
  for (std::uint32_t k = 0; k < cells; ++k) {
    if (!grid.filled(k) || part[k] != kNone) continue;
    part[k] = parts;
    stack.push_back(k);
    while (!stack.empty()) {
      const std::uint32_t c = stack.back();
      stack.pop_back();
      // The margin is empty: a filled cell's neighbours are all in the grid.
      for (const std::uint32_t next : {c + 1, c - 1, c + grid.width(), c - grid.width()}) {
        if (grid.filled(next) && part[next] == kNone) {
          part[next] = parts;
          stack.push_back(next);
        }
      }
    }
    ++parts;
  }
  return part;
}

// The boundary of a union follows from the order of the rectangles' sides
// along each axis alone (which positions are distinct and which sides lie
// at each), and a template's rectangles keep that order from one section to
// the next: a schedule of a thousand L columns walks the same boundary a
// thousand times. The last few single outlines are kept by that order, as
// the corners' position indices; a section whose sides fall in a kept order
// is read off it, each corner at its own positions, as the walk would have
// written them. Eight: a schedule of every template in turn keeps them all.
constexpr std::size_t kKnownCorners = 24, kKnownOutlines = 8;
struct KnownOutline {
  std::uint32_t count = 0;  // of rectangles; 0 for none kept
  // Along each axis the sides' slots in sorted order, and the distinct
  // position each of them lies at.
  std::array<unsigned char, kPositions> u_order, v_order, u_index, v_index;
  std::uint32_t corners = 0;
  std::array<unsigned char, kKnownCorners> corner_u, corner_v;
};
class KnownOutlines {
 public:
  // The outline kept for sides in this order, with the distinct positions
  // written to u_at and v_at; null when none is.
  const KnownOutline* find(const Side* us, const Side* vs, std::uint32_t count, double* u_at,
                           double* v_at) const {
    for (const KnownOutline& known : kept_) {
      if (known.count == count &&
          same_order(us, 2 * count, known.u_order.data(), known.u_index.data(), u_at) &&
          same_order(vs, 2 * count, known.v_order.data(), known.v_index.data(), v_at)) {
        return &known;
      }
    }
    return nullptr;
  }
  void keep(const KnownOutline& outline) {
    kept_[next_] = outline;
    next_ = (next_ + 1) % kKnownOutlines;
  }

 private:
  // Whether the sides (by slot) sort as `order` and fall into distinct
  // positions as `index` says, as distinct() would find them: ascending,
  // each cluster from its first. Equal sides lie in one cluster whichever
  // comes first, so that their order among themselves does not matter.
  static bool same_order(const Side* sides, std::size_t n, const unsigned char* order,
                         const unsigned char* index, double* at) {
    double first = sides[order[0]].at;
    at[0] = first;
    for (std::size_t k = 1; k < n; ++k) {
      const double before = sides[order[k - 1]].at, here = sides[order[k]].at;
      if (!(before <= here)) return false;
      const bool apart = here - first > 0x1p-48 * std::max(std::abs(here), std::abs(first));
      if (apart != (index[k] != index[k - 1])) return false;
      if (apart) {
        first = here;
        at[index[k]] = first;
      }
    }
    return true;
  }

  std::array<KnownOutline, kKnownOutlines> kept_{};
  std::size_t next_ = 0;
};
KnownOutlines& known_outlines() {
  thread_local KnownOutlines outlines;
  return outlines;
}

}  // namespace

SectionGeometry union_of_rectangles(std::span<const Rectangle> rectangles) {
  const std::size_t n = rectangles.size();
  // Each rectangle's sides along u (and v): slot 2k its lower, 2k + 1 its upper.
  Buffer<Side, kPositions> u_buffer, v_buffer;
  Side* const us = u_buffer.take(2 * n);
  Side* const vs = v_buffer.take(2 * n);
  // A part whose area does not register beside the largest one's, below its
  // last bit (a leg a hundred-thousandth of a millimetre thick and a
  // thousand kilometres long, as much as one of none), adds nothing.
  double largest = 0;
  for (const Rectangle& r : rectangles) largest = std::max(largest, std::abs(r.width * r.height));
  std::uint32_t count = 0;
  for (const Rectangle& r : rectangles) {
    const double u1 = r.u + r.width, v1 = r.v + r.height;
    if (!std::isfinite(r.u) || !std::isfinite(r.v) || !std::isfinite(u1) || !std::isfinite(v1)) {
      return {};
    }
    if (r.width == 0 || r.height == 0 || !(std::abs(r.width * r.height) > 0x1p-53 * largest)) {
      continue;
    }
    us[2 * count] = {std::min(r.u, u1), 2 * count};
    us[2 * count + 1] = {std::max(r.u, u1), 2 * count + 1};
    vs[2 * count] = {std::min(r.v, v1), 2 * count};
    vs[2 * count + 1] = {std::max(r.v, v1), 2 * count + 1};
    ++count;
  }
  if (count == 0) return {};

  if (count <= kFew) {
    std::array<double, kPositions> u_at, v_at;
    if (const KnownOutline* known =
            known_outlines().find(us, vs, count, u_at.data(), v_at.data())) {
      Ring ring(known->corners);
      for (std::uint32_t k = 0; k < known->corners; ++k) {
        ring[k] = {u_at[known->corner_u[k]], v_at[known->corner_v[k]]};
      }
      SectionGeometry geometry;
      geometry.polygons.push_back({std::move(ring), {}});
      return geometry;
    }
  }

  // Each side's position along its axis as an index of the distinct ones.
  Buffer<std::uint32_t, kPositions> iu_buffer, iv_buffer;
  std::uint32_t* const iu = iu_buffer.take(2 * count);
  std::uint32_t* const iv = iv_buffer.take(2 * count);
  const std::uint32_t nu = distinct(us, 2 * count, iu);
  const std::uint32_t nv = distinct(vs, 2 * count, iv);

  const std::size_t cells = std::size_t{nu + 1} * (nv + 1);
  Buffer<unsigned char, kCells> cell_buffer;
  unsigned char* const filled = cell_buffer.take(cells);
  std::fill_n(filled, cells, 0);
  Grid grid(filled, nu);
  for (std::uint32_t k = 0; k < count; ++k) {
    for (std::uint32_t j = iv[2 * k]; j < iv[2 * k + 1]; ++j) {
      for (std::uint32_t i = iu[2 * k]; i < iu[2 * k + 1]; ++i) grid.fill(i, j);
    }
  }

  // The boundary edges leaving each corner, as a set of ways: two where parts
  // touch at a corner only.
  const std::size_t corners = std::size_t{nu} * nv;
  Buffer<unsigned char, kPositions * kPositions> ways_buffer, used_buffer;
  unsigned char* const ways = ways_buffer.take(corners);
  unsigned char* const used = used_buffer.take(corners);
  std::fill_n(used, corners, 0);
  // The four cells around each corner (Grid::column), kept for the walk,
  // which asks whether the boundary turns there.
  Buffer<unsigned char, kPositions * kPositions> around_buffer;
  unsigned char* const around = around_buffer.take(corners);
  const std::int32_t step[4] = {1, static_cast<std::int32_t>(nu), -1,
                                -static_cast<std::int32_t>(nu)};
  std::size_t left = 0;
  unsigned pinches_seen = 0;  // a bit beside another in some corner's ways
  for (std::uint32_t j = 0; j < nv; ++j) {
    unsigned west = grid.column(0, j);
    for (std::uint32_t i = 0; i < nu; ++i) {
      const unsigned east = grid.column(i + 1, j);
      const unsigned cells_around = west | east << 1;
      west = east;
      const unsigned w = kLeaving[cells_around];
      const std::uint32_t at = j * nu + i;
      ways[at] = static_cast<unsigned char>(w);
      around[at] = static_cast<unsigned char>(cells_around);
      left += kWayCount[w];
      pinches_seen |= w & (w - 1);
    }
  }
  const bool pinched = pinches_seen != 0;
  if (left == 0) return {};  // every rectangle thinner than rounding

  SectionGeometry geometry;
  std::vector<std::uint32_t> part;  // of each cell, once a hole needs it
  // A ring from its lowest corner, where an outer ring sets off to the right
  // and a hole upwards. A hole joins the polygon of the cells around it.
  struct Outer {
    std::uint32_t cell;  // one of the polygon's cells
    std::size_t polygon;
  };
  Buffer<Outer, kCells> outer_buffer;
  Outer* const outers = outer_buffer.take(left);
  std::size_t outer_count = 0;
  const auto add_ring_of = [&](Ring ring, std::uint32_t start, std::uint32_t way) {
    const std::uint32_t cell = grid.left_of(start % nu, start / nu, way);
    if (way == kRight) {
      outers[outer_count++] = {cell, geometry.polygons.size()};
      geometry.polygons.push_back({std::move(ring), {}});
      return;
    }
    if (part.empty()) part = parts_of(grid, cells);
    for (std::size_t k = 0; k < outer_count; ++k) {
      if (part[outers[k].cell] == part[cell]) {
        geometry.polygons[outers[k].polygon].holes.push_back(std::move(ring));
        return;
      }
    }
  };
  // The same from a loop of edges (corner · 4 + way).
  const auto add_ring = [&](const std::uint32_t* loop, std::uint32_t length) {
    Ring ring;
    ring.reserve(length);
    std::uint32_t before = loop[length - 1] % 4;
    for (std::uint32_t k = 0; k < length; ++k) {
      const std::uint32_t at = loop[k] / 4, way = loop[k] % 4;
      if (way != before) ring.push_back({us[at % nu].at, vs[at / nu].at});
      before = way;
    }
    add_ring_of(std::move(ring), loop[0] / 4, loop[0] % 4);
  };

  // Walk the boundary from each corner in turn, each edge once: a ring starts
  // at its lowest corner (the leftmost of the lowest).
  if (!pinched) {
    // Each corner has one way on: the usual union, written as it is walked,
    // the corner's column and row kept beside its index.
    constexpr std::uint32_t kColumnStep[4] = {1, 0, UINT32_MAX, 0};
    constexpr std::uint32_t kRowStep[4] = {0, 1, 0, UINT32_MAX};
    // Every corner is written where the next one goes, and kept only where
    // the boundary turns: no branch on the shape of the outline.
    Buffer<SectionPoint, kPositions * kPositions> point_buffer;
    SectionPoint* const points = point_buffer.take(left);
    // The corners' position indices too, to keep a single outline by.
    Buffer<unsigned char, kPositions * kPositions> corner_u_buffer, corner_v_buffer;
    unsigned char* const corner_u = corner_u_buffer.take(left);
    unsigned char* const corner_v = corner_v_buffer.take(left);
    std::size_t last_kept = 0, rings = 0;
    for (std::uint32_t start = 0, start_i = 0, start_j = 0; left > 0; ++start) {
      if (ways[start] != 0 && used[start] == 0) {
        std::uint32_t at = start, i = start_i, j = start_j;
        std::size_t kept = 0;
        do {
          used[at] = 1;
          --left;
          points[kept] = {us[i].at, vs[j].at};
          corner_u[kept] = static_cast<unsigned char>(i);
          corner_v[kept] = static_cast<unsigned char>(j);
          kept += kTurns[around[at]];
          const std::uint32_t way = kWayOf[ways[at]];
          at = static_cast<std::uint32_t>(static_cast<std::int32_t>(at) + step[way]);
          i += kColumnStep[way];  // wraps round for a step back
          j += kRowStep[way];
        } while (at != start);
        add_ring_of(Ring(points, points + kept), start, kWayOf[ways[start]]);
        last_kept = kept;
        ++rings;
      }
      if (++start_i == nu) start_i = 0, ++start_j;
    }
    // One ring walked, and it is the one polygon, without holes.
    if (count <= kFew && rings == 1 && geometry.polygons.size() == 1 &&
        geometry.polygons[0].holes.empty() && last_kept <= kKnownCorners) {
      KnownOutline known;
      known.count = count;
      for (std::uint32_t k = 0; k < 2 * count; ++k) {
        known.u_order[k] = static_cast<unsigned char>(us[k].slot);
        known.v_order[k] = static_cast<unsigned char>(vs[k].slot);
        known.u_index[k] = static_cast<unsigned char>(iu[us[k].slot]);
        known.v_index[k] = static_cast<unsigned char>(iv[vs[k].slot]);
      }
      known.corners = static_cast<std::uint32_t>(last_kept);
      std::copy_n(corner_u, last_kept, known.corner_u.begin());
      std::copy_n(corner_v, last_kept, known.corner_v.begin());
      known_outlines().keep(known);
    }
    return geometry;
  }
  // Walk the boundary from each corner in turn, each edge once: a ring starts
  // at its lowest corner (the leftmost of the lowest). At a corner where two
  // parts (or a part and its hole) touch, the sharpest turn to the left keeps
  // to the cell the walk came along; a walk that passes such a corner twice
  // is split there, so that each ring passes every corner once.
  Buffer<std::uint32_t, 4 * kCells> walk_buffer, loop_buffer;
  std::uint32_t* const walk = walk_buffer.take(left);
  std::uint32_t* const loop_edges = loop_buffer.take(pinched ? left : 0);
  struct Loop {
    std::uint32_t begin, end;  // in loop_edges
  };
  std::vector<Loop> loops;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pinches;  // corner, place in the walk
  std::uint32_t walked = 0, looped = 0;
  const auto close_loop = [&](std::uint32_t from) {
    const std::uint32_t begin = looped;
    for (std::uint32_t k = from; k < walked; ++k) loop_edges[looped++] = walk[k];
    loops.push_back({begin, looped});
    walked = from;
  };
  for (std::uint32_t start = 0; left > 0; ++start) {
    for (unsigned free = ways[start] & ~unsigned{used[start]}; free != 0;
         free = ways[start] & ~unsigned{used[start]}) {
      walked = 0;
      std::uint32_t at = start, way = 0;
      while (!(free & (1u << way))) ++way;
      while (!(used[at] & (1u << way))) {
        used[at] |= static_cast<unsigned char>(1u << way);
        --left;
        if (pinched && (ways[at] & (ways[at] - 1)) != 0) {
          const auto seen =
              std::ranges::find(pinches, at, &std::pair<std::uint32_t, std::uint32_t>::first);
          if (seen != pinches.end()) {
            close_loop(seen->second);
            pinches.erase(seen, pinches.end());
          }
          pinches.push_back({at, walked});
        }
        walk[walked++] = at * 4 + way;
        at = static_cast<std::uint32_t>(static_cast<int>(at) + step[way]);
        // On: to the left if the boundary goes there, else straight on, else right.
        const unsigned out = ways[at];
        way = (out & (1u << ((way + 1) % 4))) ? (way + 1) % 4
              : (out & (1u << way))           ? way
                                              : (way + 3) % 4;
      }
      if (!pinched) {
        add_ring(walk, walked);
      } else {
        close_loop(0);
        pinches.clear();
      }
    }
  }
  if (pinched) {
    // A loop split off a walk may start elsewhere: each from its lowest corner.
    for (const Loop& loop : loops) {
      std::rotate(loop_edges + loop.begin,
                  std::min_element(loop_edges + loop.begin, loop_edges + loop.end),
                  loop_edges + loop.end);
    }
    std::ranges::sort(loops, {}, [&](const Loop& l) { return loop_edges[l.begin]; });
    for (const Loop& loop : loops) add_ring(loop_edges + loop.begin, loop.end - loop.begin);
  }
  return geometry;
}

}  // namespace kolbrant
