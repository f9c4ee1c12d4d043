#include "FieldSolver.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "ElectronsListClass.h"
#include "Extended.h"

namespace quelmar {

namespace {

constexpr int Sweeps = 1000;
constexpr int Stride = PotentialGrid::Rows;          // one column of the grid in memory
constexpr int Columns = PotentialGrid::Columns;
constexpr int FirstColumn = 1, LastColumn = Columns - 2;  // the columns a sweep rewrites
constexpr int LastRow = PotentialGrid::Rows - 2;          // the last row a sweep rewrites

// Rows 95 to 99 lie inside the top plate. Their new values are read only by
// each other within a sweep (row 94 reads row 95 before the sweep reaches it)
// and are reset before the next sweep, so only the last sweep needs them.
constexpr int TopPlateRow = 95;
// Rows 1 to 5 hold the floor electrodes, whose points a sweep rewrites and
// the next sweep must find reset.
constexpr int FloorRows = 5;

constexpr int RowsOf(int sweep) { return sweep + 1 < Sweeps ? TopPlateRow - 1 : LastRow; }

// Progress is counted in diagonals: sweep * SweepStamp + diagonals done.
constexpr std::int64_t SweepStamp = 512;
static_assert(SweepStamp > LastColumn + LastRow);

// Points move between cores a cache line (eight rows of a column) at a time,
// and a move costs far more than a diagonal of work. So a strip keeps Lead
// diagonals behind its left neighbour beyond what it needs, so that the two
// never work on the same line of their common columns at once; it fetches
// those lines PrefetchRows rows ahead of use (for writing too, where the
// neighbour holds them), and looks at its neighbours' progress a few
// diagonals before it must (CounterAhead), reporting its own only every
// ReportEvery diagonals (wide strips less often, their diagonals being long).
constexpr int Lead = 16;
constexpr int PrefetchRows = 8;
constexpr int CounterAhead = 4;
constexpr int ReportEveryNarrow = 16, ReportEveryWide = 32, WideStrip = 64;

struct alignas(128) Progress {
  std::atomic<std::int64_t> done{0};
};

struct Strip {
  int first, last;  // columns, as indices into PotentialGrid::Cells
};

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

struct Job {
  double* cells;
  int strips;
  Strip strip[FieldSolver::MaxThreads];
  Progress progress[FieldSolver::MaxThreads];
  const FloorElectrodes* electrodes;
  double reset[Columns][FloorRows + 1];  // the electrode values
  unsigned short fpuControl;
};

unsigned short ReadFpuControl() {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short cw;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
#else
  return 0;
#endif
}

// Workers use the caller's x87 precision and rounding, whatever they are.
void WriteFpuControl([[maybe_unused]] unsigned short cw) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("fldcw %0" : : "m"(cw));
#endif
}

void Relax(unsigned round) {
  if (round < 256) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  } else {
    std::this_thread::yield();  // the neighbour may not be running at all
  }
}

// The reference update of one point, rounded to double when stored.
inline void Update(double* p) {
  *p = static_cast<double>((Ext{p[-Stride]} + p[Stride] + p[-1] + p[1]) / 4);
}

// A row index clamped into the grid, for prefetches near its edges.
inline const double* At(const double* cells, int c, int j) {
  return cells + c * Stride + std::clamp(j, 0, PotentialGrid::Rows - 1);
}

// The points (c, j) of one strip with (c - first) + (j - 1) == x and
// 1 <= j <= rows. They depend only on diagonals x - 1 and x + 1, so their
// updates are independent.
inline void SweepDiagonal(double* cells, int first, int last, int rows, int x) {
  const int c0 = std::max(first, first + x - rows + 1);
  const int c1 = std::min(last, first + x);
  // Walked from both ends inwards: the processor's stride prefetcher then
  // runs on into this strip's own points rather than into a neighbour's.
  double* p = cells + c0 * Stride + (x - (c0 - first) + 1);
  double* q = cells + c1 * Stride + (x - (c1 - first) + 1);
  for (; p < q; p += Stride - 1, q -= Stride - 1) {
    Update(p);
    Update(q);
  }
  if (p == q) Update(p);
}

