// Pools of pre-sized temporaries: numeric routines take an object and give it
// back instead of creating and destroying one. One template serves every
// pooled class, and one lock guards all pools.
//
// A pool never refuses: when all its objects are taken it hands out an
// uncached object, which is destroyed when given back. Giving back never
// throws and refuses what the pool did not hand out (a double give-back, an
// object of the caller's own), so no object is destroyed twice.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "numeric/MathCore.h"

namespace orb {

// Guards every take and give-back of every pool.
std::mutex& CacheLock();

// What a pool needs of its class, specialised per class:
//   static constexpr const char* PoolName;   "VecCache"
//   static constexpr const char* ClassName;  "TVec"
//   static void SetPreSize(int size);        the class's minimum capacity
//   static void Prepare(T& obj, int size);   gives a new pooled object its storage
//   static void Recycle(T& obj) noexcept;    the state of an object given back
// T itself has CacheIndex() and SetCacheIndex(int): its slot, -1 when unpooled.
template <class T>
struct TCachePolicy;

template <class T>
class TObjectCache {
 public:
  using Policy = TCachePolicy<T>;

  struct TCacheEntry {
    std::unique_ptr<T> Obj;
    bool Used = false;
  };

  constexpr TObjectCache() = default;
  TObjectCache(const TObjectCache&) = delete;
  TObjectCache& operator=(const TObjectCache&) = delete;

  // Rebuilds the pool with Count objects pre-sized to PreSize. Raises
  // "<PoolName>[i] = Used" for the first taken entry and then changes nothing.
  // Call with CacheLock held.
  void Rebuild(int Count, int PreSize) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].Used)
        ERaise(std::string(Policy::PoolName) + "[" + std::to_string(i) + "] = Used");
    }
    entries_.clear();
    index_ = used_ = 0;
    Policy::SetPreSize(PreSize);
    std::vector<TCacheEntry> fresh(static_cast<std::size_t>(std::max(Count, 0)));
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      fresh[i].Obj = std::make_unique<T>();
      Policy::Prepare(*fresh[i].Obj, PreSize);
      fresh[i].Obj->SetCacheIndex(static_cast<int>(i));
    }
    entries_ = std::move(fresh);
    scratch_.clear();
    scratch_.resize(entries_.size());
  }

  // Takes an object (CacheLock held). Never returns null.
  T* TakeUnlocked() {
    const int count = static_cast<int>(entries_.size());
    if (index_ >= count) {
      if (used_ >= count) {
        uncached_.push_back(std::make_unique<T>());
        return uncached_.back().get();
      }
      Compact();
    }
    TCacheEntry& e = entries_[static_cast<std::size_t>(index_)];
    e.Used = true;
    ++index_;
    ++used_;
    return e.Obj.get();
  }

  // Gives Obj back (CacheLock held) and sets it to null; null is skipped. An
  // object this pool did not hand out, or has back already, is refused and
  // left as it is.
  void GiveBackUnlocked(T*& Obj) noexcept {
    if (!Obj) return;
    const int idx = Obj->CacheIndex();
    if (idx < 0) {
      const auto it = std::find_if(uncached_.begin(), uncached_.end(),
                                   [Obj](const std::unique_ptr<T>& p) { return p.get() == Obj; });
      if (it == uncached_.end()) return;  // not ours
      uncached_.erase(it);
      Obj = nullptr;
      return;
    }
    if (idx >= static_cast<int>(entries_.size())) return;
    TCacheEntry& e = entries_[static_cast<std::size_t>(idx)];
    if (e.Obj.get() != Obj || !e.Used) return;  // not ours, or given back twice
    Policy::Recycle(*Obj);
    e.Used = false;
    --used_;
    if (index_ - 1 == idx) --index_;
    Obj = nullptr;
  }

  // Destroys every object, taken ones included (shutdown).
  void FreeAll() noexcept {
    entries_.clear();
    scratch_.clear();
    uncached_.clear();
    index_ = used_ = 0;
  }

  // Pooled objects taken, plus uncached ones not yet given back.
  int Taken() const { return used_ + static_cast<int>(uncached_.size()); }

  // "" without a leak, else the shutdown message.
  std::string LeakMessage() const {
    if (Taken() == 0) return {};
    return "Memory leak detected. " + std::to_string(Taken()) + " calls to CreateIt for " +
           Policy::ClassName + " do not have a matching FreeIt!";
  }

  // State for tests and diagnostics (read with CacheLock held).
  int Index() const { return index_; }
  int Used() const { return used_; }
  int Count() const { return static_cast<int>(entries_.size()); }
  const TCacheEntry& Entry(int i) const { return entries_[static_cast<std::size_t>(i)]; }

 private:
  // Used entries move to the front in their order, free ones to the back in
  // reverse order; every object learns its new slot.
  void Compact() {
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) scratch_[i] = std::move(entries_[i]);
    index_ = used_ = 0;
    std::size_t back = count;
    for (std::size_t i = 0; i < count; ++i) {
      TCacheEntry& e = scratch_[i];
      const std::size_t to = e.Used ? static_cast<std::size_t>(index_) : --back;
      if (e.Used) {
        ++index_;
        ++used_;
      }
      e.Obj->SetCacheIndex(static_cast<int>(to));
      entries_[to] = std::move(e);
    }
  }

  std::vector<TCacheEntry> entries_;
  std::vector<TCacheEntry> scratch_;
  std::vector<std::unique_ptr<T>> uncached_;
  int index_ = 0;
  int used_ = 0;
};

