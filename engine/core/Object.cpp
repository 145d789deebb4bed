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

CloneContext::~CloneContext() {
    for (ObjectHandle* h : sources_) h->copy = nullptr;
    activeContext = previous_;
}

CloneContext* CloneContext::Active() { return activeContext; }

void CloneContext::Map(const Object& source, const Object& copy) {
    ObjectHandle* h = source.Handle().get();
    if (!h->copy) sources_.push_back(h);
    h->copy = const_cast<Object*>(&copy);
}

Object* CloneContext::CopyOf(const Object& source) const { return source.Handle()->copy; }

void CloneContext::Remap() {
    for (RefBase* ref : copiedRefs_)
        if (ref->handle_ && ref->handle_->copy) ref->handle_ = ref->handle_->copy->Handle();
    copiedRefs_.clear();
}

RefBase::RefBase(const RefBase& other) : handle_(other.handle_) { Track(); }

RefBase::RefBase(RefBase&& other) noexcept : handle_(std::move(other.handle_)) { Track(); }

RefBase& RefBase::operator=(const RefBase& other) {
    if (this != &other) handle_ = other.handle_;
    Track();
    return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
    handle_ = std::move(other.handle_);
    Track();
    return *this;
}

RefBase::~RefBase() {
    if (!activeContext) return;
    // A Ref that dies while a copy is made is almost always the latest one noted.
    auto& refs = activeContext->copiedRefs_;
    for (size_t i = refs.size(); i-- > 0;)
        if (refs[i] == this) {
            refs[i] = refs.back();
            refs.pop_back();
        }
}

void RefBase::Track() {
    if (!activeContext) return;
    auto& refs = activeContext->copiedRefs_;
    if (refs.empty() || refs.back() != this) refs.push_back(this);
}

}  // namespace engine
