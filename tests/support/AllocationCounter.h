#pragma once
// Counts the heap allocations made on this thread while a counter lives, to
// show that something holds the same memory however long it runs. The test
// program's operator new reports to it (AllocationCounter.cpp).

#include <cstddef>

namespace test {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations so far, and their bytes.
    size_t Allocations() const;
    size_t Bytes() const;

private:
    size_t startCount_, startBytes_;
};

}  // namespace test
