// Whole-file reads and writes that cannot hang, swamp memory or fail silently.
//
// readRegularFile is how the engine and the host read every input file: the store, the
// script, and every asset (images, particle descriptions, sounds) through FolderAssets. The path is checked before it is
// opened for reading: only a regular file of at most `limit` bytes is read, so a
// directory, a FIFO (whose open() would block) or a device such as /dev/zero is refused
// at once with a reason. The open file is checked again, so a path swapped between the
// check and the open is refused too, and a file that grows past `limit` while it is read
// is refused rather than read on.
//
// writeWholeFile writes every byte or reports why not; a regular file it could not
// finish is removed, so a failed write never leaves a short or empty file behind.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// Why a read failed, for callers that treat the cases differently (a missing store is
// simply empty; a damaged one is kept aside).
enum class ReadFailure { None, Missing, NotRegular, TooLarge, Unreadable };

// False with *why set ("no such file", "not a regular file (a FIFO)", "larger than
// 1048576 bytes", ...) and, when asked, *failure. An empty path is a missing file.
bool readRegularFile(const std::string& path, size_t limit, std::string* out, std::string* why,
                     ReadFailure* failure = nullptr);
bool readRegularFile(const std::string& path, size_t limit, std::vector<unsigned char>* out, std::string* why,
                     ReadFailure* failure = nullptr);

// Creates or truncates `path` and writes `bytes`; false with *why set (e.g. "No space
// left on device") when any write or the close failed.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string* why);

// Whole numbers from numbers read in files: NaN gives `fallback`, anything beyond the
// range gives its nearest end (casting an out-of-range float to an integer is undefined).
int saturatingInt(double v, int lo, int hi, int fallback);

}  // namespace eng
