#include "tests/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local size_t allocations = 0;
thread_local size_t bytes = 0;
}  // namespace

// The test program's allocation functions: malloc, counted. The array and
// nothrow forms and every operator delete keep their standard definitions,
// which come back here or go to free.
void* operator new(std::size_t size) {
    ++allocations;
    bytes += size;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace test {

AllocationCounter::AllocationCounter() : startCount_(allocations), startBytes_(bytes) {}
AllocationCounter::~AllocationCounter() = default;
size_t AllocationCounter::Allocations() const { return allocations - startCount_; }
size_t AllocationCounter::Bytes() const { return bytes - startBytes_; }

}  // namespace test
