// Every message a failed run can report. No other text ever reaches a report.
#ifndef VEXTREL_BASE_FAILURE_MESSAGES_H_
#define VEXTREL_BASE_FAILURE_MESSAGES_H_

#include <array>
#include <string_view>

namespace vextrel::msg {

// These views point at string literals, so they stay valid for the whole run; Failure still copies
// the text into a string of its own.
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kPathNotFound = "Path not found";
inline constexpr std::string_view kPermissionDenied = "Permission denied";
inline constexpr std::string_view kAccessError = "Path/File access error";
inline constexpr std::string_view kTooManyFiles = "Too many files";
inline constexpr std::string_view kBadFileName = "Bad file name";
inline constexpr std::string_view kDeviceUnavailable = "Device unavailable";
inline constexpr std::string_view kDiskFull = "Disk full";
// The fuzz_run target expects this when the settings have fewer than nine lines and none of them
// reaches kMaxTextLength.
inline constexpr std::string_view kInputPastEnd = "Input past end of file";
// Takes precedence over kInputPastEnd in fuzz_run: a settings line of kMaxTextLength or more must
// give this message even when the file is also short of nine lines.
inline constexpr std::string_view kIllegalFunctionCall =
    "Illegal function call";
// Together with kTypeMismatch, the only messages fuzz_number accepts from parseNumber.
inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kTypeMismatch = "Type mismatch";
inline constexpr std::string_view kSubscriptOutOfRange =
    "Subscript out of range";
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline constexpr std::string_view kOutOfStringSpace = "Out of string space";
inline constexpr std::string_view kDiskNotReady = "Disk not ready";
inline constexpr std::string_view kDeviceTimeout = "Device timeout";
inline constexpr std::string_view kOutOfPaper = "Out of paper";
inline constexpr std::string_view kDeviceFault = "Device fault";
inline constexpr std::string_view kDiskMediaError = "Disk-media error";
// A constant added to this list must be entered in kAll as well, because fuzz_run looks a
// failure's text up there and aborts when it is missing.
inline constexpr std::string_view kDeviceIoError = "Device I/O error";

// All of the above, for checks that a report carries a known message.
inline constexpr std::array kAll = {
    kFileNotFound,        kPathNotFound,   kPermissionDenied,
    kAccessError,         kTooManyFiles,   kBadFileName,
    kDeviceUnavailable,   kDiskFull,       kInputPastEnd,
    kIllegalFunctionCall, kOverflow,       kTypeMismatch,
    kSubscriptOutOfRange, kOutOfMemory,    kOutOfStringSpace,
    kDiskNotReady,        kDeviceTimeout,  kOutOfPaper,
    kDeviceFault,         kDiskMediaError, kDeviceIoError,
};

}  // namespace vextrel::msg

#endif  // VEXTREL_BASE_FAILURE_MESSAGES_H_
