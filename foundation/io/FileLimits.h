#pragma once

#include <cstdint>

// The most that is read whole of each kind of file: far above what a sound one holds, and far below what would cost
// the host its memory. A file past its limit is refused as a damaged one of its kind is.
namespace kzfoundation::io {

// An extension's manifest, the stage manager's, and the same manifests gathered for the installation report.
inline constexpr int64_t kMaxManifestSize = int64_t{4} << 20;
// All the manifests that the installation report lists, together.
inline constexpr int64_t kMaxManifestListSize = int64_t{64} << 20;
// An extension's localised texts.
inline constexpr int64_t kMaxPropertiesSize = int64_t{4} << 20;
// A host script or a player's script text, which may bring whole libraries with it. Signature checks read files of
// up to the same size whole.
inline constexpr int64_t kMaxScriptSize = int64_t{64} << 20;

} // namespace kzfoundation::io
