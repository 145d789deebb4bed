/*
 * Keeps the registered sandboxes sorted by name, for lookup and listing.
 */
#include "app/Sandboxes.h"

#include <algorithm>

namespace bowsiege {

namespace {
std::vector<Sandbox>& Registry() {
    // Built on first use, so static initializers in other files can register in any order.
    static std::vector<Sandbox> sandboxes;
    return sandboxes;
}
}  // namespace

bool Sandboxes::Add(Sandbox sandbox) {
    auto& all = Registry();
    all.push_back(std::move(sandbox));
    std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return true;
}

// The pointer holds only until the next Add, which may move elements.
const Sandbox* Sandboxes::Find(const std::string& name) {
    for (auto& s : Registry())
        if (s.name == name) return &s;
    return nullptr;
}

const std::vector<Sandbox>& Sandboxes::All() { return Registry(); }

}  // namespace bowsiege
