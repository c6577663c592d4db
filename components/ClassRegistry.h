// One registry of classes by name, standing for the host's RegisterClass and
// FindClass. Each library fills its registries from an explicit registration
// function, never from static initialisers that the linker may drop.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orb {

// Base: the common base class of the registered classes; Args: what the
// factory needs to construct one (an owner or parent, say).
template <class Base, class... Args>
class TClassRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Base>(Args...)>;

  // Registering a name twice keeps the first class, as the host did.
  void Register(const std::string& name, Factory factory) {
    entries_.emplace(name, std::move(factory));
  }

  template <class Derived>
  void Register(const std::string& name) {
    Register(name, [](Args... args) -> std::unique_ptr<Base> {
      return std::make_unique<Derived>(std::forward<Args>(args)...);
    });
  }

  bool Contains(const std::string& name) const { return entries_.count(name) != 0; }

  // Forgets the class registered under Name (shutdown of a library that
  // registered it); a later Register takes the new class.
  void Unregister(const std::string& name) { entries_.erase(name); }

  // nullptr when the name is not registered.
  std::unique_ptr<Base> Create(const std::string& name, Args... args) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    return it->second(std::forward<Args>(args)...);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& e : entries_) names.push_back(e.first);
    return names;
  }

 private:
  std::map<std::string, Factory> entries_;
};

}  // namespace orb
