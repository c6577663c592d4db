// Large blocks in 2 MB pages, shared by the scratch store (numeric/detail/Scratch.cpp)
// and the storage of the vector and matrix classes (numeric/detail/DoubleBlock.cpp);
// not part of any interface.
//
// From kHugePageBlock bytes on, blocks ask for transparent huge pages, as
// numpy does for its arrays: where the first touch of memory costs a page
// fault per 4 KB (fresh blocks, loads, work copies), 2 MB pages take 512
// times fewer. The request is advice only: where the system has no huge
// pages, the block has small ones and works the same.
#pragma once

#include <cstddef>

namespace orb::detail {

inline constexpr std::size_t kHugePage = std::size_t(2) << 20;
inline constexpr std::size_t kHugePageBlock = std::size_t(4) << 20;

// Asks for huge pages over the whole system pages that [Start, Start + Bytes)
// touches. Only advice: the contents and the owner of the memory do not
// change, so pages shared with neighbouring allocations take no harm either.
void AdviseHugePages(void* Start, std::size_t Bytes) noexcept;

// Whether MapHugePages maps its own blocks here (Linux, outside the
// sanitizer builds, whose allocator must see every block).
bool HugePagesMapped() noexcept;

// A block of whole 2 MB pages at a 2 MB boundary, at least Bytes long and
// advised as above; Length gets its length. Raises std::bad_alloc. Only
// where HugePagesMapped().
void* MapHugePages(std::size_t Bytes, std::size_t& Length);
// The length of the block at P that MapHugePages gave, 0 for any other
// pointer (a block given back may be reported smaller than it is, and only
// whole mappings may be unmapped).
std::size_t MappedLength(const void* P) noexcept;
// Gives back a block of MapHugePages, its Length as MappedLength reports it.
void UnmapHugePages(void* P, std::size_t Length) noexcept;
// Lets the system take the pages of a block of MapHugePages back whenever it
// runs short of memory (Linux MADV_FREE; they read as zeros then, or keep
// their contents until written); false where it cannot.
bool AdviseReclaimable(void* P, std::size_t Length) noexcept;

}  // namespace orb::detail
