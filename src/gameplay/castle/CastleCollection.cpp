/*
 * Picks a template by wrapped index; the empty case must return first, since the remainder would
 * divide by zero.
 */
#include "gameplay/castle/CastleCollection.h"

#include "engine/core/Log.h"

namespace Bowsiege {

Castle* CastleCollection::GetCastlePrefab(int index) const {
    int count = CastlesCount();
    if (count == 0) {
        engine::Log::Error("Castle collection \"" + Name() + "\" has no castle templates");
        return nullptr;
    }
    int wrapped = index % count;
    // The remainder keeps the index's sign: with 3 templates, -1 gives -1, which becomes 2, the
    // last one.
    if (wrapped < 0)
        wrapped += count;
    return castlePrefabs[size_t(wrapped)].Get();
}

}  // namespace Bowsiege
