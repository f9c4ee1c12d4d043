#include "model/StripPipeline.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "model/PotentialGrid.h"
#include "model/SweepKernel.h"
#include "model/ThreadWait.h"
#include "model/WorkerPool.h"

namespace quelmar {

namespace {

constexpr int Stride = GridStride;
constexpr int Columns = PotentialGrid::Columns;
constexpr int FirstColumn = 1, LastColumn = Columns - 2;  // the columns a sweep rewrites
constexpr int LastRow = PotentialGrid::Rows - 2;          // the last row a sweep rewrites

// The rows of the top plate lie inside it. Their new values are read only by
// each other within a sweep (the row below reads the plate's first row
// before the sweep reaches it) and are reset before the next sweep, so only
// the last sweep needs them. That holds because the plate spans every column
// and reaches the grid's top.
constexpr int TopPlateRow = TopPlateCells.j0 - PotentialGrid::JMin;
static_assert(TopPlateCells.i0 == PotentialGrid::IMin && TopPlateCells.i1 == PotentialGrid::IMax &&
              TopPlateCells.j1 == PotentialGrid::JMax);
// Rows 1 to FloorRows hold the floor electrodes, whose points a sweep
// rewrites and the next sweep must find reset.
constexpr int FloorRows =
    std::max({CathodeCells.j1, AnodeCells.j1, LeftFloorPlateCells.j1}) - PotentialGrid::JMin;

constexpr int RowsOf(int sweep) { return sweep + 1 < FieldSweeps ? TopPlateRow - 1 : LastRow; }

// The electrode points of the floor rows: those the resets write, found once
// by resetting a grid of ones.
struct FloorElectrodes {
  bool at[Columns][FloorRows + 1];
};

const FloorElectrodes& Electrodes() {
  static const FloorElectrodes found = [] {
    auto probe = std::make_unique<PotentialGrid>();
    for (auto& column : probe->Cells) std::fill(std::begin(column), std::end(column), 1.0);
    ApplyElectrodes(*probe, 0.0, 0.0);
    FloorElectrodes e;
    for (int c = 0; c < Columns; ++c)
      for (int j = 0; j <= FloorRows; ++j) e.at[c][j] = probe->Cells[c][j] == 0.0;
    return e;
  }();
  return found;
}

// Neighbouring strips hand each other their edge columns through lines of
// seven values and the number of the sweep they belong to: a cache line, so
// that one move of it between cores carries both the values and the news
// that they are there.
struct alignas(64) Line {
  static constexpr int Values = 7;

  double value[Values];
  std::atomic<std::uint32_t> sweeps{0};  // s + 1 once the values of sweep s are in
};

// There are two mailboxes of lines, for even and odd sweeps: a strip
// overwrites the values of sweep s only in sweep s + 2, and it cannot get
// there before its neighbour has read them.
constexpr int LineRows = Line::Values;
constexpr int MailLines = (LastRow + LineRows - 1) / LineRows;

// A line is fetched ReadAhead lines before it is needed, and taken for
// writing PostAhead lines before it is written: a move between cores takes
// longer than the diagonals of one line.
constexpr int ReadAhead = 3, PostAhead = 3;

struct Mailbox {
  Line line[2][MailLines];
};

void Post(Line& line, const double* values, int sweep) {
  std::copy(values, values + Line::Values, line.value);
  line.sweeps.store(static_cast<std::uint32_t>(sweep + 1), std::memory_order_release);
}

// Waits until the line holds the values of the sweep, or until giveUp()
// says to stop; true if the values are in. giveUp is asked every 64 rounds
// of spinning, and after every round that gives the processor away: such a
// round can last another program's whole time slice.
template <typename GiveUp>
bool Await(const Line& line, int sweep, GiveUp giveUp) {
  const auto wanted = static_cast<std::uint32_t>(sweep + 1);
  for (unsigned r = 0; line.sweeps.load(std::memory_order_acquire) < wanted; ++r) {
    BackOff(r);
    if ((r >= SpinRounds || r % 64 == 63) && giveUp()) return false;
  }
  return true;
}

struct Strip {
  int first, last;          // columns, as indices into PotentialGrid::Cells
  double* local;            // its own copy: columns first - 1 to last + 1
  Mailbox toLeft, toRight;  // its first and its last column, for the neighbours
};

// Sweeps first to last, the grid split into strips.
struct Stretch {
  PotentialGrid* grid;
  const FloorElectrodes* electrodes;
  const double (*reset)[FloorRows + 1];
  int strips;
  Strip* strip;
  int first;
  std::atomic<int> last;  // lowered by strip 0 when it falls behind the pace
  const Pace* pace;       // null: nobody watches
  SolveClock::time_point start;
  // Strips that have taken their copy of the grid. A strip cut short may be
  // done before its neighbour has begun, and must not write its columns
  // back while the neighbour still copies them.
  std::atomic<int> copied{0};

