#pragma once
// A list of save records whose elements never move: stations, manager slots, cards and
// inventory slots keep plain pointers into the save record, while hires, sales and used items
// add and remove entries around them. Adding or removing one entry leaves every other
// entry's address as it was. Reads like a vector; copies are deep.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace state {

template <class T>
class RecordList {
    using Slots = std::vector<std::unique_ptr<T>>;

    template <bool Const>
    class Iter {
        using Base =
            std::conditional_t<Const, typename Slots::const_iterator, typename Slots::iterator>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        Iter() = default;
        explicit Iter(Base base) : base_(base) {}
        // A mutable iterator converts to a const one, as with the standard containers.
        template <bool OtherConst>
        requires(Const && !OtherConst) Iter(const Iter<OtherConst>& other)
            : base_(other.Underlying()) {}

        reference operator*() const { return **base_; }
        pointer operator->() const { return base_->get(); }
        reference operator[](difference_type n) const { return *base_[n]; }
        Iter& operator++() {
            ++base_;
            return *this;
        }
        Iter operator++(int) { return Iter(base_++); }
        Iter& operator--() {
            --base_;
            return *this;
        }
        Iter operator--(int) { return Iter(base_--); }
        Iter& operator+=(difference_type n) {
            base_ += n;
            return *this;
        }
        Iter& operator-=(difference_type n) {
            base_ -= n;
            return *this;
        }
        friend Iter operator+(Iter it, difference_type n) { return it += n; }
        friend Iter operator+(difference_type n, Iter it) { return it += n; }
        friend Iter operator-(Iter it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iter& a, const Iter& b) { return a.base_ - b.base_; }
        friend bool operator==(const Iter& a, const Iter& b) { return a.base_ == b.base_; }
        friend auto operator<=>(const Iter& a, const Iter& b) { return a.base_ <=> b.base_; }

        const Base& Underlying() const { return base_; }

    private:
        Base base_{};
    };

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;

    RecordList() = default;
    RecordList(std::initializer_list<T> records) {
        for (const T& record : records) {
            push_back(record);
        }
    }
    RecordList(const RecordList& other) {
        slots_.reserve(other.size());
        for (const T& record : other) {
            push_back(record);
        }
    }
    RecordList& operator=(const RecordList& other) {
        if (this != &other) {
            RecordList copy(other);
            swap(copy);
        }
        return *this;
    }
    RecordList(RecordList&&) noexcept = default;
    RecordList& operator=(RecordList&&) noexcept = default;

    size_type size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    void reserve(size_type count) { slots_.reserve(count); }
    void clear() { slots_.clear(); }

    T& operator[](size_type index) { return *slots_[index]; }
    const T& operator[](size_type index) const { return *slots_[index]; }
    T& front() { return *slots_.front(); }
    const T& front() const { return *slots_.front(); }
    T& back() { return *slots_.back(); }
    const T& back() const { return *slots_.back(); }

    iterator begin() { return iterator(slots_.begin()); }
    iterator end() { return iterator(slots_.end()); }
    const_iterator begin() const { return const_iterator(slots_.begin()); }
    const_iterator end() const { return const_iterator(slots_.end()); }

    // The stored record, which stays where it is until it is removed.
    T& push_back(T record) {
        slots_.push_back(std::make_unique<T>(std::move(record)));
        return *slots_.back();
    }
    template <class... A>
    T& emplace_back(A&&... args) {
        slots_.push_back(std::make_unique<T>(std::forward<A>(args)...));
        return *slots_.back();
    }

    iterator erase(const_iterator at) { return iterator(slots_.erase(at.Underlying())); }

    // Removes the entry that is this very record (not an equal one). False when the record is
    // not in the list.
    bool Remove(const T& record) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if (it->get() == &record) {
                slots_.erase(it);
                return true;
            }
        }
        return false;
    }

    bool Contains(const T& record) const {
        for (const auto& slot : slots_) {
            if (slot.get() == &record) {
                return true;
            }
        }
        return false;
    }

    void swap(RecordList& other) noexcept { slots_.swap(other.slots_); }

    friend bool operator==(const RecordList& a, const RecordList& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_type i = 0; i < a.size(); ++i) {
            if (!(a[i] == b[i])) {
                return false;
            }
        }
        return true;
    }

private:
    Slots slots_;
};

}  // namespace state