// Once diagonal x is done, the points of diagonal x - 1 are read no more in
// this sweep (their readers, the right and the upper neighbour, lie on
// diagonal x), so the electrode points among them get their electrode value
// back for the next sweep. The strip's last column is still read by the next
// strip, which resets it as its column first - 1: point (first - 1, j) was
// last read by diagonal j - 1 here and by the left strip's point
// (first - 1, j + 1), which diagonal j waited for.
inline void ResetAfter(Job& job, int first, int resetLast, bool leftColumn, int x) {
  for (int j = 1; j <= FloorRows; ++j) {
    const int c = first + x - j;
    if (c >= first && c <= resetLast && job.electrodes->at[c][j]) job.cells[c * Stride + j] = job.reset[c][j];
  }
  if (leftColumn && x >= 1 && x <= FloorRows && job.electrodes->at[first - 1][x])
    job.cells[(first - 1) * Stride + x] = job.reset[first - 1][x];
}

// One thread's share: every sweep over strip k. Before diagonal x of sweep s
// it needs
// - from the left strip, sweep s up to its point (first - 1, x + 1), the new
//   value that point (first, x + 1) reads;
// - from the right strip, sweep s - 1 up to its point (last + 1, j) with
//   j = x - width + 2 (the old value that (last, j) reads) and two diagonals
//   further, after which that strip has reset point (last, j + 1), the old
//   value above (last, j);
// each with Lead diagonals to spare. The writes need nothing more: a point is
// rewritten only after its last readers of the sweep before have run, and
// those lie on the diagonals waited for. No wait can close a circle: each
// waits for a strip further left in the same sweep or for an earlier sweep.
void RunStrip(Job& job, int k) {
  const Strip me = job.strip[k];
  const int width = me.last - me.first + 1;
  const bool hasLeft = k > 0, hasRight = k + 1 < job.strips;
  const int leftWidth = hasLeft ? job.strip[k - 1].last - job.strip[k - 1].first + 1 : 0;
  const int rightWidth = hasRight ? job.strip[k + 1].last - job.strip[k + 1].first + 1 : 0;
  const int resetLast = hasRight ? me.last - 1 : me.last;
  const int reportEvery = width >= WideStrip ? ReportEveryWide : ReportEveryNarrow;
  std::atomic<std::int64_t>& mine = job.progress[k].done;
  std::atomic<std::int64_t>* left = hasLeft ? &job.progress[k - 1].done : nullptr;
  std::atomic<std::int64_t>* right = hasRight ? &job.progress[k + 1].done : nullptr;

  std::int64_t completed = 0, reported = 0, leftSeen = 0, rightSeen = 0;
  const auto report = [&] {
    if (completed != reported) mine.store(reported = completed, std::memory_order_release);
  };
  // Reporting before waiting means two strips never wait for each other's
  // unreported work.
  const auto await = [&](std::atomic<std::int64_t>& other, std::int64_t need, std::int64_t& seen) {
    seen = other.load(std::memory_order_acquire);
    if (seen >= need) return;
    report();
    for (unsigned round = 0; (seen = other.load(std::memory_order_acquire)) < need; ++round)
      Relax(round);
  };

  for (int s = 0; s < Sweeps; ++s) {
    const int rows = RowsOf(s);
    const int diagonals = width + rows - 1;
    const std::int64_t stamp = s * SweepStamp;
    const int leftDiagonals = leftWidth + rows - 1;
    const int rightDiagonalsBefore = s > 0 ? rightWidth + RowsOf(s - 1) - 1 : 0;
    const bool resets = s + 1 < Sweeps;  // the last sweep's values stay
    for (int x = 0; x < diagonals; ++x) {
      if (hasLeft) {
        const auto needAt = [&](int y) { return stamp + std::min(leftWidth + y + Lead, leftDiagonals); };
        const std::int64_t need = needAt(x);
        if (leftSeen < need) await(*left, need, leftSeen);
        if (leftSeen < needAt(x + CounterAhead)) __builtin_prefetch(left);
        __builtin_prefetch(At(job.cells, me.first - 1, x + 1 + PrefetchRows));
        __builtin_prefetch(At(job.cells, me.first, x + 1 + PrefetchRows), 1);
      }
      if (hasRight) {
        if (s > 0) {
          const auto needAt = [&](int y) {
            return stamp - SweepStamp + std::clamp(y - width + 4 + Lead, 0, rightDiagonalsBefore);
          };
          const std::int64_t need = needAt(x);
          if (rightSeen < need) await(*right, need, rightSeen);
          if (rightSeen < needAt(x + CounterAhead)) __builtin_prefetch(right);
        }
        const int j = x - width + 2 + PrefetchRows;
        __builtin_prefetch(At(job.cells, me.last + 1, j));
        __builtin_prefetch(At(job.cells, me.last, j), 1);
      }
      SweepDiagonal(job.cells, me.first, me.last, rows, x);
      if (resets && x <= resetLast - me.first + 1 + FloorRows) ResetAfter(job, me.first, resetLast, hasLeft, x);
      completed = stamp + x + 1;
      if ((x + 1) % reportEvery == reportEvery / 2) __builtin_prefetch(&mine, 1);
      if ((x + 1) % reportEvery == 0) report();
    }
    report();
  }
}

