// Shared set-up for the launch tests: a clean director, audio, log and bridge trace, a
// store in a fresh temporary file, and the one application object of the process.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AppShell.h"
#include "engine/engine.h"

class LaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalState();
        eng::Director::get().reset();
        eng::Audio::get().reset();
        eng::clearLog();
        eng::clearBridgeTrace();
        eng::setDeviceLanguageCode("en");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised test names
        storePath_ = ::testing::TempDir() + "launch_" + name + ".store";
        std::remove(storePath_.c_str());
        eng::Store::get().open(storePath_);
        eng::Store::get().clear();
        eng::setMessageBoxHandler([this](const std::string& text, const std::string& title) {
            boxes_.push_back(title + "|" + text);
        });
    }

    void TearDown() override {
        eng::setMessageBoxHandler(nullptr);
        eng::Director::get().reset();
        std::remove(storePath_.c_str());
    }

    // The process's application object (made here when no surface entry made one).
    static AppShell& app() {
        if (!eng::Application::instance()) new AppShell();  // lives for the process, like the real one
        return *dynamic_cast<AppShell*>(eng::Application::instance());
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::get().mainLoop(1.0f / 60);
    }
    static void seconds(double s) { frames(int(std::ceil(s * 60 - 1e-6))); }

    // What a later process reads: the store file as flushed.
    void reopenStore() { eng::Store::get().open(storePath_); }

    static eng::Node* runningLayer() {
        eng::Scene* scene = eng::Director::get().getRunningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    }
    static std::string runningLayerName() {
        eng::Node* layer = runningLayer();
        return layer ? layer->getName() : "(none)";
    }

    // The bridge trace as "call" or "call(arg)".
    static std::vector<std::string> bridgeCalls() {
        std::vector<std::string> out;
        for (const eng::BridgeCall& c : eng::bridgeTrace()) out.push_back(c.hasArg ? c.call + "(" + c.arg + ")" : c.call);
        return out;
    }

    static bool logHas(const std::string& line) {
        for (const std::string& l : eng::logLines())
            if (l == line) return true;
        return false;
    }

    std::string storePath_;
    std::vector<std::string> boxes_;
};
