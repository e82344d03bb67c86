#include <atomic>
#include <cstddef>

// Counts every allocation from the C heap, so that a benchmark can show how many a piece of the
// orbit chain makes. operator new and the exception objects of a throw both take their memory
// from malloc, so counting malloc sees them all. The allocation itself is glibc's.

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
}

namespace {

std::atomic<long> allocations{0};

} // namespace

long AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

extern "C" void* malloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* p, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
