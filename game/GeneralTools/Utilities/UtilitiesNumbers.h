#pragma once
// Numbers, text, checksums and job sizing of the toolbox. Safe from any thread, except SplitNumber, which
// shuffles with the main-thread generator of UtilitiesRandom.h. The checksum reads a file.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VLM
{

namespace Utilities
{

// Numbers

// "1.5KB": one decimal (ties to even) in the largest fitting unit of 1024, point as decimal separator.
std::string BytesToString(int64_t byteCount);
// Rounds up to the next multiple of ten; multiples of ten stay.
int PrettifyNumber(float number);
// `n` split into `k` near-equal whole parts, shuffled; parts of 0 are left out. Empty (logged) for k < 1.
std::vector<int> SplitNumber(int n, int k);
// True when number = start + m * period for a whole m >= 0; a period below 1 reaches start only.
bool IsNumberInPeriod(int start, int period, int number);
// Maps an ever-growing level index onto `length` levels whose tail from `offset` repeats.
int LoopLevelIndex(int index, int length, int offset);
// n! for n up to 12 (wraps above, as 32-bit arithmetic does); 1 for n <= 1.
int Fact(int n);
// Mean, summed in double precision; 0 (logged) for no numbers.
float Average(std::span<const float> numbers);

// Text, checksums, jobs

// UTF-8 bytes of `text`, no byte-order mark.
std::vector<uint8_t> GetBytes(std::string_view text);
// UTF-8 decoding of `data`; each invalid sequence becomes U+FFFD.
std::string GetString(std::span<const uint8_t> data);
// MD5 of the file's content as 32 lowercase hex digits; empty (logged) when the file cannot be read.
// Only for paths the game itself chose, never for outside input.
std::optional<std::string> GetMD5ChecksumFromFile(const std::string& filename);
// Processors online (at least 1).
int GetThreadsCount();
// Iterations per work item of a parallel job over `length` elements: max(64, length / workers),
// truncating, with workers the job system's maximum worker count (0 workers: one batch).
int GetJobBatchSize(int length);
int GetJobBatchSize(int length, int maxWorkerCount);

} // namespace Utilities

} // namespace VLM