  bool Behind(int sweeps) const { return SolveClock::now() - start - sweeps * pace->sweep > pace->grace; }
};

// One thread's share: every sweep over strip k, in its own copy. Diagonal x
// of sweep s needs
// - the left strip's last column of sweep s up to row x + 1, the new value
//   that point (first, x + 1) reads;
// - the right strip's first column of sweep s - 1 at row x - width + 2, the
//   old value that the strip's last point on this diagonal reads; where that
//   point is an electrode it reads the electrode value instead.
// Each comes a line at a time. No wait can close a circle: each waits for a
// strip further left in the same sweep or for an earlier sweep.
//
// Strip 0 leads, and it alone watches the pace: when it falls behind, it
// ends the stretch after the sweep it is in, or before the one it is about
// to begin. No strip can then get into a later sweep beyond waiting for its
// left neighbour's first line of it, which never comes: it gives up there,
// so every strip stops after the same sweep, its copy holding that sweep's
// values with the electrodes reset, as the next sweep must find them.
void RunStrip(Stretch& stretch, int k) {
  Strip& me = stretch.strip[k];
  const int width = me.last - me.first + 1;
  const bool hasLeft = k > 0, hasRight = k + 1 < stretch.strips;
  Mailbox* const fromLeft = hasLeft ? &stretch.strip[k - 1].toRight : nullptr;
  Mailbox* const fromRight = hasRight ? &stretch.strip[k + 1].toLeft : nullptr;
  const auto& electrode = stretch.electrodes->at;
  const auto* const reset = stretch.reset;
  const bool watching = k == 0 && stretch.pace;
  PotentialGrid& grid = *stretch.grid;
  // Local column 0 is grid column first - 1, local column width + 1 is grid
  // column last + 1.
  double* const local = me.local;
  const int offset = me.first - 1;
  const auto cell = [&](int c, int j) -> double& { return local[(c - offset) * Stride + j]; };
  for (int c = me.first - 1; c <= me.last + 1; ++c)
    std::copy(std::begin(grid.Cells[c]), std::end(grid.Cells[c]), &cell(c, 0));
  stretch.copied.fetch_add(1, std::memory_order_release);

  double toLeftLine[LineRows] = {}, toRightLine[LineRows] = {};
  bool stopped = false;
  for (int s = stretch.first; !stopped && s <= stretch.last.load(std::memory_order_acquire); ++s) {
    if (watching && stretch.Behind(s - stretch.first)) {
      stretch.last.store(s - 1, std::memory_order_release);
      break;
    }
    const auto stopHere = [&] {
      if (watching && stretch.Behind(s - stretch.first)) stretch.last.store(s, std::memory_order_release);
      return false;
    };
    const auto givenUp = [&] { return stretch.last.load(std::memory_order_acquire) < s; };

    const int rows = RowsOf(s);
    const int diagonals = width + rows - 1;
    // The right column of the stretch's first sweep came with the copy;
    // above the rows of the sweep before lies the top plate, 0.
    const int rightRows = s > stretch.first ? std::min(rows, RowsOf(s - 1)) : 0;
    const int parity = s & 1;
    int leftHave = 0, rightHave = 0;  // rows of the neighbours' columns in hand
    for (int x = 0; x < diagonals; ++x) {
      if (hasLeft && x + 1 <= rows && x + 1 > leftHave) {
        const int m = x / LineRows;
        const Line& line = fromLeft->line[parity][m];
        if (m + ReadAhead < MailLines) __builtin_prefetch(&fromLeft->line[parity][m + ReadAhead]);
        if (!Await(line, s, givenUp)) {
          stopped = true;
          break;
        }
        leftHave = std::min(rows, (m + 1) * LineRows);
        for (int j = m * LineRows + 1; j <= leftHave; ++j)
          cell(me.first - 1, j) = line.value[j - m * LineRows - 1];
      }
      if (const int j = x - width + 2; hasRight && j >= 1 && j <= rightRows && j > rightHave) {
        const int m = (j - 1) / LineRows;
        const Line& line = fromRight->line[parity ^ 1][m];
        if (m + ReadAhead < MailLines) __builtin_prefetch(&fromRight->line[parity ^ 1][m + ReadAhead]);
        Await(line, s - 1, stopHere);
        rightHave = std::min(rightRows, (m + 1) * LineRows);
        const int c = me.last + 1;
        for (int r = m * LineRows + 1; r <= rightHave; ++r)
          cell(c, r) = r <= FloorRows && electrode[c][r] ? reset[c][r] : line.value[r - m * LineRows - 1];
      }

      SweepDiagonal(local, 1, width, rows, x);

      // The edge points go to the neighbours a line at a time, gathered here
      // as they are computed (the resets may overwrite them before the line
      // is full) and written in one go, so that a neighbour watching the
      // line takes it from this core at most once.
      const auto post = [&](Mailbox& box, double* gathered, int c, int j) {
        const int m = (j - 1) / LineRows;
        gathered[j - m * LineRows - 1] = cell(c, j);
        if (j != rows && j != (m + 1) * LineRows) return;
        Post(box.line[parity][m], gathered, s);
        if (m + PostAhead < MailLines) __builtin_prefetch(&box.line[parity][m + PostAhead], 1);
      };
      if (hasLeft && x + 1 <= rows) post(me.toLeft, toLeftLine, me.first, x + 1);
      if (const int j = x - width + 2; hasRight && j >= 1 && j <= rows)
        post(me.toRight, toRightLine, me.last, j);

      // Once diagonal x is done, the points of diagonal x - 1 are read no
      // more in this sweep (their readers, the right and the upper
      // neighbour, lie on diagonal x), so the electrode points among them
      // get their electrode value back for the next sweep.
      if (s + 1 < FieldSweeps && x >= 1 && x <= width + FloorRows) {
        for (int j = 1; j <= FloorRows; ++j) {
          const int c = me.first + x - j;
          if (c >= me.first && c <= me.last && electrode[c][j]) cell(c, j) = reset[c][j];
        }
      }
    }
  }

  for (unsigned r = 0; stretch.copied.load(std::memory_order_acquire) < stretch.strips; ++r) BackOff(r);
  for (int c = me.first; c <= me.last; ++c) std::copy(&cell(c, 1), &cell(c, LastRow) + 1, &grid.Cells[c][1]);
}

}  // namespace

// The values the electrode points of the floor rows are reset to.
struct StripPipeline::Resets {
  double value[Columns][FloorRows + 1];
};

StripPipeline::StripPipeline(PotentialGrid& grid, double cathode, double anode)
    : grid_(grid), resets_(std::make_unique<Resets>()) {
  for (auto& column : grid.Cells) std::fill(std::begin(column), std::end(column), 0.0);
  ApplyElectrodes(grid, cathode, anode);
  for (int c = 0; c < Columns; ++c)
    for (int j = 0; j <= FloorRows; ++j) resets_->value[c][j] = grid.Cells[c][j];
}

StripPipeline::~StripPipeline() = default;

int StripPipeline::Sweep(WorkerPool* pool, unsigned strips, int first, int last, const Pace& pace) {
  const int count = static_cast<int>(strips);
  const bool watched = pace.grace != Unhurried.grace;
  Stretch stretch{&grid_,           &Electrodes(), resets_->value, count,
                  nullptr,          first,         {last},         watched ? &pace : nullptr,
                  SolveClock::now()};
  const auto strip = std::make_unique<Strip[]>(strips);
  const int base = (LastColumn - FirstColumn + 1) / count;
  const int wider = (LastColumn - FirstColumn + 1) % count;
  const auto local = std::make_unique<double[]>(static_cast<std::size_t>(LastColumn + 3 * count) * Stride);
  for (int k = 0, column = FirstColumn, used = 0; k < count; ++k) {
    const int width = base + (k < wider ? 1 : 0);
    strip[k].first = column;
    strip[k].last = column + width - 1;
    strip[k].local = local.get() + static_cast<std::size_t>(used) * Stride;
    column += width;
    used += width + 3;  // a column to spare keeps two strips off each other's cache lines
  }
  stretch.strip = strip.get();

  if (strips == 1)
    RunStrip(stretch, 0);
  else
    pool->Run(strips, [&stretch](int k) { RunStrip(stretch, k); });
  return stretch.last.load(std::memory_order_acquire);
}

}  // namespace quelmar
