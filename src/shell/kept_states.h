#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace shell {

// What screens keep from one visit to the next besides the application state:
// each screen's own record, of a type the screen defines, made with its initial
// values on first use and kept for the whole run.
class KeptStates {
  public:
    template <class T>
    T& of() {
        std::shared_ptr<void>& kept = states_[std::type_index(typeid(T))];
        if (!kept) kept = std::make_shared<T>();
        return *static_cast<T*>(kept.get());
    }

  private:
    std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace shell
