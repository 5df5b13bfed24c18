#pragma once
// libvips doing what one of our kernels does, for the peer column of the kernel table: one
// thread, its operation cache off, the source pixels wrapped in place and the result written
// to memory. Only the benchmark links libvips; without it every peer is null.

#include <memory>
#include <string>

#include "image/PackedDib.h"

class VipsPeer {
 public:
  virtual ~VipsPeer() = default;
  // Runs the operation once, to pixels in memory. False if libvips failed.
  virtual bool Run() = 0;
};

// The peer of the kernel named `kernel` (as in the kernel table) on `source`, which must
// outlive it; null where libvips has no such operation or is not built in.
std::unique_ptr<VipsPeer> MakeVipsPeer(const std::string& kernel, const PackedDib& source);

// Whether MakeVipsPeer has an operation for `kernel` (without building anything).
bool VipsHasPeer(const std::string& kernel);

// "libvips 8.14.1", or empty without libvips.
std::string VipsVersionText();
