#pragma once
// The command-line form of the steps run before a shot:
//
//   zephic do --window SEL [--wait SECONDS] [--timeout SECONDS] STEP...
//
//   STEP  --click PATH [--at X,Y] [--button left|right|double]   --keys KEYS   --type TEXT
//         --wait-for SEL   --gone SEL   --sleep SECONDS   --close SEL
//         --place X,Y,W,H   --size W,H   --restore
//
// The steps run in the order given. `--in SEL` before a click, keys, type, place, size or
// restore step makes that one step act on another window. --at and --button belong to the
// --click right before them.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"

// `zephic do ...` (args[0] is "do").
CliParse ParseDoCommand(std::span<const std::u16string> args);

// Seconds with up to three decimals ("2", "0.3", "1.25") as milliseconds, up to `limit`
// milliseconds; nullopt otherwise.
std::optional<uint32_t> ParseSeconds(std::u16string_view text, uint32_t limitMilliseconds);

// The longest --wait and --timeout, in milliseconds.
inline constexpr uint32_t kMaxWaitMilliseconds = 3'600'000;
