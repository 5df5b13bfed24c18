#pragma once
// Test-only: a progress sink that remembers every position it is given.

#include <vector>

#include "image/Progress.h"

class RecordingProgress final : public ProgressSink {
 public:
  void SetPos(int percent) override { positions.push_back(percent); }
  std::vector<int> positions;
};

// The positions of one pass over `steps` rows or entries: step x 100 / steps.
inline std::vector<int> PassPositions(int steps) {
  std::vector<int> v;
  for (int i = 0; i < steps; ++i) v.push_back(i * 100 / steps);
  return v;
}

inline std::vector<int> Concat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
