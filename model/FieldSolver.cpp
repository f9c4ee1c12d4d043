#include "FieldSolver.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "ElectronsListClass.h"
#include "Extended.h"
#include "HandOver.h"
#include "Processors.h"
#include "WorkerPool.h"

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

struct Job {
  PotentialGrid* grid;
  int strips;
  Strip* strip;
  const FloorElectrodes* electrodes;
  double reset[Columns][FloorRows + 1];  // the electrode values
};

// The reference update of one point, rounded to double when stored.
inline void Update(double* p) { *p = static_cast<double>((Ext{p[-Stride]} + p[Stride] + p[-1] + p[1]) / 4); }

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
void RunStrip(Job& job, int k) {
  Strip& me = job.strip[k];
  const int width = me.last - me.first + 1;
  const bool hasLeft = k > 0, hasRight = k + 1 < job.strips;
  Mailbox* const fromLeft = hasLeft ? &job.strip[k - 1].toRight : nullptr;
  Mailbox* const fromRight = hasRight ? &job.strip[k + 1].toLeft : nullptr;
  const auto& electrode = job.electrodes->at;
  // Local column 0 is grid column first - 1, local column width + 1 is grid
  // column last + 1.
  double* const local = me.local;
  const int offset = me.first - 1;
  const auto cell = [&](int c, int j) -> double& { return local[(c - offset) * Stride + j]; };
  for (int c = me.first - 1; c <= me.last + 1; ++c)
    std::copy(std::begin(job.grid->Cells[c]), std::end(job.grid->Cells[c]), &cell(c, 0));

  double toLeftLine[LineRows] = {}, toRightLine[LineRows] = {};
  for (int s = 0; s < FieldSweeps; ++s) {
    const int rows = RowsOf(s);
    const int diagonals = width + rows - 1;
    const int rightRows = s > 0 ? std::min(rows, RowsOf(s - 1)) : 0;  // above: top plate, 0
    const int parity = s & 1;
    int leftHave = 0, rightHave = 0;  // rows of the neighbours' columns in hand
    for (int x = 0; x < diagonals; ++x) {
      if (hasLeft && x + 1 <= rows && x + 1 > leftHave) {
        const int m = x / LineRows;
        const HandOverLine& line = fromLeft->line[parity][m];
        if (m + ReadAhead < MailLines) __builtin_prefetch(&fromLeft->line[parity][m + ReadAhead]);
        Await(line, s);
        leftHave = std::min(rows, (m + 1) * LineRows);
        for (int j = m * LineRows + 1; j <= leftHave; ++j)
          cell(me.first - 1, j) = line.value[j - m * LineRows - 1];
      }
      if (const int j = x - width + 2; hasRight && j >= 1 && j <= rightRows && j > rightHave) {
        const int m = (j - 1) / LineRows;
        const HandOverLine& line = fromRight->line[parity ^ 1][m];
        if (m + ReadAhead < MailLines) __builtin_prefetch(&fromRight->line[parity ^ 1][m + ReadAhead]);
        Await(line, s - 1);
        rightHave = std::min(rightRows, (m + 1) * LineRows);
        const int c = me.last + 1;
        for (int r = m * LineRows + 1; r <= rightHave; ++r)
          cell(c, r) = r <= FloorRows && electrode[c][r] ? job.reset[c][r] : line.value[r - m * LineRows - 1];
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
          if (c >= me.first && c <= me.last && electrode[c][j]) cell(c, j) = job.reset[c][j];
        }
      }
    }
  }

  for (int c = me.first; c <= me.last; ++c)
    std::copy(&cell(c, 1), &cell(c, LastRow) + 1, &job.grid->Cells[c][1]);
}

}  // namespace

FieldSolver::FieldSolver(unsigned threads) { SetThreads(threads); }

FieldSolver::~FieldSolver() = default;

void FieldSolver::SetThreads(unsigned threads) { threads_ = std::min(threads, MaxThreads); }

unsigned FieldSolver::Processors() { return std::min(UsableProcessors(), MaxThreads); }

void FieldSolver::Solve(PotentialGrid& grid, double cathode, double anode) {
  unsigned strips = threads_ ? threads_ : std::min(ProcessorsFree(), MaxThreads);
  if (strips > 1) {
    if (!pool_) pool_ = std::make_unique<WorkerPool>(MaxThreads - 1);
    strips = pool_->Grow(strips - 1) + 1;
  }
  lastThreads_ = strips;

  // The state before the first sweep: zero, with the electrodes applied.
  for (auto& column : grid.Cells) std::fill(std::begin(column), std::end(column), 0.0);
  ApplyElectrodes(grid, cathode, anode);

  auto job = std::make_unique<Job>();
  job->grid = &grid;
  job->strips = static_cast<int>(strips);
  job->electrodes = &Electrodes();
  for (int c = 0; c < Columns; ++c)
    for (int j = 0; j <= FloorRows; ++j) job->reset[c][j] = grid.Cells[c][j];

  const auto strip = std::make_unique<Strip[]>(strips);
  const int base = (LastColumn - FirstColumn + 1) / job->strips;
  const int wider = (LastColumn - FirstColumn + 1) % job->strips;
  const auto local =
      std::make_unique<double[]>(static_cast<std::size_t>(LastColumn + 3 * job->strips) * Stride);
  for (int k = 0, first = FirstColumn, used = 0; k < job->strips; ++k) {
    const int width = base + (k < wider ? 1 : 0);
    strip[k].first = first;
    strip[k].last = first + width - 1;
    strip[k].local = local.get() + static_cast<std::size_t>(used) * Stride;
    first += width;
    used += width + 3;  // a column to spare keeps two strips off each other's cache lines
  }
  job->strip = strip.get();

  if (strips == 1)
    RunStrip(*job, 0);
  else
    pool_->Run(strips, [&job](int k) { RunStrip(*job, k); });
}

}  // namespace quelmar
