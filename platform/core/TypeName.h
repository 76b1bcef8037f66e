/*
 * Gives a type's readable name at run time, made from the mangled one the compiler stores.
 */
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace platform {

// Full name of T with its namespaces joined by dots ("Brimwell.Utility.InputManager").
template <class T>
std::string TypeFullName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
    // If demangling fails, the mangled name goes through the loop instead.
    std::string_view name = status == 0 && raw ? raw.get() : typeid(T).name();
    std::string dotted;
    for (size_t i = 0; i < name.size(); ++i) {
        // Only a double colon is a separator: "a::B" becomes "a.B".
        bool scope = name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':';
        dotted += scope ? '.' : name[i];
        if (scope) ++i;
    }
    return dotted;
}

}  // namespace platform
