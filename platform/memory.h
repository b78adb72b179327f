// Memory for large arrays that are filled once and then read: the file being
// loaded, the dictionary's entries and their offsets, the words being
// sorted. Fresh memory costs a page fault per 4 KiB touched, which for a
// dictionary of a few MiB costs more than the work done in it; a huge page
// brings in 2 MiB with one fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace quorvel {

// Allocates blocks of half a MiB or more in their own mapping, in
// transparent huge pages where the system offers them; smaller blocks come
// from the heap. Half a MiB in 4 KiB pages takes 128 faults, which cost more
// than the one fault, clearing 2 MiB, of a huge page.
// Elements are default-initialised, so resizing a vector of bytes or numbers
// does not clear memory that the caller is about to overwrite anyway.
template <typename T>
class THugePageAllocator {
 public:
  using value_type = T;
  THugePageAllocator() = default;
  template <typename U>
  THugePageAllocator(const THugePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
#if defined(MADV_HUGEPAGE)
    const std::size_t bytes = n * sizeof(T);
    if (bytes >= kLargeBlock) {
      const std::size_t length = Rounded(bytes);
      // Over-allocate by a page's size to align the block, then give back
      // the ends.
      void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (raw == MAP_FAILED) throw std::bad_alloc();
      const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(raw);
      const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
      if (aligned > start) ::munmap(raw, aligned - start);
      const std::size_t tail = kHugePage - (aligned - start);
      if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
      ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
      return reinterpret_cast<T*>(aligned);
    }
#endif
    return std::allocator<T>().allocate(n);
  }

  void deallocate(T* p, std::size_t n) {
#if defined(MADV_HUGEPAGE)
    if (n * sizeof(T) >= kLargeBlock) {
      ::munmap(p, Rounded(n * sizeof(T)));
      return;
    }
#endif
    std::allocator<T>().deallocate(p, n);
  }

  template <typename U>
  void construct(U* p) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  friend bool operator==(const THugePageAllocator&, const THugePageAllocator&) { return true; }

 private:
  static constexpr std::size_t kHugePage = std::size_t(2) << 20;
  static constexpr std::size_t kLargeBlock = std::size_t(1) << 19;
  static std::size_t Rounded(std::size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
  }
};

// A vector in such memory; resize() leaves new elements uninitialised unless
// given a value.
template <typename T>
using THugePageVector = std::vector<T, THugePageAllocator<T>>;

}  // namespace quorvel
