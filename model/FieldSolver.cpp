#include "model/FieldSolver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "model/ElectronsListClass.h"
#include "model/Extended.h"
#include "model/HandOver.h"
#include "model/Processors.h"
#include "model/ThreadChoice.h"
#include "model/WorkerPool.h"

namespace quelmar {

namespace {

constexpr int Stride = PotentialGrid::Rows;  // one column of a grid in memory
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

// Neighbouring strips hand each other their edge columns a line of rows at
// a time. There are two mailboxes of lines, for even and odd sweeps: a strip
// overwrites the values of sweep s only in sweep s + 2, and it cannot get
// there before its neighbour has read them.
constexpr int LineRows = HandOverLine::Values;
constexpr int MailLines = (LastRow + LineRows - 1) / LineRows;

// A line is fetched ReadAhead lines before it is needed, and taken for
// writing PostAhead lines before it is written: a move between cores takes
// longer than the diagonals of one line.
constexpr int ReadAhead = 3, PostAhead = 3;

struct Mailbox {
  HandOverLine line[2][MailLines];
};

struct Strip {
  int first, last;          // columns, as indices into PotentialGrid::Cells
  double* local;            // its own copy: columns first - 1 to last + 1
  Mailbox toLeft, toRight;  // its first and its last column, for the neighbours
};

// The electrode values that every sweep of a solve resets.
struct Resets {
  const FloorElectrodes* electrodes;
  double value[Columns][FloorRows + 1];
};

using Clock = ThreadChoice::Clock;

// A shared stretch keeps ahead of one thread: after n sweeps it may have
// taken n sweeps of one thread and a grace for waking the workers and
// filling the pipeline of strips, no more.
struct Pace {
  Clock::time_point start;
  Clock::duration sweep, grace;
  bool Behind(int sweeps) const { return Clock::now() - start > grace + sweeps * sweep; }
};

// Sweeps first to last, the grid split into strips.
struct Stretch {
  PotentialGrid* grid;
  const Resets* resets;
  int strips;
  Strip* strip;
  int first;
  std::atomic<int> last;  // lowered by strip 0 when it falls behind the pace
  const Pace* pace;       // null: nobody watches
  // Strips that have taken their copy of the grid. A strip cut short may be
  // done before its neighbour has begun, and must not write its columns
  // back while the neighbour still copies them.
  std::atomic<int> copied{0};
};

// The reference update of one point, rounded to double when stored.
inline void Update(double* p) { *p = QuarterSum(p[-Stride], p[Stride], p[-1], p[1]); }

// The points (c, j) of the columns first to last with (c - first) + (j - 1)
// == x and 1 <= j <= rows. They depend only on diagonals x - 1 and x + 1, so
// their updates are independent.
inline void SweepDiagonal(double* cells, int first, int last, int rows, int x) {
  const int c0 = std::max(first, first + x - rows + 1);
  const int c1 = std::min(last, first + x);
  // Walked from both ends inwards: the processor's stride prefetcher then
  // runs on into points of this strip rather than past its edges.
  double* p = cells + c0 * Stride + (x - (c0 - first) + 1);
  double* q = cells + c1 * Stride + (x - (c1 - first) + 1);
  for (; p < q; p += Stride - 1, q -= Stride - 1) {
    Update(p);
    Update(q);
  }
  if (p == q) Update(p);
}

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
  const auto& electrode = stretch.resets->electrodes->at;
  const auto& reset = stretch.resets->value;
  const Pace* const pace = k == 0 ? stretch.pace : nullptr;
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
    if (pace && pace->Behind(s - stretch.first)) {
      stretch.last.store(s - 1, std::memory_order_release);
      break;
    }
    const auto stopHere = [&] {
      if (pace && pace->Behind(s - stretch.first)) stretch.last.store(s, std::memory_order_release);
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
        const HandOverLine& line = fromLeft->line[parity][m];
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
        const HandOverLine& line = fromRight->line[parity ^ 1][m];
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

// The state before the first sweep: zero, with the electrodes applied.
std::unique_ptr<Resets> Start(PotentialGrid& grid, double cathode, double anode) {
  for (auto& column : grid.Cells) std::fill(std::begin(column), std::end(column), 0.0);
  ApplyElectrodes(grid, cathode, anode);
  auto resets = std::make_unique<Resets>();
  resets->electrodes = &Electrodes();
  for (int c = 0; c < Columns; ++c)
    for (int j = 0; j <= FloorRows; ++j) resets->value[c][j] = grid.Cells[c][j];
  return resets;
}

// Sweeps first to last in strips (one per thread of the pool, the caller's
// first); returns the last sweep done, earlier than last if the pace was
// not kept.
int Sweep(WorkerPool* pool, PotentialGrid& grid, const Resets& resets, unsigned strips, int first, int last,
          const Pace* pace) {
  Stretch stretch{&grid, &resets, static_cast<int>(strips), nullptr, first, {last}, pace};
  const auto strip = std::make_unique<Strip[]>(strips);
  const int base = (LastColumn - FirstColumn + 1) / stretch.strips;
  const int wider = (LastColumn - FirstColumn + 1) % stretch.strips;
  const auto local =
      std::make_unique<double[]>(static_cast<std::size_t>(LastColumn + 3 * stretch.strips) * Stride);
  for (int k = 0, column = FirstColumn, used = 0; k < stretch.strips; ++k) {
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

}  // namespace

FieldSolver::FieldSolver(unsigned threads) { SetThreads(threads); }

FieldSolver::~FieldSolver() = default;

void FieldSolver::SetThreads(unsigned threads) { threads_ = std::min(threads, MaxThreads); }

unsigned FieldSolver::Processors() { return std::min(UsableProcessors(), MaxThreads); }

unsigned FieldSolver::Grow(unsigned threads) {
  if (threads <= 1) return 1;
  if (!pool_) pool_ = std::make_unique<WorkerPool>(MaxThreads - 1);
  return pool_->Grow(threads - 1) + 1;
}

void FieldSolver::Solve(PotentialGrid& grid, double cathode, double anode) {
  const auto resets = Start(grid, cathode, anode);
  constexpr int End = FieldSweeps - 1;
  lastFellBack_ = false;
  if (threads_ != 0) {
    lastThreads_ = Grow(threads_);
    Sweep(pool_.get(), grid, *resets, lastThreads_, 0, End, nullptr);
    return;
  }

  const ThreadChoice::Course course = choice_.Next(std::min(ProcessorsFree(), MaxThreads));
  const unsigned strips = Grow(course.threads);
  int next = 0;
  if (strips > 1 && course.timedAlone > 0) {
    const auto start = Clock::now();
    next = Sweep(pool_.get(), grid, *resets, 1, 0, course.timedAlone - 1, nullptr) + 1;
    choice_.Timed(next, Clock::now() - start);
  }
  if (strips > 1) {
    // The grace: the time one thread takes for a few sweeps (under 2 % of
    // a solve), enough to wake the workers and fill the pipeline of strips.
    constexpr int GraceSweeps = 16;
    const Pace pace{Clock::now(), choice_.SweepTime(), GraceSweeps * choice_.SweepTime()};
    next = Sweep(pool_.get(), grid, *resets, strips, next, End, &pace) + 1;
    lastFellBack_ = next <= End;
  }
  if (next <= End) {
    const auto start = Clock::now();
    Sweep(pool_.get(), grid, *resets, 1, next, End, nullptr);
    choice_.Timed(End + 1 - next, Clock::now() - start);
  }
  choice_.Finished(strips, lastFellBack_, Clock::now());
  lastThreads_ = strips;
}

void FieldSolver::SolveInStretchesForTesting(PotentialGrid& grid, double cathode, double anode,
                                             unsigned threads, int alone, int sharedLast,
                                             std::chrono::nanoseconds patience) {
  const auto resets = Start(grid, cathode, anode);
  constexpr int End = FieldSweeps - 1;
  lastThreads_ = Grow(threads);
  int next = alone > 0 ? Sweep(pool_.get(), grid, *resets, 1, 0, alone - 1, nullptr) + 1 : 0;
  const Pace pace{Clock::now(), Clock::duration::zero(), patience};
  next = Sweep(pool_.get(), grid, *resets, lastThreads_, next, sharedLast, &pace) + 1;
  lastFellBack_ = next <= sharedLast;
  if (next <= End) Sweep(pool_.get(), grid, *resets, 1, next, End, nullptr);
}

}  // namespace quelmar
