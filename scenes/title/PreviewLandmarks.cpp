// The landmarks of the preview, one per landmark station, under the panel's "Landmark", each named by its
// station's number and English name. They stand on the grounds' two mask plots beyond the line: plot 1 from
// x = 22 to 40, plot 2 from 40 to 58.
#include "engine/core/GameObject.h"
#include "scenes/title/PreviewKit.h"
#include "scenes/title/TitleScene.h"

namespace scenes::title {

namespace {
constexpr float kZ = 30, kY = kGroundY, kPlot1 = 31, kPlot2 = 49;

// Tokyo's red-brick station hall: a long front with white bands and a dome at each end.
void Tokyo(Pieces& p) {
    const Color brick = Rgb(172, 72, 52), stone = Rgb(236, 230, 214), slate = Rgb(72, 78, 90);
    // The front faces the line (-z).
    const float z = kZ - 6, x0 = 41, x1 = 58, mid = (x0 + x1) / 2;
    p.Box({mid, kY + 5, z}, {x1 - x0, 10, 8}, brick);
    for (float y : {3.5f, 7.0f}) p.Box({mid, kY + y, z - 4.05f}, {x1 - x0, 0.5f, 0.1f}, stone);
    for (float x = x0 + 1.5f; x < x1; x += 2.2f) p.Box({x, kY + 5, z - 4.06f}, {0.9f, 1.8f, 0.1f}, Rgb(60, 70, 90));
    p.Box({mid, kY + 10.4f, z}, {x1 - x0, 0.8f, 8.4f}, slate);
    for (float x : {x0 + 2, x1 - 2, mid}) {
        p.Box({x, kY + 6.5f, z}, {5, 13, 10}, brick);
        p.Ball({x, kY + 13, z}, {5.4f, 6, 9}, slate);
        p.Cylinder({x, kY + 16, z}, 0.2f, 1.6f, Rgb(200, 170, 80), 8);
    }
}

void ShinYokohama(Pieces& p) {
    // A round hotel tower and the office towers beside it.
    p.Cylinder({kPlot1, kY, kZ}, 6, 34, Rgb(214, 220, 228), 16);
    for (float y = 3; y < 33; y += 3) p.Cylinder({kPlot1, kY + y, kZ}, 6.1f, 1.1f, Rgb(80, 110, 150), 16);
    p.Cylinder({kPlot1, kY + 34, kZ}, 4, 2, Rgb(170, 60, 60), 16);
    Tower(p, {kPlot2, kY, kZ}, {9, 30, 9}, Rgb(180, 188, 198), 3);
    Tower(p, {kPlot2 + 4, kY, kZ + 9}, {7, 20, 7}, Rgb(200, 196, 186), 5);
}

// Odawara castle: a stone base, white walls and dark roofs, three storeys.
void Odawara(Pieces& p) {
    const Color stone = Rgb(150, 146, 136), white = Rgb(246, 244, 238), roof = Rgb(62, 70, 84);
    const float x = kPlot1, z = kZ;
    p.Box({x, kY + 2.5f, z}, {16, 5, 14}, stone);
    float w = 13, y = kY + 5;
    for (int storey = 0; storey < 3; ++storey, w -= 3.5f) {
        p.Box({x, y + 2, z}, {w, 4, w * 0.85f}, white);
        p.Roof({x, y + 4.8f, z}, {w + 2.4f, 1.8f, w * 0.85f + 2.4f}, roof);
        y += 5;
    }
    p.Box({x - 2, y + 0.4f, z}, {0.8f, 0.8f, 0.4f}, Rgb(210, 170, 60));
    p.Box({x + 2, y + 0.4f, z}, {0.8f, 0.8f, 0.4f}, Rgb(210, 170, 60));
}

// Atami: hotels stepped up the hill beyond the line.
void Atami(Pieces& p) {
    p.Ball({kPlot1, kY, kZ + 10}, {30, 26, 30}, Rgb(88, 132, 74));
    const Color walls[] = {Rgb(246, 244, 238), Rgb(230, 222, 206), Rgb(214, 224, 232)};
    for (int i = 0; i < 6; ++i) {
        const float x = 24 + static_cast<float>(i) * 3, z = kZ - 8 + static_cast<float>(i % 3) * 5;
        Block(p, {x, kY + static_cast<float>(i % 3) * 3, z}, {5, 12 + static_cast<float>(i % 2) * 6, 5}, walls[i % 3],
              i);
    }
}

// Nagoya's twin towers by the station.
void Nagoya(Pieces& p) {
    for (float x : {kPlot2 - 5, kPlot2 + 5}) {
        p.Cylinder({x, kY, kZ}, 4, 48, Rgb(200, 208, 218), 16);
        for (float y = 4; y < 47; y += 3) p.Cylinder({x, kY + y, kZ}, 4.1f, 1.2f, Rgb(86, 118, 160), 16);
    }
    p.Box({kPlot2, kY + 6, kZ - 4}, {18, 12, 8}, Rgb(190, 194, 200));
}

// Maibara: the lake far beyond, with an island.
void Maibara(Pieces& p) {
    p.Box({30, kY + 0.04f, 95}, {60, 0.1f, 90}, Rgb(70, 140, 190));
    p.Ball({38, kY, 110}, {16, 7, 10}, Rgb(78, 124, 76));
    p.Ball({-4, kY, 130}, {60, 30, 30}, Rgb(92, 120, 150));
}

// Kyoto: the five-storey pagoda and a temple hall.
void Kyoto(Pieces& p) {
    const Color wood = Rgb(170, 64, 44), roof = Rgb(58, 62, 70);
    const float x = kPlot1, z = kZ;
    p.Box({x, kY + 0.6f, z}, {11, 1.2f, 11}, Rgb(180, 176, 166));
    float w = 8, y = kY + 1.2f;
    for (int storey = 0; storey < 5; ++storey, w -= 0.9f) {
        p.Box({x, y + 1.4f, z}, {w, 2.8f, w}, wood);
        p.Box({x, y + 3.0f, z}, {w + 3.2f, 0.45f, w + 3.2f}, roof);
        y += 3.6f;
    }
    p.Cylinder({x, y, z}, 0.25f, 5, Rgb(200, 170, 80), 8);
    p.Box({kPlot2, kY + 3, kZ}, {15, 6, 12}, wood);
    p.Roof({kPlot2, kY + 8, kZ}, {19, 4, 16}, roof);
}

// Shin-Osaka: a skyline of towers.
void ShinOsaka(Pieces& p) {
    const Color walls[] = {Rgb(170, 182, 196), Rgb(206, 202, 192), Rgb(140, 156, 178)};
    int n = 0;
    for (float x = 24; x <= 38; x += 4.6f, ++n)
        Tower(p, {x, kY, kZ + static_cast<float>(n % 2) * 6 - 3}, {4.2f, 22 + static_cast<float>((n * 7) % 20), 4.2f},
              walls[n % 3], n);
}

void Add(engine::Transform* landmarks, const char* name, void (*fill)(Pieces&)) {
    MeshObject(name, landmarks, Shared(std::string("Title/Landmark/") + name, fill), {}, false)->SetActive(false);
}
}  // namespace

void BuildLandmarks(engine::Transform* panel) {
    auto* landmarks = engine::GameObject::Create("Landmark", panel);
    Add(&landmarks->transform(), "1_Tokyo", Tokyo);
    Add(&landmarks->transform(), "3_Shin-Yokohama", ShinYokohama);
    Add(&landmarks->transform(), "4_Odawara", Odawara);
    Add(&landmarks->transform(), "5_Atami", Atami);
    Add(&landmarks->transform(), "13_Nagoya", Nagoya);
    Add(&landmarks->transform(), "15_Maibara", Maibara);
    Add(&landmarks->transform(), "16_Kyoto", Kyoto);
    Add(&landmarks->transform(), "17_Shin-Osaka", ShinOsaka);
}

}  // namespace scenes::title
