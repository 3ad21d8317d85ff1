/*
 * Checks generated shapes, the merging of placed pieces into one mesh, and the messages of mesh
 * validation. Shared helpers test the geometry itself, comparing winding, normals and bounds, so a
 * shape is judged by its properties and not by a stored vertex list. The merge tests then look at
 * what a transform can break: the facing of mirrored pieces, normals under uneven scale and the
 * grouping of triangles by submesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/ProcessState.h"
#include "engine/render/MeshBuilder.h"

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::MeshPiece;
using engine::Quat;
using engine::Vec3;

namespace {

// Here t is a position in the index list and not a triangle number, so the second triangle is t =
// 3. The result follows the winding and isn't normalized; its length is twice the triangle's area.
Vec3 FaceNormal(const Mesh& m, size_t t) {
    const Vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]], c = m.vertices[m.triangles[t + 2]];
    return Cross(b - a, c - a);
}

// Every triangle has area, its winding agrees with its vertices' normals, and (for closed shapes around
// the origin) it faces away from the centre.
void ExpectConsistent(const Mesh& m, bool closedAroundOrigin) {
    // Validation comes first because the code below uses the indices without checking them. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(m.Validate(), "");
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    for (const Vec3& n : m.normals) EXPECT_NEAR(n.Length(), 1.0f, 1e-4f);
    for (size_t t = 0; t < m.triangles.size(); t += 3) {
        const Vec3 face = FaceNormal(m, t);
        // This has to hold before the face is normalized, since a triangle without area has no
        // direction.
        ASSERT_GT(face.Length(), 1e-7f) << "triangle " << t / 3 << " has no area";
        for (size_t k = 0; k < 3; ++k)
            EXPECT_GT(Dot(face.Normalized(), m.normals[m.triangles[t + k]]), 0.0f) << "triangle " << t / 3;
        if (closedAroundOrigin) {
            const Vec3 centroid =
                (m.vertices[m.triangles[t]] + m.vertices[m.triangles[t + 1]] + m.vertices[m.triangles[t + 2]]) / 3.0f;
            EXPECT_GT(Dot(face, centroid), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
    }
    for (const Vec3& v : m.vertices) EXPECT_TRUE(m.bounds().Contains(v));
}

// Also requires the shape to be centred on the origin, which the outward-facing check relies on.
void ExpectSize(const Mesh& m, Vec3 size) {
    EXPECT_NEAR(m.bounds().size().x, size.x, 1e-4f);
    EXPECT_NEAR(m.bounds().size().y, size.y, 1e-4f);
    EXPECT_NEAR(m.bounds().size().z, size.z, 1e-4f);
    EXPECT_NEAR(m.bounds().center.Length(), 0.0f, 1e-4f);
}

struct ShapeCase {
    std::string name;
    // A function and not a finished mesh, so that the shape is built inside the test, after SetUp
    // has reset the process state.
    std::function<std::shared_ptr<Mesh>()> build;
    size_t triangles;
    Vec3 size;
    // False for flat shapes: they pass through the origin, so the dot product of face and centroid
    // would be 0 and the outward check could not hold.
    bool closed;
};

class ProceduralShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    void SetUp() override { engine::ProcessState::ResetAll(); }
};

TEST_P(ProceduralShape, HasConsistentIndicesNormalsAndBounds) {
    const ShapeCase& c = GetParam();
    auto mesh = c.build();
    EXPECT_EQ(mesh->triangleCount(), c.triangles);
    ExpectSize(*mesh, c.size);
    ExpectConsistent(*mesh, c.closed);
}

// The counts follow from the segments. The cylinder has two side triangles and one in each cap for
// each of 12 segments, 48 in all, and the cone has one side and one base triangle for each of 8.
// The sphere has 8 rings of 16 slices, where the two pole rings need one triangle per slice and
// the other six need two: 16 * (2 + 12) = 16 * 14.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ProceduralShape,
    ::testing::Values(
        ShapeCase{"Box", [] { return MeshBuilder::Box({2, 3, 4}); }, 12, {2, 3, 4}, true},
        ShapeCase{"Plane", [] { return MeshBuilder::Plane(10, 6, 4, 3); }, 24, {10, 0, 6}, false},
        ShapeCase{"Quad", [] { return MeshBuilder::Quad(2, 1); }, 2, {2, 1, 0}, false},
        ShapeCase{"Cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2, 12); }, 48, {1, 2, 1}, true},
        ShapeCase{"Cone", [] { return MeshBuilder::Cone(1, 2, 8); }, 16, {2, 2, 2}, true},
        ShapeCase{"Sphere", [] { return MeshBuilder::Sphere(1, 16, 8); }, 16 * 14, {2, 2, 2}, true}),
    [](const auto& info) { return info.param.name; });

TEST(ProceduralShapeFacing, FlatShapesFaceTheirStatedWay) {
    auto plane = MeshBuilder::Plane(1, 1, 2, 2);
    for (const Vec3& n : plane->normals) EXPECT_EQ(n, Vec3(0, 1, 0));
    auto quad = MeshBuilder::Quad();
    // The quad faces towards negative z; both of its triangles are tested, at index 0 and index 3.
    EXPECT_LT(FaceNormal(*quad, 0).z, 0.0f);
    EXPECT_LT(FaceNormal(*quad, 3).z, 0.0f);
}

TEST(MeshMerge, KeepsEveryTriangleAndAppliesEachPiecesTransformAndColour) {
    auto box = MeshBuilder::Box({1, 1, 1}, Color(1, 1, 1, 1));
    auto cone = MeshBuilder::Cone(0.5f, 1, 8);
    const MeshPiece pieces[] = {
        MeshPiece::At(box, {10, 0, 0}, Quat::Identity(), {1, 1, 1}, Color(1, 0, 0, 1)),
        // A mirrored piece: its faces must still face out.
        MeshPiece::At(cone, {0, 5, 0}, Quat::Euler(0, 30, 0), {-2, 1, 1}, Color(0, 0.5f, 1, 1)),
    };
    // The negative x scale mirrors the cone, which reverses the winding of its triangles unless
    // the merge turns them back. The box is white, so its merged colour is exactly the tint of its
    // piece.
    auto merged = MeshBuilder::Merge(pieces);
    ASSERT_EQ(merged->Validate(), "");
    EXPECT_EQ(merged->triangleCount(), box->triangleCount() + cone->triangleCount());
    EXPECT_EQ(merged->vertexCount(), box->vertexCount() + cone->vertexCount());

    // The box's vertices moved by +10 on x and took the red tint.
    for (size_t i = 0; i < box->vertexCount(); ++i) {
        EXPECT_EQ(merged->vertices[i], box->vertices[i] + Vec3(10, 0, 0));
        EXPECT_EQ(merged->colors[i], Color(1, 0, 0, 1));
    }
    EXPECT_EQ(merged->colors[box->vertexCount()], Color(0, 0.5f, 1, 1));
    // The unit box at x = 10 reaches 10.5, and the cone of height 1 centred on y = 5 reaches 5.5.
    EXPECT_NEAR(merged->bounds().max().x, 10.5f, 1e-4f);
    EXPECT_NEAR(merged->bounds().max().y, 5.5f, 1e-4f);

    // Winding of the mirrored cone: each face points away from the cone's own centre (0, 5, 0).
    for (size_t t = box->triangles.size(); t < merged->triangles.size(); t += 3) {
        const Vec3 centroid = (merged->vertices[merged->triangles[t]] + merged->vertices[merged->triangles[t + 1]] +
                               merged->vertices[merged->triangles[t + 2]]) /
                              3.0f;
        EXPECT_GT(Dot(FaceNormal(*merged, t), centroid - Vec3(0, 5, 0)), 0.0f) << "triangle " << t / 3;
    }
}

TEST(MeshMerge, NormalsStayPerpendicularUnderUnevenScale) {
    auto sphere = MeshBuilder::Sphere(1, 12, 8);
    const MeshPiece piece = MeshPiece::At(sphere, {}, Quat::Identity(), {4, 1, 1});
    auto merged = MeshBuilder::Merge(std::span(&piece, 1));
    // On the ellipsoid x^2/16 + y^2 + z^2 = 1 the normal points along (x/16, y, z).
    for (size_t i = 0; i < merged->vertexCount(); ++i) {
        const Vec3 p = merged->vertices[i];
        // Normals need the inverse of the scale. The sphere point (0.6, 0.8, 0) moves to (2.4,
        // 0.8, 0), and its normal must point along (0.15, 0.8, 0); scaling it like a position
        // would tilt it towards x.
        const Vec3 expected = Vec3(p.x / 16, p.y, p.z).Normalized();
        EXPECT_GT(Dot(merged->normals[i], expected), 0.999f) << "vertex " << i;
    }
}

TEST(MeshMerge, GroupsPiecesBySubmeshIntoContiguousRanges) {
    auto box = MeshBuilder::Box();
    const MeshPiece pieces[] = {
        MeshPiece::At(box, {0, 0, 0}, Quat::Identity(), Vec3::One(), Color::White(), 1),
        MeshPiece::At(box, {2, 0, 0}, Quat::Identity(), Vec3::One(), Color::White(), 0),
        MeshPiece::At(box, {4, 0, 0}, Quat::Identity(), Vec3::One(), Color::White(), 1),
        MeshPiece{},  // no mesh: skipped
    };
    // The pieces arrive in the order 1, 0, 1, so the merge has to regroup them. A box has 12 * 3 =
    // 36 indices, which gives submesh 0 the first 36 and submesh 1 the next 72.
    auto merged = MeshBuilder::Merge(pieces);
    ASSERT_EQ(merged->Validate(), "");
    ASSERT_EQ(merged->subMeshCount(), 2);
    EXPECT_EQ(merged->GetSubMesh(0).indexStart, 0u);
    EXPECT_EQ(merged->GetSubMesh(0).indexCount, 36u);
    EXPECT_EQ(merged->GetSubMesh(1).indexStart, 36u);
    EXPECT_EQ(merged->GetSubMesh(1).indexCount, 72u);
    // Submesh 0 holds the piece at x = 2.
    EXPECT_NEAR(merged->vertices[merged->triangles[0]].x, 2.0f, 0.51f);
}

TEST(MeshValidate, NamesWhatIsWrong) {
    Mesh m("Broken");
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Three vertices allow indices 0 to 2, so the 3 at position 2 is out of range. The indices are
    // put right before the normals are made too few, so that the second message is about the
    // normals.
    m.triangles = {0, 1, 3};
    EXPECT_NE(m.Validate().find("index 2 is 3"), std::string::npos) << m.Validate();
    m.triangles = {0, 1, 2};
    m.normals = {{0, 0, 1}};
    EXPECT_NE(m.Validate().find("1 normals for 3 vertices"), std::string::npos) << m.Validate();
}

}  // namespace
