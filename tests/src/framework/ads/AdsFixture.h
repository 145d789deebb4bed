/*
 * Puts ad timing, device reachability and analytics output under a test's control. Reports travel
 * from the analytics service through a recorder into a vector in the fixture, where tests read
 * them directly or filtered by name. SetUp installs the recorder and a fixed reachability, and
 * TearDown takes both out again, because they live in global services but point into the fixture.
 * A manager has its key from MakeManager but loads nothing until Setup is called and a frame has
 * run.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Reachability.h"
#include "framework/AnalyticsBackends.h"
#include "framework/AnalyticsService.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/LocalAdNetwork.h"
#include "src/framework/FrameworkFixture.h"

namespace ads_tests {

// A well-formed SDK key that no log line may show.
inline const std::string SDK_KEY = "AdKeyMark-" + std::string(70, 'q') + "_0Z9-x";
// The beginning of SDK_KEY. Log tests search for this part, so a key that was cut short in a
// message is caught too.
inline const std::string KEY_MARK = "AdKeyMark";
inline constexpr const char* UNIT = "00ff00ff00ff00ff";

struct ReportedEvent {
    std::string name;
    Vantrel::AnalyticsParameters parameters;
};

// What reaches the analytics SDK.
class ReportRecorder final : public Vantrel::IAnalyticsSdk {
public:
    // Holds a reference, so the vector must outlive the recorder.
    explicit ReportRecorder(std::vector<ReportedEvent>& out) : out_(out) {}
    void ReportEvent(const std::string& name) override { out_.push_back({name, {}}); }
    void ReportEvent(const std::string& name, const Vantrel::AnalyticsParameters& p) override {
        out_.push_back({name, p});
    }
    void SendBufferedEvents() override {}

private:
    std::vector<ReportedEvent>& out_;
};

class FixedReachability final : public engine::IReachability {
public:
    engine::NetworkReachability value = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    engine::NetworkReachability Current() override { return value; }
};

// A fresh install with the local ad network of this test's world, whose waits
// are zero unless a test sets them, and a recorder on the analytics service.
class AdsTest : public framework_tests::FrameworkTest {
protected:
    std::vector<ReportedEvent> reports;
    FixedReachability reachability;
    // What was installed before SetUp, handed back in TearDown so that the global does not keep a
    // pointer to this fixture's member.
    engine::IReachability* previousReachability = nullptr;
    Vantrel::LocalAdNetwork& network = world.System<Vantrel::LocalAdNetwork>();

    void SetUp() override {
        FrameworkTest::SetUp();
        auto& analytics = Vantrel::AnalyticsService::Instance();
        analytics.SetSdk(std::make_unique<ReportRecorder>(reports));
        analytics.SetEngineAnalytics(nullptr);
        previousReachability = engine::Reachability::Install(&reachability);
        network.config.initSeconds = 0;
        network.config.loadSeconds = 0;
        network.config.videoSeconds = 5;
    }
    void TearDown() override {
        auto& analytics = Vantrel::AnalyticsService::Instance();
        // Drops the recorder while the vector it writes to still exists.
        analytics.SetSdk(nullptr);
        analytics.SetEngineAnalytics(std::make_unique<Vantrel::LogEngineAnalytics>());
        engine::Reachability::Install(previousReachability);
        FrameworkTest::TearDown();
    }

    Vantrel::AdvertisementManager& MakeManager() {
        auto& manager = Make("AdvertisementManager").AddComponent<Vantrel::AdvertisementManager>();
        manager.sdkKey = SDK_KEY;
        return manager;
    }
    // A manager whose SDK has started and loaded its first video.
    Vantrel::AdvertisementManager& ReadyManager() {
        auto& manager = MakeManager();
        manager.Setup(UNIT);
        Frames(1);
        // An ASSERT cannot be used in a function that returns a value, so a failure is recorded
        // here and the test goes on.
        EXPECT_TRUE(manager.RewardedAvailable());
        return manager;
    }
    // The pointers lead into reports and become invalid once it grows or is cleared.
    std::vector<const ReportedEvent*> Reported(const std::string& name) const {
        std::vector<const ReportedEvent*> out;
        for (const auto& r : reports)
            if (r.name == name)
                out.push_back(&r);
        return out;
    }
};

}  // namespace ads_tests
