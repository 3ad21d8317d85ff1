/*
 * Checks how one settings answer becomes the public fields of RemoteConfigManager. The fixture
 * makes a manager on a GameObject, and the tests hand answers straight to ApplyRemoteSettings and
 * read the fields back. An answer has an origin as well as values: a default-origin one changes
 * nothing, while cached and remote ones also overwrite most fields whose key is absent.
 */
#include <gtest/gtest.h>

#include "ads/RemoteConfigManager.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"

namespace {

struct RemoteConfigTest : ::testing::Test {
    engine::Engine eng;
    RemoteConfigManager* rc = nullptr;
    void SetUp() override {
        // instance() is static, so process-wide state is reset before the manager under test is
        // made.
        engine::ProcessState::ResetAll();
        rc = engine::GameObject::Create("RemoteConfigManagerObject")->AddComponent<RemoteConfigManager>();
    }
};

TEST_F(RemoteConfigTest, BuiltInDefaultsUntilAnAnswer) {
    EXPECT_TRUE(rc->AD_RewardEnabled);
    EXPECT_EQ(rc->AD_InterRate, 2);
    EXPECT_EQ(rc->AD_Type, "admob");
    EXPECT_TRUE(rc->AD_SetChildPolicy);
    EXPECT_FALSE(rc->DEBUG_PanelOn);
    rc->ApplyRemoteSettings({ConfigOrigin::Default, {{"AD_Type", std::string("orvoads")}}});
    EXPECT_EQ(rc->AD_Type, "admob");  // a default-origin answer changes nothing
}

TEST_F(RemoteConfigTest, MissingKeysTurnOffExceptTheTwoOptionalOnes) {
    rc->ApplyRemoteSettings({ConfigOrigin::Cached, {{"AD_InterRate", 3}}});
    EXPECT_FALSE(rc->AD_RewardEnabled);
    EXPECT_FALSE(rc->AD_BannerEnabled);
    EXPECT_EQ(rc->AD_InterRate, 3);
    EXPECT_EQ(rc->AD_Type, "");
    EXPECT_TRUE(rc->AD_SetChildPolicy);
    EXPECT_FALSE(rc->DEBUG_PanelOn);
    EXPECT_FALSE(rc->isRemoted);
    // The two optional keys do apply when present, and isRemoted turns true only with this remote
    // origin, not with the cached one above.
    rc->ApplyRemoteSettings({ConfigOrigin::Remote, {{"DEBUG_PanelOn", true}, {"AD_SetChildPolicy", false}}});
    EXPECT_TRUE(rc->DEBUG_PanelOn);
    EXPECT_FALSE(rc->AD_SetChildPolicy);
    EXPECT_TRUE(rc->isRemoted);
}

TEST_F(RemoteConfigTest, ANegativeInterstitialRateIsRefused) {
    // The second rate is the smallest int. It is written as a subtraction because 2147483648 does
    // not fit in an int.
    for (int rate : {-1, -2147483647 - 1}) {
        rc->ApplyRemoteSettings({ConfigOrigin::Remote, {{"AD_InterRate", rate}, {"AD_Type", std::string("admob")}}});
        EXPECT_EQ(rc->AD_InterRate, 0) << rate;
        EXPECT_EQ(rc->AD_Type, "admob") << "the rest of the answer applies";
    }
    rc->ApplyRemoteSettings({ConfigOrigin::Remote, {{"AD_InterRate", 4}}});
    EXPECT_EQ(rc->AD_InterRate, 4);
}

TEST_F(RemoteConfigTest, SecondManagerGoes) {
    engine::GameObject::Create("Second")->AddComponent<RemoteConfigManager>();
    EXPECT_EQ(RemoteConfigManager::instance(), rc);
    // The second manager's whole GameObject goes, not only its component.
    EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
}

}  // namespace
