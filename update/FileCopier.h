#pragma once
// Copies one update file byte for byte; every failure becomes a result code.
#include <string>

#include "update/ResultCodes.h"

// CR_OK once the destination is written, closed, and read back from its
// medium holds exactly the source's bytes; else CR_SRC_OPEN, CR_DST_OPEN,
// CR_NO_BUFFER, CR_DISK_FULL or CR_IO_ERROR (a read-back that fails or
// differs included). A destination written in part stays behind.
CopyResult CopyUpdateFile(const std::wstring& source, const std::wstring& destination);
