#pragma once

#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/vb/runtime_error.h"

namespace zv::forms {

/// @brief Controls of one kind addressed by index, as a form's control array.
///
/// Elements are created by Add (a form passes itself, and the control registers with it in
/// the order of creation) and live as long as the array. Indices need not be contiguous;
/// iteration runs in index order and yields (index, control) pairs:
/// @code
///   for (const auto& [i, button] : Butoane) button.SetCaption(...);
/// @endcode
template <class T>
class ControlArray {
    using Map = std::map<int, std::unique_ptr<T>>;

    template <class MapIterator, class Ref>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = std::pair<int, Ref>;
        using reference = value_type;

        Iterator() = default;
        explicit Iterator(MapIterator it) : it_(it) {}
        value_type operator*() const { return {it_->first, *it_->second}; }
        Iterator& operator++() {
            ++it_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++it_;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        MapIterator it_{};
    };

public:
    using iterator = Iterator<typename Map::iterator, T&>;
    using const_iterator = Iterator<typename Map::const_iterator, const T&>;

    /// @brief Constructs element index as T(args...). An index already present is a
    /// programming error (std::invalid_argument).
    template <class... Args>
    T& Add(int index, Args&&... args) {
        if (elements_.contains(index)) {
            throw std::invalid_argument("control array element already exists");
        }
        auto element = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *element;
        elements_.emplace(index, std::move(element));
        return ref;
    }

    /// @brief Element index; a missing one is run-time error 340.
    T& operator[](int index) { return *Find(index); }
    const T& operator[](int index) const { return *Find(index); }

    bool Contains(int index) const { return elements_.contains(index); }
    std::size_t Count() const { return elements_.size(); }
    bool Empty() const { return elements_.empty(); }
    /// The smallest and largest index; std::out_of_range when the array is empty.
    int LBound() const {
        CheckNotEmpty();
        return elements_.begin()->first;
    }
    int UBound() const {
        CheckNotEmpty();
        return elements_.rbegin()->first;
    }

    iterator begin() { return iterator(elements_.begin()); }
    iterator end() { return iterator(elements_.end()); }
    const_iterator begin() const { return const_iterator(elements_.begin()); }
    const_iterator end() const { return const_iterator(elements_.end()); }

    /// Calls fn(index, element) for every element in index order.
    template <class F>
    void ForEach(F&& fn) {
        for (auto& [index, element] : elements_) fn(index, *element);
    }
    template <class F>
    void ForEach(F&& fn) const {
        for (const auto& [index, element] : elements_) fn(index, std::as_const(*element));
    }

private:
    T* Find(int index) const {
        const auto it = elements_.find(index);
        if (it == elements_.end()) {
            throw vb::RuntimeError(vb::ErrorNumber::ControlArrayElementMissing);
        }
        return it->second.get();
    }

    void CheckNotEmpty() const {
        if (elements_.empty()) throw std::out_of_range("control array is empty");
    }

    Map elements_;
};

}  // namespace zv::forms
