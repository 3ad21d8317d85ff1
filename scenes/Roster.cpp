#include "scenes/Roster.h"

#include <array>
#include <cmath>

#include "engine/render/AssetLibrary.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "state/SettingsManager.h"

namespace scenes {

namespace {
// A character's texts in both languages; the roster shows those of the display language.
struct Texts {
    const char* description[2];  // Japanese, English
    const char* ability[2];
};

Pomral::CharacterTemplate Make(const char* id, const char* name, int price, bool isFree, float invincible) {
    Pomral::CharacterTemplate t;
    t.templateName = std::string("Character_") + id;
    t.record.characterID = id;
    t.record.characterName = name;
    t.record.description2 = "";
    t.record.price = price;
    t.record.isFree = isFree;
    t.record.InvincibleMaxTime = invincible;
    return t;
}

const Texts kTexts[] = {
    {{"東海道を走りぬける白い特急。はじめの相棒。", "The white express of the Tokaido line. Your first partner."},
     {"マグネットが3秒長い\\nバランスのよい走り", "Magnet lasts 3 s longer\\nA well-balanced run"}},
    {{"各駅に停まる働き者。小回りがきく。", "The hard worker that stops at every station."},
     {"ニアミスでコインがもらえる\\nこつこつ集めよう", "Near misses pay coins\\nCollect coin by coin"}},
    {{"南の空を思わせる赤いライン。", "A red line like the southern sky at dusk."},
     {"ジャンプが高い\\n軽やかに走る", "Jumps higher\\nA light-footed run"}},
    {{"夜明けの海辺を駆ける青い車体。", "A blue train racing along the shore at dawn."},
     {"ぶつかった後すぐ立ち直る\\n朝日とともに", "Recovers quickly after a hit\\nRide with the sunrise"}},
    {{"緑の疾風。スターの力が長く続く。", "A green gale. A star's power lasts longer."},
     {"無敵時間が15秒\\nスターで長く突き進め", "15 s of invincibility\\nCharge on with a star"}},
    {{"金色に輝く幻の車両。", "The legendary golden train."},
     {"ひみつ\\n手に入れる方法は不明", "A secret\\nNobody knows how to get it"}},
};

const char* const kNames[][2] = {{"ひかり", "Hikari"},   {"こだま", "Kodama"}, {"つばめ", "Tsubame"},
                                 {"あさかぜ", "Asakaze"}, {"はやて", "Hayate"}, {"きんかく", "Kinkaku"}};

bool JapaneseShown() { return MyGame::SettingsManager::DisplayLanguage() == engine::SystemLanguage::Japanese; }

void ShowTexts(std::vector<Pomral::CharacterTemplate>& roster, bool japanese) {
    const size_t lang = japanese ? 0 : 1;
    for (size_t i = 0; i < roster.size() && i < std::size(kTexts); ++i) {
        roster[i].record.description = kTexts[i].description[lang];
        roster[i].record.abilityText = kTexts[i].ability[lang];
    }
}
}  // namespace

const char* TrainName(size_t index) {
    if (index >= std::size(kNames)) return "";
    return kNames[index][JapaneseShown() ? 0 : 1];
}

const std::vector<Pomral::CharacterTemplate>& Roster() {
    static bool japanese = JapaneseShown();
    static std::vector<Pomral::CharacterTemplate> roster = [] {
        std::vector<Pomral::CharacterTemplate> r;
        r.push_back(Make("Hikari", "ひかり", 0, true, 0));
        r.push_back(Make("Kodama", "こだま", 300, false, 0));
        r.push_back(Make("Tsubame", "つばめ", 800, false, 0));
        r.push_back(Make("asakaze", "あさかぜ", 2000, false, 0));
        r.push_back(Make("Hayate", "はやて", 5000, false, 15));
        r.push_back(Make("Kinkaku", "きんかく", 999999, false, 0));
        for (size_t i = 0; i < r.size(); ++i) r[i].record.characterSequenceNumber = static_cast<int>(i);
        ShowTexts(r, japanese);
        return r;
    }();
    // The display language can change while the game runs: the texts follow it, the records stay in place.
    if (const bool now = JapaneseShown(); now != japanese) {
        japanese = now;
        ShowTexts(roster, japanese);
    }
    return roster;
}

namespace {
using engine::Color;
using engine::MeshPiece;
using engine::Quat;
using engine::Vec3;

// How a character's train looks: the paint above and below its livery stripe, the stripe, the roof, and
// the length of its noses (the newer the train, the longer the nose).
struct Look {
    Color upper, lower, stripe, roof;
    float noseLength;
    float stripeWidth;  // 0..1 of the band between the skirt and the windows
};

Look LookOf(size_t index) {
    auto c = [](unsigned r, unsigned g, unsigned b) { return Color::FromRGBA8(r, g, b); };
    static const Look looks[] = {
        {c(246, 246, 242), c(246, 246, 242), c(28, 78, 196), c(236, 238, 240), 2.0f, 1.0f},   // white, blue line
        {c(244, 238, 222), c(244, 238, 222), c(240, 140, 30), c(232, 228, 214), 1.35f, 1.0f},  // ivory, orange
        {c(214, 34, 46), c(246, 244, 240), c(246, 244, 240), c(200, 30, 40), 1.7f, 0.55f},    // red over white
        {c(26, 60, 150), c(236, 240, 248), c(90, 200, 240), c(30, 66, 160), 1.6f, 0.7f},       // deep blue, cyan
        {c(22, 140, 92), c(246, 246, 244), c(236, 90, 160), c(22, 140, 92), 2.6f, 0.6f},       // green, pink
        {c(226, 182, 52), c(196, 150, 36), c(96, 60, 22), c(240, 206, 90), 2.2f, 0.8f},        // gold
    };
    return looks[index % std::size(looks)];
}

// The right half of the body's section, from the bottom centre round to the roof centre: (across, up), both
// 0..1 of the half width and of the height. Each segment to the next point is painted as its band says.
enum class Band { Under, Skirt, Lower, Stripe, Upper, Window, Roof };
struct SectionPoint {
    float across, up;
    Band band;  // of the segment from this point to the next
};
constexpr std::array<SectionPoint, 12> kSection{{
    {0.00f, 0.00f, Band::Under},  {0.80f, 0.00f, Band::Under},  {0.97f, 0.07f, Band::Skirt},
    {1.00f, 0.20f, Band::Lower},  {1.00f, 0.33f, Band::Stripe}, {0.995f, 0.45f, Band::Upper},
    {0.98f, 0.56f, Band::Window}, {0.95f, 0.71f, Band::Upper},  {0.87f, 0.85f, Band::Roof},
    {0.66f, 0.95f, Band::Roof},   {0.34f, 1.00f, Band::Roof},   {0.00f, 1.00f, Band::Roof},
}};

constexpr float kHalfBody = 1.3f;  // half the straight part's length
constexpr float kCarHalfBody = 1.9f;  // the same, of the coupled car
constexpr float kHalfWidth = 0.62f;
constexpr float kBottom = 0.26f;  // under the body: bogies and wheels
constexpr float kHeight = 1.06f;
const Color kUnder = Color::FromRGBA8(58, 60, 68);
const Color kGlass = Color::FromRGBA8(26, 34, 52);
const Color kScreen = Color::FromRGBA8(18, 26, 44);
const Color kMetal = Color::FromRGBA8(90, 92, 100);

// A faint per-face change of brightness, so flat faces read as facets.
Color Facet(Color c, unsigned seed) {
    const float k = 0.96f + 0.05f * static_cast<float>((seed * 2654435761u) >> 28) / 15.0f;
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

class TrainBuilder {
public:
    explicit TrainBuilder(const Look& look) : look_(look) { mesh_ = std::make_shared<engine::Mesh>("Train"); }

    // One ring of the section at x: `width` and `height` scale it, `lift` raises its bottom (0..1 of the height).
    struct Ring {
        float x, width, height, lift;
    };

    // The side of the body between two rings; `paint` decides each segment's colour (side -1 / +1).
    template <class Paint>
    void Loft(const Ring& a, const Ring& b, Paint paint) {
        for (int side : {-1, 1})
            for (size_t k = 0; k + 1 < kSection.size(); ++k) {
                const Vec3 p0 = At(a, k, side), p1 = At(a, k + 1, side), p2 = At(b, k + 1, side), p3 = At(b, k, side);
                Quad(p0, p1, p2, p3, paint(kSection[k].band), {(a.x + b.x) * 0.5f, Centre(a, b), 0});
            }
    }
    // Closes a ring onto a point.
    void Cap(const Ring& r, Vec3 tip, Color color) {
        for (int side : {-1, 1})
            for (size_t k = 0; k + 1 < kSection.size(); ++k)
                Triangle(At(r, k, side), At(r, k + 1, side), tip, color, {r.x, Centre(r, r), 0});
    }
    Color Paint(Band band) const {
        switch (band) {
            case Band::Under:
            case Band::Skirt: return kUnder;
            case Band::Lower: return look_.lower;
            case Band::Stripe: return look_.stripe;
            case Band::Upper: return look_.upper;
            case Band::Window: return kGlass;
            case Band::Roof: return look_.roof;
        }
        return look_.upper;
    }
    std::shared_ptr<engine::Mesh> Finish(std::vector<MeshPiece> extra) {
        mesh_->RecalculateBounds();
        extra.insert(extra.begin(), MeshPiece::At(mesh_, {}));
        return engine::MeshBuilder::Merge(extra, "Train");
    }

private:
    Vec3 At(const Ring& r, size_t k, int side) const {
        const SectionPoint& p = kSection[k];
        float up = p.up;
        // The stripe's band narrows to the look's width around its middle.
        if (k == 4 || k == 5) {
            const float mid = (kSection[4].up + kSection[5].up) * 0.5f, half = (kSection[5].up - kSection[4].up) * 0.5f;
            up = mid + (k == 4 ? -half : half) * look_.stripeWidth;
        }
        const float v = r.lift + up * (r.height - r.lift);
        return {r.x, kBottom + v * kHeight, static_cast<float>(side) * p.across * kHalfWidth * r.width};
    }
    static float Centre(const Ring& a, const Ring& b) {
        return kBottom + kHeight * 0.5f * ((a.height + a.lift) * 0.5f + (b.height + b.lift) * 0.5f);
    }
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec3 inside) {
        Triangle(a, b, c, color, inside);
        Triangle(a, c, d, color, inside);
    }
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Color color, Vec3 inside) {
        Vec3 n = engine::Cross(b - a, c - a);
        if (n.SqrLength() < 1e-12f) return;
        // Faces point away from the train's axis.
        if (engine::Dot(n, (a + b + c) / 3 - inside) < 0) std::swap(b, c), n = -n;
        n = n.Normalized();
        const auto base = static_cast<uint32_t>(mesh_->vertices.size());
        const Color shade = Facet(color, base);
        for (Vec3 p : {a, b, c}) {
            mesh_->vertices.push_back(p);
            mesh_->normals.push_back(n);
            mesh_->colors.push_back(shade);
            mesh_->uv.push_back({0, 0});
        }
        for (uint32_t i = 0; i < 3; ++i) mesh_->triangles.push_back(base + i);
    }

