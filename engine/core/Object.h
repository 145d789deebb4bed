#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Unique among live objects, never 0.
using InstanceId = int32_t;

class Object;

// Shared between an object and every Ref to it; cleared when the object dies.
struct ObjectHandle {
    Object* object = nullptr;
    InstanceId id = 0;
    Object* copy = nullptr;  // set only while Instantiate copies the object
};

// Base of every engine object: scene objects, components, assets.
class Object {
public:
    explicit Object(std::string name = {});
    // A copy is a new object: it gets its own id and handle.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    InstanceId GetInstanceID() const { return handle_->id; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

private:
    std::string name_;
    std::shared_ptr<ObjectHandle> handle_;
};

class RefBase;

// While a tree is being copied, every Ref copied into the new tree is noted so
// that references pointing inside the source tree can be moved to the copy.
// Noting and forgetting a Ref cost constant time, so copies that make and drop
// references as they go (temporaries, vectors growing in a copy hook) stay linear.
class CloneContext {
public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    static CloneContext* Active();
    void Map(const Object& source, const Object& copy);
    // Points every noted Ref that refers into the source tree at the copy.
    void Remap();
    Object* CopyOf(const Object& source) const;

private:
    friend class RefBase;
    static CloneContext* AtDepth(uint32_t depth);
    void Note(RefBase& ref);
    void Forget(RefBase& ref);
    void ForgetAll();

    std::vector<ObjectHandle*> sources_;
    std::vector<RefBase*> copiedRefs_;
    CloneContext* previous_;
    uint32_t depth_;  // 1 for the outermost copy; copies made inside a copy hook nest
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) : handle_(object ? object->Handle() : nullptr) {}
    RefBase(const RefBase& other);
    RefBase(RefBase&& other) noexcept;
    RefBase& operator=(const RefBase& other);
    RefBase& operator=(RefBase&& other) noexcept;
    ~RefBase();

    Object* Raw() const { return handle_ ? handle_->object : nullptr; }
    // The id the reference was made with, also after the object died.
    InstanceId Id() const { return handle_ ? handle_->id : 0; }

protected:
    friend class CloneContext;
    void Track();
    std::shared_ptr<ObjectHandle> handle_;

private:
    // Where a copy in progress noted this Ref: copiedRefs_[slot_ - 1] of the
    // context at depth_; slot_ is 0 when no copy holds it.
    uint32_t slot_ = 0;
    uint32_t depth_ = 0;
};

// A reference to an engine object that reads empty once the object is destroyed.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : RefBase(object) {}

    T* Get() const { return static_cast<T*>(Raw()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Raw() != nullptr; }
    bool operator==(const Ref& other) const { return Raw() == other.Raw(); }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Raw() == nullptr; }
};

}  // namespace engine
