/*
 * Keeps a stack of callbacks for back and runs the newest one, or opens a quit question if the
 * stack is empty. BackHandler pushes on enable and removes by id on disable, so an entry can leave
 * from the middle of the stack.
 */
#include "engine/ui/BackNavigation.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/QuitQuestion.h"

namespace engine {

BackNavigation::BackNavigation(World& world) : world_(world), input_(world.System<InputSystem>()) {}

int BackNavigation::Push(Handler handler) {
    handlers_.push_back(Entry{nextId_, std::move(handler)});
    return nextId_++;
}

void BackNavigation::Remove(int id) {
    std::erase_if(handlers_, [&](const Entry& e) { return e.id == id; });
}

void BackNavigation::Back() {
    if (handlers_.empty()) {
        if (!quitQuestion_)
            quitQuestion_ = Ref<SceneObject>(&QuitQuestion::Open(world_));
        return;
    }
    // A copy: the handler usually closes what pushed it, which removes the entry.
    Handler top = handlers_.back().handler;
    top();
}

void BackNavigation::BeginFrame() {
    if (input_.GetKeyDown(KeyCode::Escape) || input_.GetKeyDown(KeyCode::Back))
        Back();
}

void BackHandler::OnEnable() {
    // The callback checks a Ref instead of using a bare this, since the copy that Back runs can
    // outlive both the entry and this component.
    id_ = GetWorld().System<BackNavigation>().Push([self = Ref<BackHandler>(this)] {
        if (self)
            self->onBack.Invoke();
    });
}

void BackHandler::OnDisable() {
    if (auto* navigation = GetWorld().FindSystem<BackNavigation>())
        navigation->Remove(id_);
    id_ = 0;
}

}  // namespace engine
