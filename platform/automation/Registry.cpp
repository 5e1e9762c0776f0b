// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/automation/Registry.h"

namespace automation {

namespace {

std::shared_ptr<Object> Create(const std::map<std::string, Factory>& table,
                               const std::string& name) {
    // CreateByClass and CreateObject both use this. An unknown name and a factory that answers
    // null both fail with kCannotCreateObject.
    auto it = table.find(name);
    if (it == table.end())
        throw rt::Failure(rt::kCannotCreateObject);
    auto object = it->second();
    if (!object)
        throw rt::Failure(rt::kCannotCreateObject);
    return object;
}

}  // namespace

void Registry::RegisterClass(const std::string& className, Factory factory) {
    // Registering again under the same name replaces the earlier factory.
    classes_[className] = std::move(factory);
}

void Registry::RegisterProgId(const std::string& progId, Factory factory) {
    progIds_[progId] = std::move(factory);
}

void Registry::SetRunning(const std::string& progId, std::shared_ptr<Object> instance) {
    // A null instance removes the entry, so GetRunning then fails as if nothing were running.
    if (instance)
        running_[progId] = std::move(instance);
    else
        running_.erase(progId);
}

void Registry::SetRunningFinder(const std::string& progId, Factory finder) {
    finders_[progId] = std::move(finder);
}

// The one name is removed from all four tables, whether it served as a class name, a ProgID or
// both.
void Registry::Unregister(const std::string& name) {
    classes_.erase(name);
    progIds_.erase(name);
    running_.erase(name);
    finders_.erase(name);
}

void Registry::Clear() {
    classes_.clear();
    progIds_.clear();
    running_.clear();
    finders_.clear();
}

std::shared_ptr<Object> Registry::GetRunning(const std::string& progId) {
    auto finder = finders_.find(progId);
    // A finder runs only while no instance is recorded, so a SetRunning before the first
    // GetRunning wins and the finder is never used. The finder is moved out and erased before it
    // runs, so it runs at most once. A call back into GetRunning from inside it finds no finder.
    // If it throws, it is already gone and later calls fail with kCannotCreateObject.
    if (finder != finders_.end() && !running_.contains(progId)) {
        Factory find = std::move(finder->second);
        finders_.erase(finder);
        SetRunning(progId, find());
    }
    auto it = running_.find(progId);
    if (it == running_.end())
        throw rt::Failure(rt::kCannotCreateObject);
    return it->second;
}

std::shared_ptr<Object> Registry::CreateByClass(const std::string& className) const {
    return Create(classes_, className);
}

std::shared_ptr<Object> Registry::CreateObject(const std::string& progId) const {
    return Create(progIds_, progId);
}

Registry& Objects() {
    // This function-local static is built on the first call and is the same object for the rest of
    // the process.
    static Registry registry;
    return registry;
}

}  // namespace automation
