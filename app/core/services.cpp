/*
 * Makes type names readable for messages and fetches the shared services bundle, looking it up in
 * the registry on each call.
 */
#include "app/core/services.h"

#include "app/core/registry.h"

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#endif

namespace tolvane {

QString Services::typeName(const std::type_info &type)
{
#if defined(__GNUG__)
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name)
        return QString::fromUtf8(name.get());
#endif
    return QString::fromUtf8(type.name());
}

const Services &registeredServices()
{
    if (Services *services = registry().tryFind<Services>())
        return *services;
    throw MissingServiceError("the services bundle is missing from the registry");
}

} // namespace tolvane
