// When a move of a freshly written file into place is tried again. Right after a program
// writes an executable, an antivirus scanner or the search indexer often opens it for a moment
// without delete sharing: a move then fails with a sharing violation (the new file held) or
// access denied (the file it replaces held, or a game that is still ending). Such a refusal
// passes, so the move is tried again after growing pauses, for a few seconds in all; any other
// failure is final at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/clock.h"

namespace gloamrift::move_retry {

// The system's codes of the passing refusals, by value, since this rule is built without the
// system's headers (the mover checks them against those).
inline constexpr uint32_t kAccessDenied = 5;
inline constexpr uint32_t kSharingViolation = 32;

// How long after the first try the last one may start.
inline constexpr std::chrono::milliseconds kPatience{5000};

constexpr bool is_passing(uint32_t error) { return error == kAccessDenied || error == kSharingViolation; }

// The pause after the `failures`-th refused try (1 for the first): 50 ms, doubling up to 1 s.
std::chrono::milliseconds pause_after(int failures);

// Calls `attempt`, which answers 0 for success or the system's code of its failure, until it
// succeeds, fails for a reason that does not pass, or kPatience has gone by since the first
// call, sleeping on `clock` between calls. Returns the last call's answer.
uint32_t retry_passing_refusals(const std::function<uint32_t()>& attempt, Clock& clock);

}  // namespace gloamrift::move_retry
