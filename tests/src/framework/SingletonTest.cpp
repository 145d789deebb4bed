/*
 * Exercises two singleton styles side by side: a component looked up in a live world, which reads
 * as null when none exists, and a plain object built on first use and returned by reference.
 */
#include <gtest/gtest.h>

#include "framework/Singleton.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

class Conductor final : public Cloneable<Conductor, Vantrel::SingletonMono<Conductor>> {};

class Counter : public Vantrel::LazySingleton<Counter> {
public:
    int value = 0;
};

class SingletonMonoAccess : public HeadlessWorld {};

}  // namespace

TEST_F(SingletonMonoAccess, FindsAnInactiveComponentAndSearchesAgainAfterItIsDestroyed) {
    SceneObject& hidden = Make("hidden");
    hidden.SetActive(false);
    Conductor& first = hidden.AddComponent<Conductor>();
    EXPECT_EQ(Conductor::Instance(), &first);

    Destroy(hidden);
    // The frame lets the destruction take effect before the accessor searches again.
    Frames(1);
    EXPECT_EQ(Conductor::Instance(), nullptr);  // never created by the accessor

    Conductor& second = Make("second").AddComponent<Conductor>();
    EXPECT_EQ(Conductor::Instance(), &second);
}

TEST_F(SingletonMonoAccess, ReadsEmptyAfterTheWorldThatHeldItIsGone) {
    {
        // A second world besides the fixture's: leaving the scope destroys it together with the
        // component, so a pointer remembered by the accessor would dangle here.
        World other;
        other.CreateObject("c").AddComponent<Conductor>();
        EXPECT_NE(Conductor::Instance(), nullptr);
    }
    EXPECT_EQ(Conductor::Instance(), nullptr);
}

TEST(LazySingletonAccess, CreatesOneInstanceOnFirstAccessAndKeepsIt) {
    Counter& a = Counter::Instance();
    a.value = 41;
    Counter& b = Counter::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(b.value, 41);
}