// The processors this process may run on (a strip whose thread waits for a
// processor stalls every strip after it).
unsigned UsableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

struct FieldSolver::Pool {
  explicit Pool(unsigned workers) {
    try {
      for (unsigned w = 0; w < workers; ++w) threads.emplace_back([this, w] { Work(static_cast<int>(w) + 1); });
    } catch (...) {
      Stop();
      throw;
    }
  }
  ~Pool() { Stop(); }

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
    threads.clear();
  }

  // The calling thread runs strip 0; the workers the others.
  void Run(Job& j) {
    {
      std::lock_guard lock(mutex);
      job = &j;
      pending = static_cast<unsigned>(threads.size());
      ++generation;
    }
    wake.notify_all();
    RunStrip(j, 0);
    std::unique_lock lock(mutex);
    finished.wait(lock, [this] { return pending == 0; });
    job = nullptr;
  }

  void Work(int strip) {
    std::uint64_t seen = 0;
    for (;;) {
      Job* j;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stopping || generation != seen; });
        if (stopping) return;
        seen = generation;
        j = job;
      }
      WriteFpuControl(j->fpuControl);
      RunStrip(*j, strip);
      std::lock_guard lock(mutex);
      if (--pending == 0) finished.notify_one();
    }
  }

  std::vector<std::thread> threads;
  std::mutex mutex;
  std::condition_variable wake, finished;
  std::uint64_t generation = 0;
  unsigned pending = 0;
  bool stopping = false;
  Job* job = nullptr;
};

FieldSolver::FieldSolver(unsigned threads) : threads_(1) { SetThreads(threads); }

FieldSolver::~FieldSolver() = default;

void FieldSolver::SetThreads(unsigned threads) {
  if (threads == 0) threads = UsableProcessors();
  threads_ = std::min(threads, MaxThreads);
}

void FieldSolver::Solve(PotentialGrid& grid, double cathode, double anode) {
  unsigned strips = threads_;
  if (strips > 1 && (!pool_ || pool_->threads.size() != strips - 1)) {
    pool_.reset();
    try {
      pool_ = std::make_unique<Pool>(strips - 1);
    } catch (const std::system_error&) {
      strips = 1;  // no threads to be had: solve alone
    }
  }

  // The state before the first sweep: zero, with the electrodes applied.
  for (auto& column : grid.Cells) std::fill(std::begin(column), std::end(column), 0.0);
  ApplyElectrodes(grid, cathode, anode);

  Job job;
  job.cells = &grid.Cells[0][0];
  job.strips = static_cast<int>(strips);
  job.fpuControl = ReadFpuControl();
  const int base = (LastColumn - FirstColumn + 1) / job.strips;
  const int wider = (LastColumn - FirstColumn + 1) % job.strips;
  for (int k = 0, first = FirstColumn; k < job.strips; ++k) {
    const int width = base + (k < wider ? 1 : 0);
    job.strip[k] = {first, first + width - 1};
    first += width;
  }
  job.electrodes = &Electrodes();
  for (int c = 0; c < Columns; ++c)
    for (int j = 0; j <= FloorRows; ++j) job.reset[c][j] = grid.Cells[c][j];

  if (strips == 1)
    RunStrip(job, 0);
  else
    pool_->Run(job);
}

}  // namespace quelmar
