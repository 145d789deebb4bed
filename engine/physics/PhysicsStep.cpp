// Stepping: the scene's moves into Bullet, one step, the bodies' poses back
// into the scene, then the contacts that began.

#include "engine/physics/PhysicsImpl.h"

namespace engine::physics_detail {

void PhysicsImpl::Step(float dt) {
    if (dt <= 0)
        return;
    SyncTransforms();
    // Queries with wide masks skip the layer poll: keep their counts from going stale for long.
    // A stale index is rebuilt by the first query that needs it, not every step.
    if (!layers_.Stale())
        layers_.Refresh(actors_);
    dynamics_->stepSimulation(dt, 0);
    WriteBack();
    contacts_.Report(
        {dispatcher_->getInternalManifoldPointer(), size_t(dispatcher_->getNumManifolds())});
}

bool PhysicsImpl::LayersMoved(const Actor& a) {
    bool moved = false;
    for (Collider* c : a.children) {
        if (!c)
            continue;
        int layer = c->Owner().Layer();
        if (layer != c->syncedLayer_) {
            c->syncedLayer_ = layer;
            moved = true;
        }
    }
    return moved;
}

bool PhysicsImpl::LinksMoved(Actor& a) {
    // A castle holds hundreds of pieces below its body: while neither the body nor
    // a piece moved in the world, the piece's chain to the body is the same, and
    // comparing the cached world matrices spares rebuilding every chain each step.
    // While nothing below the body got a new local pose or parent, no chain changed.
    if (a.links.empty())
        return false;
    const uint64_t stamp = a.transform->DescendantsStamp();
    if (stamp == a.linksStamp)
        return false;
    const Matrix4& body = a.transform->LocalToWorldMatrix();
    bool bodyStill = body == a.linksBody;
    for (auto& link : a.links) {
        const Matrix4& world = link.transform->LocalToWorldMatrix();
        if (bodyStill && world == link.world)
            continue;
        if (Chain(*link.transform, *a.transform) != link.chain)
            return true;
        link.world = world;
    }
    a.linksBody = body;
    a.linksStamp = stamp;
    return false;
}

void PhysicsImpl::MoveKinematic(Actor& a, const btTransform& pose) {
    // A kinematic body still for a while sleeps, and so may what rests on it; once it
    // is awake Bullet keeps everything it touches awake. A sleeping one that jumps away
    // would leave its load floating: wake that first.
    if (!a.body->isActive())
        WakeAround(*a.object);
    // Bullet derives the push velocity from the move.
    a.body->setWorldTransform(pose);
    a.body->activate(true);
}

void PhysicsImpl::SyncTransforms() {
    SyncStructure();
    // Only when some object changed layer are the castles' thousand colliders read.
    const uint64_t layerChanges = SceneObject::LayerChanges();
    const bool layersChanged = layerChanges != seenLayerChanges_;
    seenLayerChanges_ = layerChanges;
    for (size_t i = 0; i < actors_.size(); ++i) {
        Actor& a = *actors_[i];
        if (!a.inWorld)
            continue;
        // With some layers kept apart, a collider that changed layer drops its
        // contacts: Bullet would otherwise keep solving the old points of a pair it
        // no longer lets collide.
        if (!allCollide_ && layersChanged && LayersMoved(a))
            DropContacts(a);
        if (Collider* c = a.staticCollider) {
            Transform& t = *a.transform;
            const Matrix4& m = t.LocalToWorldMatrix();
            if (m == a.synced)
                continue;
            Vector3 scale = t.LossyScale();
            if (ScaleChanged(a.syncedScale, scale)) {
                Rebuild(a);
                continue;
            }
            WakeAround(*a.object);
            a.object->setWorldTransform(StaticPose(*c, m, scale));
            dynamics_->updateSingleAabb(a.object.get());
            a.synced = m;
            continue;
        }
        Rigidbody& rb = *a.rigidbody;
        Transform& t = *a.transform;
        if (LinksMoved(a)) {
            Rebuild(a);
        } else {
            const Matrix4& m = t.LocalToWorldMatrix();
            if (m != a.synced) {
                if (ScaleChanged(a.syncedScale, t.LossyScale())) {
                    Rebuild(a);
                } else {
                    btTransform pose = Pose(Vector3(m[3]), t.Rotation()) * a.principal;
                    if (rb.isKinematic_) {
                        MoveKinematic(a, pose);
                    } else {
                        a.body->setCenterOfMassTransform(pose);
                        a.body->activate(true);
                    }
                    a.synced = m;
                }
            }
        }
        if (a.movePosition || a.moveRotation) {
            Vector3 p = a.movePosition.value_or(t.Position());
            Quaternion q = a.moveRotation.value_or(t.Rotation());
            btTransform pose = Pose(p, q) * a.principal;
            if (rb.isKinematic_) {
                MoveKinematic(a, pose);
            } else {
                a.body->setCenterOfMassTransform(pose);
                a.body->activate(true);
                t.SetPositionAndRotation(p, q);
                a.synced = t.LocalToWorldMatrix();
                a.movePosition.reset();
                a.moveRotation.reset();
            }
        }
        a.preVelocity = a.body->getLinearVelocity();
    }
    BuildJoints();
}

void PhysicsImpl::WriteBack() {
    for (Actor* a : bodies_) {
        if (!a->inWorld)
            continue;
        Rigidbody& rb = *a->rigidbody;
        btRigidBody& b = *a->body;
        if (rb.isKinematic_) {
            if (a->movePosition || a->moveRotation) {
                btTransform w = b.getWorldTransform() * a->principalInverse;
                a->transform->SetPositionAndRotation(FromBt(w.getOrigin()),
                                                     FromBt(w.getRotation()));
                a->movePosition.reset();
                a->moveRotation.reset();
                a->written = true;
            }
            continue;
        }
        if (!b.isActive())
            continue;
        const btVector3& w = b.getAngularVelocity();
        btScalar max = rb.maxAngularVelocity_;
        if (w.length2() > max * max)
            b.setAngularVelocity(w * (max / w.length()));
        btTransform pose = b.getWorldTransform() * a->principalInverse;
        a->transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        a->written = true;
    }
    // Read back after all writes: children's poses depend on their parents'.
    for (Actor* a : bodies_)
        if (a->written) {
            a->written = false;
            a->synced = a->transform->LocalToWorldMatrix();
        }
}

}  // namespace engine::physics_detail
