// The oncoming trains: the white high-speed set with its long duck-bill noses, the rush of several at once,
// and the red freight locomotive with its container wagons.
#include "scenes/line/LineLayout.h"
#include "scenes/main/LineParts.h"

namespace scenes::line {

namespace {

constexpr float kCar = 12, kNose = 5.5f;
// Two cars with a nose each and a 0.6 gap: 2 * (12 + 5.5) + 0.6 = 35.6. HighSpeedTrain must fill
// just this length, because Trains sizes the pattern and each lane's box by it.
constexpr float kHighSpeedLength = 2 * (kCar + kNose) + 0.6f;
// An 11 long locomotive, two wagon slots of 12.6 and a 0.6 gap make 36.8.
constexpr float kFreightLength = 11 + 2 * 12.6f + 0.6f;
constexpr float kTrainSpeed = 24, kFreightSpeed = 14;

// One high-speed car, its nose towards -z when `nose` is -1, towards +z when 1. Another company's livery
// than any of the player's trains: a broad red band and an orange nose stripe, warm as every hazard.
void HighSpeedCar(Pieces& p, float z, float nose) {
    const Color body = Rgb(242, 238, 228), stripe = Rgb(206, 36, 36), glass = Rgb(28, 36, 56);
    // The layers differ slightly in width: body 2.2, this band 2.23, glass 2.24, upper stripe
    // 2.25. Equal widths would put their sides in one plane and make them flicker.
    p.Box({0, 0.8f, z}, {2.23f, 0.42f, kCar}, stripe);
    p.Box({0, 1.0f, z}, {2.2f, 1.5f, kCar}, body);
    // The rounded roof. The quarter turn lays the cylinder along z, so its scale reads as width,
    // length, height.
    p.Mesh(UnitCylinder(16), {0, 1.72f, z}, Quat::Euler(90, 0, 0), {2.2f, kCar, 1.0f}, body);
    p.Box({0, 1.45f, z}, {2.24f, 0.34f, kCar - 1.2f}, glass);
    p.Box({0, 1.12f, z}, {2.25f, 0.13f, kCar}, stripe);
    p.Box({0, 0.36f, z}, {2.0f, 0.3f, kCar}, Rgb(150, 154, 160));
    // The end of the body where the nose starts. Everything after it is placed by `nose` times a
    // distance, so one set of numbers serves both directions.
    const float end = z + nose * kCar / 2;
    // The long nose, flattened, with its windscreen and lamps.
    p.Mesh(UnitCone(16), {0, 0.95f, end + nose * kNose / 2}, Quat::Euler(nose * 90, 0, 0), {2.2f, kNose, 1.5f}, body);
    p.Box({0, 1.42f, end + nose * 1.2f}, {1.3f, 0.35f, 1.8f}, glass, Quat::Euler(nose * 16, 0, 0));
    p.Box({0, 0.98f, end + nose * 1.1f}, {2.26f, 0.16f, 2.4f}, Rgb(246, 130, 24));
    for (float x : {-0.55f, 0.55f}) p.Box({x, 0.78f, end + nose * 2.6f}, {0.35f, 0.14f, 0.3f}, Rgb(255, 248, 210));
}

std::shared_ptr<engine::Mesh> HighSpeedTrain() {
    return Shared("Line/Train/N700A", [] {
        Pieces p;
        // The cars' centres sit at -6.3 and 6.3, which leaves z from -0.3 to 0.3 open for the
        // gangway and puts the nose tips at -17.8 and 17.8.
        const float lead = -(kCar / 2 + 0.3f), trail = kCar / 2 + 0.3f;
        HighSpeedCar(p, lead, -1);
        HighSpeedCar(p, trail, 1);
        p.Box({0, 1.2f, 0}, {1.6f, 1.8f, 0.8f}, Rgb(60, 62, 66));  // the gangway between the cars
        // A pantograph on the second car.
        p.Box({0, 2.32f, trail - 2}, {0.9f, 0.15f, 1.2f}, Rgb(70, 72, 76));
        p.Box({0, 2.75f, trail - 2}, {1.3f, 0.06f, 0.12f}, Rgb(70, 72, 76), Quat::Euler(0, 0, 0));
        p.Box({0, 2.55f, trail - 2.2f}, {0.06f, 0.5f, 0.06f}, Rgb(70, 72, 76), Quat::Euler(30, 0, 0));
        return p.Build("High-speed train");
    });
}

std::shared_ptr<engine::Mesh> FreightTrain() {
    return Shared("Line/Train/Kamotsu", [] {
        Pieces p;
        const Color red = Rgb(196, 50, 42), white = Rgb(240, 240, 236), dark = Rgb(40, 40, 44);
        // Puts the locomotive's front at -kFreightLength / 2: its centre is -18.4 + 5.5 = -12.9.
        // The train is thus centred on z = 0 and leads towards -z.
        const float locoZ = -kFreightLength / 2 + 5.5f;
        p.Box({0, 1.35f, locoZ}, {2.3f, 2.1f, 11}, red);
        p.Box({0, 2.45f, locoZ}, {2.1f, 0.2f, 10.6f}, Rgb(120, 124, 130));
        p.Box({0, 1.05f, locoZ}, {2.32f, 0.14f, 11}, white);
        p.Box({0, 1.8f, locoZ - 5.51f}, {1.9f, 0.6f, 0.05f}, Rgb(30, 40, 60));
        for (float x : {-0.7f, 0.7f}) p.Box({x, 0.9f, locoZ - 5.52f}, {0.3f, 0.2f, 0.05f}, Rgb(255, 244, 200));
        p.Box({0, 0.4f, locoZ}, {2.0f, 0.4f, 10.4f}, dark);
        for (float dz : {-3.0f, 3.0f}) {
            p.Box({0, 2.75f, locoZ + dz}, {1.2f, 0.06f, 0.1f}, dark);
            p.Box({0, 2.6f, locoZ + dz}, {0.06f, 0.3f, 0.06f}, dark);
        }
        // Read as boxes[w * 2 + c], two containers to a wagon, so a third wagon needs two more
        // colours.
        const Color boxes[] = {Rgb(154, 66, 44), Rgb(72, 104, 134), Rgb(154, 66, 44), Rgb(96, 130, 90)};
        for (int w = 0; w < 2; ++w) {
            // Half the locomotive, the gap and half a slot lead to the first wagon's centre: -12.9
            // + 5.5 + 0.6 + 6.3 = -0.5. The second is 12.6 further, at 12.1.
            const float z = locoZ + 5.5f + 0.6f + 6.3f + static_cast<float>(w) * 12.6f;
            p.Box({0, 0.55f, z}, {2.1f, 0.35f, 12}, dark);
            for (int c = 0; c < 2; ++c) {
                const float cz = z + (c ? 3 : -3);
                p.Box({0, 1.8f, cz}, {2.3f, 2.1f, 5.6f}, boxes[w * 2 + c]);
                p.Box({0, 2.3f, cz}, {2.32f, 0.18f, 5.6f}, white);
            }
        }
        return p.Build("Freight train");
    });
}

// Puts a train in each of the five lanes, all sharing one mesh, and then hands the finished root
// to RandomLanes with the smallest and largest number of lanes.
GameObject* Trains(const char* name, std::shared_ptr<engine::Mesh> mesh, float length, float speed, int minLanes,
                   int maxLanes, bool staggered) {
    const float stagger = staggered ? 8.0f : 0.0f;
    // Offsets reach 8 both ways when staggered, so the pattern grows by twice that: a rush is 35.6
    // + 16 = 51.6 long.
    GameObject* root = PatternRoot(name, {15, 3, length + 2 * stagger}, speed);
    // Lanes 1 to 5 get -8, 4, -4, 8 and 0 when staggered, so neighbours are at least 8 apart and
    // no two noses are level. Without stagger all are zero.
    const float offsets[] = {-stagger, stagger / 2, -stagger / 2, stagger, 0};
    for (int lane = 1; lane <= 5; ++lane)
        LaneGroups(root, {lane}, mesh, offsets[lane - 1], {0, 1.3f, 0}, {2.2f, 2.4f, length});
    RandomLanes(root, minLanes, maxLanes);
    return root;
}

}  // namespace

// The single and multiple variants of a train share mesh, length and speed; they differ in the
// lane range, and the rush also in its stagger.
void RegisterTrainTemplates() {
    engine::Engine::RegisterTemplate("Pattern_N700A", [] {
        return Trains("Pattern_N700A", HighSpeedTrain(), kHighSpeedLength, kTrainSpeed, 1, 1, false);
    });
    engine::Engine::RegisterTemplate("Pattern_N700A_Rush", [] {
        return Trains("Pattern_N700A_Rush", HighSpeedTrain(), kHighSpeedLength, kTrainSpeed, 2, 3, true);
    });
    engine::Engine::RegisterTemplate("Pattern_kamotsu", [] {
        return Trains("Pattern_kamotsu", FreightTrain(), kFreightLength, kFreightSpeed, 1, 1, false);
    });
    engine::Engine::RegisterTemplate("Pattern_kamotsu2", [] {
        return Trains("Pattern_kamotsu2", FreightTrain(), kFreightLength, kFreightSpeed, 2, 2, false);
    });
}

}  // namespace scenes::line
