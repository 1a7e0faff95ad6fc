#pragma once

#include <QString>

#include <map>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

namespace tolvane {

class MissingServiceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The services a controller works with, handed to its factory: the database, the settings, the
// router, the notifier, the platform layers, and what a feature brings of its own (the account
// service client, the printers). Built once in main (tests build their own); it owns nothing.
//
// A controller takes what it needs in its constructor with need<T>(), so a missing service
// fails loudly when the controller is made, not later as an operation that does nothing.
class Services
{
public:
    template<class T>
    Services &add(T &service)
    {
        entries_[typeid(T)] = &service;
        return *this;
    }

    template<class T>
    T *find() const
    {
        auto it = entries_.find(typeid(T));
        return it == entries_.end() ? nullptr : static_cast<T *>(it->second);
    }

    template<class T>
    T &need() const
    {
        if (T *service = find<T>())
            return *service;
        throw MissingServiceError(typeName(typeid(T)).toStdString() + " is missing from the services");
    }

    template<class T>
    bool has() const { return find<T>() != nullptr; }

    // The readable name of a type, for messages.
    static QString typeName(const std::type_info &type);

private:
    std::map<std::type_index, void *> entries_;
};

// The application's bundle, kept in the registry once main has made it: for what QML makes
// without arguments. Throws MissingServiceError when there is none.
const Services &registeredServices();

} // namespace tolvane
