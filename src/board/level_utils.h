#pragma once
// Neighbourhood queries on the live board: neighbours, rings, colour matches, floating islands and empty landing
// cells.
//
// Contract shared by every query:
// - A cell is occupied when its reference names a bubble that still exists; cells outside the board (through
//   Level::GetTile) are simply absent, so no query fails on coordinates off the board.
// - Neighbours are always visited in the order of hex_neighbours.h. The order of each result is part of its
//   contract: callers take the first or the nearest candidate with ties going to the earlier one, or work through
//   the list in order. Each query below states its order.
// - Every returned list is new and belongs to the caller; nothing is cached between calls, so call again after the
//   board changed. A bubble's own cell is taken from its Row and Column.
// - Queries that produce positions (empty cells, row info) read the board's screen offsets once per call from
//   their BoardView (see board_view.h).

#include <vector>

#include "board/board_view.h"
#include "board/bubble_types.h"
#include "board/level.h"
#include "board/screen_layout_info.h"
#include "board/tile_info.h"

namespace Popvale {

class Bubble;
class ColorBubble;

class LevelUtils {
 public:
  // Holds the board, its layout and where it hangs on screen, for the row query. The board must outlive it.
  LevelUtils(const Level& level, const ScreenLayoutInfo& layoutInfo, BoardView view = {});

  const Level* level = nullptr;
  ScreenLayoutInfo layoutInfo;
  BoardView view;

  // The cells of one row, columns 0 .. Columns - 1 ascending: occupied cells go to `bubbles` with position (0, 0);
  // empty cells inside the width of the row's parity go to `emptyTiles` with their world position.
  LevelBlockInfo GetRowInfo(int row) const;

  // Same as level.GetTile(row, column).
  static Bubble* GetBubble(const Level& level, int row, int column);

  // The occupied neighbours in neighbour order (at most six).
  static std::vector<Bubble*> GetNeighbours(const Level& level, const Bubble& bubble);
  static std::vector<Bubble*> GetNeighbours(const Level& level, int row, int column);

  // The cell itself when occupied, then its occupied neighbours in neighbour order, each bubble once.
  static std::vector<Bubble*> GetNeighboursInRadius(const Level& level, int row, int column);
  static std::vector<Bubble*> GetNeighboursInRadius(const Level& level, const Bubble& bubble);
  // The occupied cells reachable in `radius` steps through occupied cells only (an empty cell stops the spread).
  // Order: the radius-1 list above, then each further step appends, in the order of the bubbles it grows from, the
  // radius-1 lists of those bubbles, skipping bubbles already listed. A radius of 1 or less gives the radius-1 list.
  static std::vector<Bubble*> GetNeighboursInRadius(const Level& level, int row, int column, int radius);
  static std::vector<Bubble*> GetNeighboursInRadius(const Level& level, const Bubble& bubble, int radius);

  // The occupied cells at exactly hex distance `radius` from the bubble's cell (R, C); radius 0 gives the bubble.
  // Order, with s = R & 1 and i = 1 .. radius: (R-i, left), (R-i, right), (R+i, left), (R+i, right) where
  // left = C - radius + s and right = C + radius - i + s; at i = radius also every column k strictly between left
  // and right ascending, (R+radius, k) then (R-radius, k); after each step s grows by 1 when the new i has R's
  // parity. Last come (R, C - radius) and (R, C + radius). Radius 1 on an even row is therefore (R-1, C-1),
  // (R-1, C), (R+1, C-1), (R+1, C), (R, C-1), (R, C+1), which is not the neighbour order.
  static std::vector<Bubble*> GetRing(const Level& level, Bubble& bubble, int radius);

  // The connected group of the bubble's colour, in depth-first discovery order (neighbour order at each step). The
  // start bubble comes first when it has a same-coloured neighbour and last otherwise, so a lone bubble gives just
  // itself. Only colour bubbles take part; colours compare by Type alone (covers and IsBeingDestroyed are ignored).
  static std::vector<Bubble*> GetMatches(const Level& level, ColorBubble& colorBubble);
  // For a cell about to receive a bubble of `type`: for each neighbour of that colour in neighbour order, its
  // group as above, appended without repeats. The cell itself is never listed, and a neighbour with no
  // same-coloured neighbour of its own is not listed either (it only counts as part of a group of two or more).
  static std::vector<Bubble*> GetMatches(const Level& level, int row, int column, ColorBubbleType type);

  // The groups of connected bubbles (every kind connects) holding no bubble whose Row is 0. Islands come in the
  // order of their first cell in row-major order over every stored row, the spare row included; each island lists
  // its bubbles in the order a depth-first walk with a stack pops them (neighbours pushed in neighbour order).
  static std::vector<std::vector<Bubble*>> FindFloatingIslands(const Level& level);

  // The empty cells among (row, column) itself, then its six neighbours in neighbour order, appended to
  // `neighbours` (which is returned) unless a cell with that row and column is already listed. A cell counts when
  // GetTile finds no bubble and its column lies inside the width of its row's parity; the row index is not looked
  // at, so rows above the board (-1) and below it are candidates too. Each entry carries the cell's world position.
  static std::vector<LevelTileInfo>& GetEmptyNeighbours(const Level& level, int row, int column,
                                                        const ScreenLayoutInfo& layoutInfo, const BoardView& view,
                                                        std::vector<LevelTileInfo>& neighbours);
  // The same with the view's offsets already resolved (view.Resolve() as it is now).
  static std::vector<LevelTileInfo>& GetEmptyNeighbours(const Level& level, int row, int column,
                                                        const ScreenLayoutInfo& layoutInfo, const BoardOffsets& offsets,
                                                        std::vector<LevelTileInfo>& neighbours);
  // The same into a new list.
  static std::vector<LevelTileInfo> GetEmptyNeighbours(const Level& level, int row, int column,
                                                       const ScreenLayoutInfo& layoutInfo, const BoardView& view);
  // The empty cells reachable in `radius` steps through empty cells only: the list above, then for each further
  // step the empty neighbours of every cell listed before that step, in list order. Radius 1 or less gives the
  // list above.
  static std::vector<LevelTileInfo> GetEmptyNeighboursInRadius(const Level& level, const ScreenLayoutInfo& layoutInfo,
                                                               const BoardView& view, int row, int column, int radius);

  // {row, column, world position of the cell, no bubble}.
  static LevelTileInfo GenerateLevelTileInfo(const ScreenLayoutInfo& layoutInfo, const BoardView& view, int row,
                                             int column);
};

}  // namespace Popvale
