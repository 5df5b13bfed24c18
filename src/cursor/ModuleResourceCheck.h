#pragma once
// Whether the resources of a program or library may be handed to the system's icon
// extraction, which follows the file's headers, section table and resource tree wherever they
// point. A file whose resource tree, icon groups or resource data point outside the file would
// make it read past the file's end, so such files are refused first.

#include <cstdint>
#include <span>

// For bytes that begin with "MZ": true for a 32- or 64-bit module whose resource tree lies
// inside the file (directories, entries, names and data) and whose icon groups hold the entries
// they claim, and for such a module without resources; likewise for a 16-bit module and its
// resource table (records, data, names, and a table that ends inside the file). When the
// header leads to neither (other formats, or none inside the file) the answer is true and the
// system judges the file. False for a cut DOS header and for a cut or broken module header,
// section table, resource tree or table.
bool ModuleResourcesAreSound(std::span<const uint8_t> bytes);
