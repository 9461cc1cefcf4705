/*
 * Derives a type's short name, preferring the component registry and otherwise shortening the
 * demangled C++ name.
 */
#include "src/core/SingletonSupport.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "engine/core/Registry.h"

namespace Zandor::Utilities::detail {

std::string SimpleTypeName(const std::type_info& type) {
    if (const auto* info = engine::Registry::FindComponentType(std::type_index(type))) return info->name;
    int status = 0;
    // The demangler allocates its result with malloc, so the buffer must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // "Zandor::Foo<Bar::Baz>" -> "Foo": cut template arguments first, then the namespaces.
    if (const auto lt = name.find('<'); lt != std::string::npos) name.erase(lt);
    // Searching before the cut would find the separator inside the arguments and leave "Baz>".
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace Zandor::Utilities::detail
