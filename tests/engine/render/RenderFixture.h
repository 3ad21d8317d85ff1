#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Screen.h"
#include "engine/render/Render.h"

// A fresh world on the portrait reference screen, with the log captured.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ProcessState::ResetAll();
        engine::Screen::Reset();
        engine::Debug::SetSink([this](engine::LogLevel level, std::string_view m) {
            if (level != engine::LogLevel::Info) warnings.emplace_back(m);
        });
    }
    void TearDown() override {
        engine::Debug::ResetSink();
        engine::Screen::Reset();
    }

    // A box of `size` at `position` drawn with a fresh material of `shader`.
    engine::GameObject* MakeBox(const std::string& name, engine::Vec3 position, int layer = 0,
                                const std::string& shader = "Standard", engine::Vec3 size = {1, 1, 1}) {
        auto* g = engine::GameObject::Create(name);
        g->layer = layer;
        g->transform().localPosition = position;
        g->AddComponent<engine::MeshFilter>(engine::MeshBuilder::Box(size));
        g->AddComponent<engine::MeshRenderer>(engine::Material::Create(shader));
        return g;
    }

    // A camera at `position` looking along +z.
    engine::Camera* MakeCamera(const std::string& name, engine::Vec3 position, bool mainTag = true) {
        auto* g = engine::GameObject::Create(name);
        if (mainTag) g->tag = "MainCamera";
        g->transform().localPosition = position;
        return g->AddComponent<engine::Camera>();
    }

    engine::Engine eng;
    std::vector<std::string> warnings;
};
