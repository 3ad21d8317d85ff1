#include "route/TunnelController.h"

#include "cameras/CameraChanger.h"
#include "engine/core/Core.h"
#include "engine/physics/Collider.h"
#include "route/StageGate.h"

void TunnelController::OnTriggerEnter(engine::Collider& other) {
    if (StageGate::InTitleScene() || !other.gameObject().CompareTag("Player")) return;
    if (CameraChanger* cams = CameraChanger::Instance()) cams->CameraChange(CamPos::Tunnel);
}

void TunnelController::OnTriggerExit(engine::Collider& other) {
    // Also in the title scene: the camera always goes back to following the route map.
    if (!other.gameObject().CompareTag("Player")) return;
    if (CameraChanger* cams = CameraChanger::Instance()) cams->ManageVirtualCamera();
}
