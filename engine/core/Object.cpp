#include "engine/core/Object.h"

#include <limits>

namespace engine {

namespace {
InstanceId nextId = 1;

InstanceId NewId() {
    InstanceId id = nextId;
    nextId = nextId == std::numeric_limits<InstanceId>::max() ? 1 : nextId + 1;
    return id;
}

thread_local CloneContext* activeContext = nullptr;
}  // namespace

Object::Object(std::string name)
    : name_(std::move(name)), handle_(std::make_shared<ObjectHandle>(ObjectHandle{this, NewId()})) {}

Object::Object(const Object& other)
    : name_(other.name_), handle_(std::make_shared<ObjectHandle>(ObjectHandle{this, NewId()})) {
    if (activeContext) activeContext->Map(other, *this);
}

Object::~Object() { handle_->object = nullptr; }

CloneContext::CloneContext() : previous_(activeContext) { activeContext = this; }

CloneContext::~CloneContext() { activeContext = previous_; }

CloneContext* CloneContext::Active() { return activeContext; }

void CloneContext::Map(const Object& source, const Object& copy) {
    map_[source.Handle().get()] = copy.Handle();
}

Object* CloneContext::CopyOf(const Object& source) const {
    auto it = map_.find(source.Handle().get());
    return it == map_.end() ? nullptr : it->second->object;
}

void CloneContext::Remap() {
    for (RefBase* ref : copiedRefs_) {
        if (!ref->handle_) continue;
        auto it = map_.find(ref->handle_.get());
        if (it != map_.end()) ref->handle_ = it->second;
    }
    copiedRefs_.clear();
}

RefBase::RefBase(const RefBase& other) : handle_(other.handle_) { Track(); }

RefBase::RefBase(RefBase&& other) noexcept : handle_(std::move(other.handle_)) { Track(); }

RefBase& RefBase::operator=(const RefBase& other) {
    handle_ = other.handle_;
    Track();
    return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
    handle_ = std::move(other.handle_);
    Track();
    return *this;
}

RefBase::~RefBase() {
    if (activeContext) activeContext->copiedRefs_.erase(this);
}

void RefBase::Track() {
    if (activeContext) activeContext->copiedRefs_.insert(this);
}

}  // namespace engine
