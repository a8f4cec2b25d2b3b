#pragma once
// Result codes of the copy engine: 1 is success, everything else a failure.
#include <cstdint>

using CopyResult = std::int32_t;

constexpr CopyResult CR_OK = 1;              // the manifest and every named file were copied
constexpr CopyResult CR_NO_FILES = 0;        // the manifest named no file
constexpr CopyResult CR_NO_MEDIA = -1;       // the destination root cannot be reached
constexpr CopyResult CR_INF_NOT_FOUND = -2;  // the manifest cannot be opened
constexpr CopyResult CR_BAD_MODEL = -3;      // a record carries another model code
constexpr CopyResult CR_BAD_RECORD = -4;     // a record cannot be taken
constexpr CopyResult CR_NO_LIST = -5;        // the reader was given no list
constexpr CopyResult CR_DISK_FULL = -6;      // the destination medium is full
constexpr CopyResult CR_SRC_OPEN = -7;       // the source file cannot be opened
constexpr CopyResult CR_DST_OPEN = -8;       // the destination file cannot be created
constexpr CopyResult CR_NO_BUFFER = -9;      // the copy buffer is not available
constexpr CopyResult CR_IO_ERROR = -99;      // any other file error while copying
