#pragma once
// Progress reports of the long image routines. The routines run on the user-interface thread
// and know nothing of the bar that shows their progress; they only name positions 0..99.

#include <cstdint>

struct ProgressSink {
  virtual void SetPos(int percent) = 0;

 protected:
  ~ProgressSink() = default;
};

// Reports step x 100 / steps (integer division) to `progress`, when there is one. The
// product is formed in 64 bits: a picture may have far more than 2^31 / 100 rows.
inline void ReportProgress(ProgressSink* progress, uint64_t step, uint64_t steps) {
  if (progress != nullptr && steps != 0) progress->SetPos(static_cast<int>(step * 100 / steps));
}
