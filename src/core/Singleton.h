#pragma once

#include <memory>

namespace Zandor::Utilities {

// A plain (non-component) manager made on first access with T's parameterless constructor and
// kept for the rest of the run. Main thread only: Instance() takes no lock.
template <class T>
class Singleton {
  public:
    static T& Instance() {
        if (!_instance) _instance = std::make_unique<T>();
        return *_instance;
    }
    // Whether Instance() has been called yet (for code that must not create T as a side effect).
    static bool Exists() { return _instance != nullptr; }
    // Ends the instance; the next Instance() makes a new one (a fresh run in tests).
    static void DestroyInstance() { _instance.reset(); }

  protected:
    Singleton() = default;

  private:
    inline static std::unique_ptr<T> _instance;
};

}  // namespace Zandor::Utilities
