/*
 * Builds the rig the camera tests share: process-wide state is reset, then one tagged object gets
 * a Camera and a CameraBrain. Tests add virtual cameras with MakeVcam, advance time with Frames
 * and read the outcome through CameraPosition. A derived fixture that overrides SetUp has to call
 * this one first, because the rig pointers stay null until it has run.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Cameras.h"
#include "engine/core/Core.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

// A fresh world with the main camera and its brain; virtual cameras are added per case.
class CameraRigFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Both resets come before the first object is created, so the rig does not start from an
        // earlier test's state.
        engine::ProcessState::ResetAll();
        engine::Screen::Reset();
        mainObject = engine::GameObject::Create("Main Camera");
        mainObject->tag = "MainCamera";
        camera = mainObject->AddComponent<engine::Camera>();
        brain = mainObject->AddComponent<engine::CameraBrain>();
    }

    // A placed camera (no body, no aim) at `position`.
    engine::VirtualCamera* MakeVcam(const std::string& name, engine::Vec3 position, int priority,
                                    float fieldOfView = 60) {
        auto* g = engine::GameObject::Create(name);
        g->transform().localPosition = position;
        auto* v = g->AddComponent<engine::VirtualCamera>();
        v->Priority = priority;
        v->Lens.FieldOfView = fieldOfView;
        return v;
    }

    engine::Vec3 CameraPosition() const { return camera->transform().position(); }
    void Frames(int n) { eng.Run(n); }

    engine::Engine eng;
    engine::GameObject* mainObject = nullptr;
    engine::Camera* camera = nullptr;
    engine::CameraBrain* brain = nullptr;
};
