#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace tolvane {

class RegistryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The process's dependency registry: at most one instance per type, found by type.
//
// Instances are owned by the registry. An instance carries an owner tag: 0 for the process
// (services and the shell's own controllers, kept until the registry is cleared), or the id of
// the route whose page registered it, so the router can release it when the route leaves the
// stack. A type with an `onInit()` member has it called once, right after registration.
class Registry
{
public:
    using Owner = quint64;
    static constexpr Owner processOwner = 0;

    Registry() = default;
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;
    ~Registry();

    // At once: an instance already registered for T stays and is returned; `instance` is dropped.
    template<class T>
    T &put(std::unique_ptr<T> instance, Owner owner = processOwner)
    {
        if (T *existing = tryFind<T>())
            return *existing;
        if (!instance)
            throw RegistryError("null instance registered for " + typeName<T>());
        T &ref = *instance;
        store(typeid(T), makeEntry(std::move(instance), owner));
        runInit(ref);
        return ref;
    }

    // Lazily: the first look-up of T runs `factory`, registers its result and runs its init step.
    // A type already registered (or already waiting lazily) keeps what it has.
    template<class T>
    void lazyPut(std::function<std::unique_ptr<T>()> factory, Owner owner = processOwner)
    {
        if (contains<T>())
            return;
        Entry entry;
        entry.owner = owner;
        entry.factory = [this, factory = std::move(factory), owner]() {
            std::unique_ptr<T> made = factory();
            if (!made)
                throw RegistryError("lazy factory returned nothing for " + typeName<T>());
            T &ref = *made;
            Entry &slot = entries_.at(typeid(T));
            Entry filled = makeEntry(std::move(made), owner);
            slot.instance = std::move(filled.instance);
            slot.qobject = filled.qobject;
            slot.factory = nullptr;
            runInit(ref);
        };
        store(typeid(T), std::move(entry));
    }

    // After a creation that has to finish first (a store that must be opened): `create` runs to
    // completion and only its result is registered. A failure propagates and registers nothing.
    template<class T>
    T &putCreated(const std::function<std::unique_ptr<T>()> &create, Owner owner = processOwner)
    {
        if (T *existing = tryFind<T>())
            return *existing;
        return put<T>(create(), owner);
    }

    // The registered instance; runs a pending lazy factory. Throws RegistryError when T is absent.
    template<class T>
    T &find()
    {
        if (T *found = tryFind<T>())
            return *found;
        throw RegistryError(typeName<T>() + " is not registered");
    }

    // As find(), or nullptr when T is not registered.
    template<class T>
    T *tryFind()
    {
        auto it = entries_.find(typeid(T));
        if (it == entries_.end())
            return nullptr;
        if (!it->second.instance && it->second.factory) {
            auto factory = it->second.factory;   // the factory replaces itself
            factory();
            it = entries_.find(typeid(T));
        }
        return static_cast<T *>(it->second.instance.get());
    }

    // True when T is registered, created or waiting lazily.
    template<class T>
    bool contains() const { return entries_.count(typeid(T)) > 0; }

    template<class T>
    bool isCreated() const
    {
        auto it = entries_.find(typeid(T));
        return it != entries_.end() && it->second.instance;
    }

    // Removes T. QObjects are released with deleteLater, other instances at once.
    template<class T>
    bool remove() { return removeType(typeid(T)); }

    // Removes every instance registered with `owner`; answers how many were removed.
    int releaseOwnedBy(Owner owner);

    // Takes every instance registered with `owner` out of the registry without releasing it: a
    // later look-up makes a new one, and each taken instance is released (as remove() does)
    // when the caller drops it.
    std::vector<std::shared_ptr<void>> takeOwnedBy(Owner owner);

    // Removes everything (tests, process end).
    void clear();

    // Type names in order of registration, for diagnostics and tests.
    std::vector<std::type_index> registrationOrder() const { return order_; }

private:
    struct Entry
    {
        std::shared_ptr<void> instance;
        QObject *qobject = nullptr;
        Owner owner = processOwner;
        std::function<void()> factory;
    };

    template<class T>
    static std::string typeName() { return typeid(T).name(); }

    template<class T>
    static Entry makeEntry(std::unique_ptr<T> instance, Owner owner)
    {
        Entry entry;
        entry.owner = owner;
        if constexpr (std::is_base_of_v<QObject, T>) {
            entry.qobject = instance.get();
            // A QObject may still be referenced by a page being torn down: delete it later.
            entry.instance = std::shared_ptr<void>(instance.release(), [](void *p) {
                static_cast<T *>(p)->deleteLater();
            });
        } else {
            entry.instance = std::shared_ptr<void>(instance.release(), [](void *p) {
                delete static_cast<T *>(p);
            });
        }
        return entry;
    }

    template<class T>
    static void runInit(T &instance)
    {
        if constexpr (requires(T &t) { t.onInit(); })
            instance.onInit();
    }

    void store(std::type_index type, Entry entry);
    bool removeType(std::type_index type);
    std::shared_ptr<void> takeType(std::type_index type);
    std::vector<std::type_index> typesOwnedBy(Owner owner) const;

    std::map<std::type_index, Entry> entries_;
    std::vector<std::type_index> order_;
};

// The registry of this process.
Registry &registry();

} // namespace tolvane