// The pool of class T; defined by the unit that owns T.
template <class T>
TObjectCache<T>& CacheOf();

namespace detail {
inline void GiveBackAll() noexcept {}
// Last to first, as the pools' multi-object forms give back.
template <class T, class... Rest>
void GiveBackAll(T*& first, Rest*&... rest) noexcept {
  GiveBackAll(rest...);
  CacheOf<T>().GiveBackUnlocked(first);
}
}  // namespace detail

// Takes one pooled object per argument under one lock, first to last.
template <class... T>
void CreateIt(T*&... Objs) {
  std::lock_guard<std::mutex> lock(CacheLock());
  ((Objs = CacheOf<T>().TakeUnlocked()), ...);
}

// Gives each non-null argument back and sets it to null, last to first, under
// one lock. Never throws.
template <class... T>
void FreeIt(T*&... Objs) noexcept {
  std::lock_guard<std::mutex> lock(CacheLock());
  detail::GiveBackAll(Objs...);
}

// A pooled object for the life of a scope: taken on construction, given back
// on destruction (also when an exception leaves the scope).
template <class T>
class TCached {
 public:
  TCached() { CreateIt(obj_); }
  ~TCached() { FreeIt(obj_); }
  TCached(TCached&& other) noexcept : obj_(std::exchange(other.obj_, nullptr)) {}
  TCached(const TCached&) = delete;
  TCached& operator=(const TCached&) = delete;
  TCached& operator=(TCached&&) = delete;

  T* operator->() const { return obj_; }
  T& operator*() const { return *obj_; }
  operator T&() const { return *obj_; }
  T* get() const { return obj_; }

  // Takes N objects under one lock.
  template <std::size_t N>
  static std::array<TCached, N> TakeMany() {
    std::array<T*, N> objs{};
    {
      std::lock_guard<std::mutex> lock(CacheLock());
      try {
        for (T*& o : objs) o = CacheOf<T>().TakeUnlocked();
      } catch (...) {
        for (T*& o : objs) CacheOf<T>().GiveBackUnlocked(o);
        throw;
      }
    }
    return Adopt(objs, std::make_index_sequence<N>{});
  }

 private:
  struct AdoptTag {};
  TCached(AdoptTag, T* obj) : obj_(obj) {}
  template <std::size_t N, std::size_t... I>
  static std::array<TCached, N> Adopt(const std::array<T*, N>& objs, std::index_sequence<I...>) {
    return {TCached(AdoptTag{}, objs[I])...};
  }

  T* obj_ = nullptr;
};

}  // namespace orb
