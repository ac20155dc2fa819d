/*
 * Finds which colliders lie under a world point. A box is tested by bringing the point into its
 * local space, a circle by bringing its centre into world space, and RaycastAll runs the matching
 * test on each enabled collider and sorts the hits by depth.
 */
#include "engine/Physics2D.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/FieldVisitor.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/World.h"

namespace Engine {

WK_REGISTER_COMPONENT(BoxCollider2D)
WK_REGISTER_COMPONENT(CircleCollider2D)

namespace {
// The point in the collider's local space; false when the transform is degenerate.
bool ToLocal(const Component& c, Vec2 world, Vec2& local) {
    Affine m = Affine::Of(c.transform());
    float det = m.Determinant();
    if (std::abs(det) < 1e-12f) return false;
    float x = world.x - m.tx, y = world.y - m.ty;
    // Multiplies by the inverse of the 2x2 part of the matrix, after the translation has been
    // taken off above.
    local = {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det};
    return true;
}
}  // namespace

void Collider2D::VisitFields(FieldVisitor& v) { v.Field("offset", offset); }

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Vec2 p;
    if (!ToLocal(*this, world, p)) return false;
    p -= offset;
    // Edges count as inside. With size (2, 1) and offset (1, 0) the box spans local x 0 to 2 and y
    // -0.5 to 0.5.
    return std::abs(p.x) <= size.x / 2 && std::abs(p.y) <= size.y / 2;
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("size", size);
}

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    Affine m = Affine::Of(transform());
    Vec2 centre = m.Apply(offset);
    Vec3 s = transform().LossyScale();
    // abs keeps mirrored objects hittable: radius 0.5 under scale (2, -3) gives 1.5.
    float r = radius * std::max(std::abs(s.x), std::abs(s.y));
    return Vec2::Distance(centre, world) <= r;
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("radius", radius);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(World& world, Vec2 point) {
    std::vector<std::pair<float, RaycastHit2D>> found;
    for (Collider2D* c : world.FindObjectsOfType<Collider2D>()) {
        if (!c->Enabled() || !c->OverlapPoint(point)) continue;
        GameObject& g = c->gameObject();
        found.push_back({g.transform().Position().z, RaycastHit2D{c, &g, g.Tag(), point}});
    }
    // The stable sort keeps colliders at equal z in the order they were found.
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<RaycastHit2D> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

}  // namespace Engine
