#pragma once
// Everything of the virtual-camera service in one include.
#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/ImpulseManager.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraRegistry.h"
