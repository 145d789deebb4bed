/*
 * Picks the ad SDK in use: the installed pointer, which is not owned here, or else the current
 * world's LocalAdNetwork.
 */
#include "framework/ads/AdSdk.h"

#include "engine/core/World.h"
#include "framework/ads/LocalAdNetwork.h"

namespace Vantrel {

namespace {
IAdSdk* installed = nullptr;
}  // namespace

IAdSdk* AdNetwork::Install(IAdSdk* sdk) {
    IAdSdk* old = installed;
    installed = sdk;
    return old;
}

IAdSdk& AdNetwork::Current() {
    if (installed)
        return *installed;
    return engine::World::Current().System<LocalAdNetwork>();
}

}  // namespace Vantrel
