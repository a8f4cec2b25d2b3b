#pragma once
// The update manifest "verup.inf": binary records that name the update files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "update/ManifestFormat.h"

// Slot 0 holds "verup.inf", slots 1 on the names the manifest gives.
constexpr std::size_t kFileListSlots = manifest_format::kMostNames + 1;
using FileList = std::array<std::wstring, kFileListSlots>;

using manifest_format::kManifestName;

// Reads the manifest at path and stores its names in slots 1, 2, ... of list.
// Returns the number of names stored, or CR_INF_NOT_FOUND, CR_BAD_MODEL,
// CR_BAD_RECORD or CR_NO_LIST (after a failure the list is to be ignored).
std::int32_t ReadUpdateManifest(const std::wstring& path, FileList* list);
