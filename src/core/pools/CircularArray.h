#pragma once
// A ring buffer over a power-of-two store (the flick observer keeps its samples in one):
// every index wraps with one AND, and nothing is allocated after construction. Position 0
// is the oldest element held; once full, each Add overwrites the oldest.

#include <cstdint>
#include <utility>
#include <vector>

namespace morvella::Common::UI {

template <class T>
class CircularArray {
public:
    /// The store is Pow2(capacity) long; a capacity below 1 gets a store of 1.
    explicit CircularArray(int capacity)
        : _data(static_cast<std::size_t>(Pow2(capacity < 1 ? 1u : static_cast<std::uint32_t>(capacity)))),
          _mask(static_cast<int>(_data.size()) - 1) {}

    /// Positions from 0 (the oldest) to Count() - 1; beyond that is not checked.
    T& operator[](int position) { return _data[static_cast<std::size_t>((position + _bottom) & _mask)]; }
    const T& operator[](int position) const {
        return _data[static_cast<std::size_t>((position + _bottom) & _mask)];
    }
    int Count() const { return _count; }
    /// The length of the store.
    int capacity() const { return _mask + 1; }

    void Add(T element) {
        _data[static_cast<std::size_t>(_index)] = std::move(element);
        _index = (_index + 1) & _mask;
        if (_count < capacity())
            ++_count;
        else
            _bottom = (_bottom + 1) & _mask;
    }
    /// Forgets the elements; the store keeps its old contents.
    void Clear() {
        _bottom = 0;
        _count = 0;
        _index = 0;
    }

    /// The smallest power of two at least `n` (1 for 0 and 1), at most 2^30.
    static int Pow2(std::uint32_t n) {
        std::uint32_t p = 1;
        while (p < n && p < (1u << 30)) p <<= 1;
        return static_cast<int>(p);
    }

private:
    std::vector<T> _data;
    int _index = 0;
    int _count = 0;
    int _mask;
    int _bottom = 0;
};

}  // namespace morvella::Common::UI