    Look look_;
    std::shared_ptr<engine::Mesh> mesh_;
};

std::shared_ptr<engine::Mesh> BuildTrain(const Look& look) {
    TrainBuilder b(look);
    using Ring = TrainBuilder::Ring;
    // The straight part: window, pillar, window..., each its own slice so the windows read one by one.
    constexpr int kSlices = 14;
    for (int i = 0; i < kSlices; ++i) {
        const float x0 = -kHalfBody + 2 * kHalfBody * static_cast<float>(i) / kSlices;
        const float x1 = -kHalfBody + 2 * kHalfBody * static_cast<float>(i + 1) / kSlices;
        const bool pillar = i % 2 == 0;
        b.Loft({x0, 1, 1, 0}, {x1, 1, 1, 0}, [&](Band band) {
            return band == Band::Window && pillar ? b.Paint(Band::Upper) : b.Paint(band);
        });
    }
    // Both noses: the section narrows and lowers towards a low, rounded tip; the windscreen wraps the top
    // of the nose's root.
    constexpr int kNoseSteps = 12;
    for (int end : {-1, 1}) {
        auto ring = [&](float t) {
            const float width = std::sqrt(std::max(0.0f, 1 - std::pow(t, 2.4f))) * 0.9f + 0.1f * (1 - t);
            const float height = 1 - 0.74f * std::pow(t, 0.9f);
            const float lift = 0.16f * t * t;
            return Ring{static_cast<float>(end) * (kHalfBody + look.noseLength * t), width, height, lift};
        };
        for (int i = 0; i < kNoseSteps; ++i) {
            // Steps close up towards the tip, where the curve is tightest.
            const float s0 = static_cast<float>(i) / kNoseSteps, s1 = static_cast<float>(i + 1) / kNoseSteps;
            const float t0 = 1 - (1 - s0) * (1 - s0 * 0.4f), t1 = 1 - (1 - s1) * (1 - s1 * 0.4f);
            const bool screen = t0 >= 0.16f && t1 <= 0.4f;
            const bool under = t0 > 0.85f;
            Ring a = ring(t0), r1 = ring(std::min(t1, 0.985f));
            if (end < 0) std::swap(a, r1);
            b.Loft(a, r1, [&](Band band) {
                if (screen && (band == Band::Window || band == Band::Upper || band == Band::Roof)) return kScreen;
                if (under && band == Band::Skirt) return b.Paint(Band::Lower);
                return b.Paint(band);
            });
        }
        const Ring last = ring(0.985f);
        b.Cap(last, {static_cast<float>(end) * (kHalfBody + look.noseLength), kBottom + kHeight * 0.2f, 0},
              b.Paint(Band::Lower));
    }

    using engine::MeshBuilder;
    std::vector<MeshPiece> extra;
    auto box = [](Vec3 size, Color c) { return MeshBuilder::Box(size, c); };
    // Bogies with their wheels under both ends of the straight part.
    auto bogie = box({1.3f, 0.22f, 1.0f}, kUnder);
    auto wheel = MeshBuilder::Cylinder(0.15f, 0.12f, 12, Color::FromRGBA8(44, 44, 48));
    for (float x : {-kHalfBody * 0.7f, kHalfBody * 0.7f}) {
        extra.push_back(MeshPiece::At(bogie, {x, 0.2f, 0}));
        for (float dx : {-0.4f, 0.4f})
            for (float z : {-0.48f, 0.48f}) extra.push_back(MeshPiece::At(wheel, {x + dx, 0.15f, z}, Quat::Euler(90, 0, 0)));
    }
    // The pantograph: a base frame, two arms folded into a Z, and the bar that touches the wire.
    const float roof = kBottom + kHeight;
    extra.push_back(MeshPiece::At(box({0.56f, 0.06f, 0.42f}, kMetal), {0.3f, roof + 0.02f, 0}));
    extra.push_back(MeshPiece::At(box({0.46f, 0.04f, 0.04f}, kMetal), {0.3f, roof + 0.13f, 0}, Quat::Euler(0, 0, 26)));
    extra.push_back(MeshPiece::At(box({0.42f, 0.04f, 0.04f}, kMetal), {0.28f, roof + 0.28f, 0}, Quat::Euler(0, 0, -32)));
    extra.push_back(MeshPiece::At(box({0.08f, 0.05f, 0.8f}, Color::FromRGBA8(60, 60, 64)), {0.1f, roof + 0.39f, 0}));
    // Lamps low on each nose: white at one end, red at the other.
    for (int end : {-1, 1}) {
        const Color lamp = end > 0 ? Color::FromRGBA8(255, 250, 220) : Color::FromRGBA8(235, 40, 40);
        const float x = static_cast<float>(end) * (kHalfBody + look.noseLength * 0.72f);
        for (float z : {-0.27f, 0.27f})
            extra.push_back(MeshPiece::At(box({0.26f, 0.07f, 0.14f}, lamp), {x, kBottom + kHeight * 0.3f, z},
                                          Quat::Euler(0, z > 0 ? 18.f * static_cast<float>(end) : -18.f * static_cast<float>(end), 0)));
    }
    return b.Finish(std::move(extra));
}

// The car coupled behind the train: the same section and paint, a straight body with a bellows connector at
// its front and a shorter nose at its tail.
std::shared_ptr<engine::Mesh> BuildCar(const Look& look) {
    TrainBuilder b(look);
    constexpr int kSlices = 12;
    for (int i = 0; i < kSlices; ++i) {
        const float x0 = -kCarHalfBody + 2 * kCarHalfBody * static_cast<float>(i) / kSlices;
        const float x1 = -kCarHalfBody + 2 * kCarHalfBody * static_cast<float>(i + 1) / kSlices;
        const bool pillar = i % 2 == 0;
        b.Loft({x0, 1, 1, 0}, {x1, 1, 1, 0}, [&](Band band) {
            return band == Band::Window && pillar ? b.Paint(Band::Upper) : b.Paint(band);
        });
    }
    const float tail = look.noseLength * 0.6f;
    constexpr int kNoseSteps = 8;
    auto ring = [&](float t) {
        const float width = std::sqrt(std::max(0.0f, 1 - std::pow(t, 2.4f))) * 0.9f + 0.1f * (1 - t);
        return TrainBuilder::Ring{-(kCarHalfBody + tail * t), width, 1 - 0.74f * std::pow(t, 0.9f), 0.16f * t * t};
    };
    for (int i = 0; i < kNoseSteps; ++i) {
        const float t0 = static_cast<float>(i) / kNoseSteps, t1 = std::min(static_cast<float>(i + 1) / kNoseSteps, 0.985f);
        b.Loft(ring(t1), ring(t0), [&](Band band) { return b.Paint(band); });
    }
    b.Cap(ring(0.985f), {-(kCarHalfBody + tail), kBottom + kHeight * 0.2f, 0}, b.Paint(Band::Lower));
    b.Cap({kCarHalfBody, 1, 1, 0}, {kCarHalfBody, kBottom + kHeight * 0.5f, 0}, kUnder);

    using engine::MeshBuilder;
    std::vector<MeshPiece> extra;
    extra.push_back(MeshPiece::At(MeshBuilder::Box({0.7f, kHeight * 0.8f, kHalfWidth * 1.4f}, kUnder),
                                  {kCarHalfBody + 0.3f, kBottom + kHeight * 0.45f, 0}));
    auto bogie = MeshBuilder::Box({1.3f, 0.22f, 1.0f}, kUnder);
    auto wheel = MeshBuilder::Cylinder(0.15f, 0.12f, 12, Color::FromRGBA8(44, 44, 48));
    for (float x : {-kCarHalfBody * 0.7f, kCarHalfBody * 0.7f}) {
        extra.push_back(MeshPiece::At(bogie, {x, 0.2f, 0}));
        for (float dx : {-0.4f, 0.4f})
            for (float z : {-0.48f, 0.48f}) extra.push_back(MeshPiece::At(wheel, {x + dx, 0.15f, z}, Quat::Euler(90, 0, 0)));
    }
    for (float z : {-0.27f, 0.27f})
        extra.push_back(MeshPiece::At(MeshBuilder::Box({0.26f, 0.07f, 0.14f}, Color::FromRGBA8(235, 40, 40)),
                                      {-(kCarHalfBody + tail * 0.72f), kBottom + kHeight * 0.3f, z}));
    return b.Finish(std::move(extra));
}
}  // namespace

std::shared_ptr<engine::Mesh> CharacterModelMesh(size_t index) {
    const auto& roster = Roster();
    const std::string name = (index < roster.size() ? roster[index].templateName : std::string("Character")) + "/Model";
    return engine::MeshLibrary::Get(name, [index] { return BuildTrain(LookOf(index)); });
}

std::shared_ptr<engine::Mesh> CharacterCarMesh(size_t index) {
    const auto& roster = Roster();
    const std::string name = (index < roster.size() ? roster[index].templateName : std::string("Character")) + "/Car";
    return engine::MeshLibrary::Get(name, [index] { return BuildCar(LookOf(index)); });
}

float CharacterCarSpacing(size_t index) {
    // The car's bellows meet the middle of the train's tail nose, which the car's front hides.
    return kHalfBody + LookOf(index).noseLength * 0.5f + 0.6f + kCarHalfBody;
}

}  // namespace scenes
