/*
 * Gives each object an id and a shared handle, whose pointer is cleared when the object dies.
 * While a CloneContext lives, copying an object records the copy in the source's handle, and
 * references that are copied, moved or assigned are noted with the innermost context. Remap then
 * redirects the noted references to the copies. Contexts form a chain per thread and must end in
 * reverse order of creation.
 */
#include "engine/core/Object.h"

#include <limits>
#include <utility>

namespace engine {

namespace {
InstanceId nextId = 1;

InstanceId NewId() {
    InstanceId id = nextId;
    // Starts again at 1 after the largest id, so 0 is not handed out.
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

CloneContext::CloneContext() : previous_(activeContext), depth_(activeContext ? activeContext->depth_ + 1 : 1) {
    activeContext = this;
}

CloneContext::~CloneContext() {
    ForgetAll();
    // Left in place, these would send references of a later clone to this one's copies.
    for (ObjectHandle* h : sources_) h->copy = nullptr;
    activeContext = previous_;
}

CloneContext* CloneContext::Active() { return activeContext; }

CloneContext* CloneContext::AtDepth(uint32_t depth) {
    CloneContext* c = activeContext;
    while (c && c->depth_ > depth) c = c->previous_;
    return c && c->depth_ == depth ? c : nullptr;
}

void CloneContext::Map(const Object& source, const Object& copy) {
    ObjectHandle* h = source.Handle().get();
    // A source copied twice is listed once, and the later copy wins. Its handle must outlive the
    // context, which clears it at the end.
    if (!h->copy) sources_.push_back(h);
    h->copy = const_cast<Object*>(&copy);
}

Object* CloneContext::CopyOf(const Object& source) const { return source.Handle()->copy; }

void CloneContext::Note(RefBase& ref) {
    copiedRefs_.push_back(&ref);
    // Slots count from 1, because 0 means not noted: the first reference gets slot 1 and sits at
    // index 0.
    ref.slot_ = uint32_t(copiedRefs_.size());
    ref.depth_ = depth_;
}

void CloneContext::Forget(RefBase& ref) {
    // Swap with the last: the list's order does not matter to Remap.
    RefBase* last = copiedRefs_.back();
    copiedRefs_[ref.slot_ - 1] = last;
    last->slot_ = ref.slot_;
    copiedRefs_.pop_back();
    // Must come last: when ref is itself the last entry, the lines above have just written its
    // slot again.
    ref.slot_ = 0;
}

void CloneContext::ForgetAll() {
    for (RefBase* ref : copiedRefs_) ref->slot_ = 0;
    copiedRefs_.clear();
}

void CloneContext::Remap() {
    // References to objects that were not copied have no copy in their handle and keep their
    // target.
    for (RefBase* ref : copiedRefs_)
        if (ref->handle_ && ref->handle_->copy) ref->handle_ = ref->handle_->copy->Handle();
    ForgetAll();
}

RefBase::RefBase(const RefBase& other) : handle_(other.handle_) { Track(); }

RefBase::RefBase(RefBase&& other) noexcept : handle_(std::move(other.handle_)) {
    // Takes over the other's note, so that moving Refs around (a vector growing) notes nothing new.
    if (other.slot_ && activeContext && other.depth_ == activeContext->depth_) {
        slot_ = std::exchange(other.slot_, 0);
        depth_ = other.depth_;
        activeContext->copiedRefs_[slot_ - 1] = this;
    } else {
        Track();
    }
}

RefBase& RefBase::operator=(const RefBase& other) {
    if (this != &other) handle_ = other.handle_;
    // A reference already noted at this depth is not noted twice; Remap reads whatever handle it
    // holds by then.
    Track();
    return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
    handle_ = std::move(other.handle_);
    Track();
    return *this;
}

RefBase::~RefBase() {
    if (!slot_) return;
    // The noting context need not be the innermost, so it is looked up by depth.
    if (CloneContext* context = CloneContext::AtDepth(depth_)) context->Forget(*this);
}

void RefBase::Track() {
    if (!activeContext) return;
    if (slot_) {
        if (depth_ == activeContext->depth_) return;
        // Noted by an outer copy: the innermost one, running now, takes it over.
        if (CloneContext* outer = CloneContext::AtDepth(depth_)) outer->Forget(*this);
    }
    activeContext->Note(*this);
}

}  // namespace engine
