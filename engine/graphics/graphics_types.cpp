/*
 * Binds the field names of five component types to their C++ members through the reflection
 * registry, and teaches it how a RectF is read and written. The name strings are the data format:
 * a member can be renamed freely, but a changed string no longer matches existing data. The RectF
 * codec stands before the registrations because a template specialization must be declared before
 * the first use that would instantiate it.
 */
#include "engine/graphics/graphics_types.h"

#include "engine/core/field_numbers.h"
#include "engine/core/reflection.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/graphics/text_renderer.h"

namespace engine {

template <>
struct FieldCodec<RectF> {
    // The four values are read before `v` is assigned, so input that throws leaves the old rect in
    // place. The order matches Write: [1, 2, 3, 4] gives x 1, y 2, width 3, height 4.
    static void Read(const Json& j, RectF& v, const RefResolver&) {
        if (!j.is_array() || j.size() != 4) throw std::runtime_error("a rect is [x, y, width, height]");
        v = {ReadFloatField(j[0]), ReadFloatField(j[1]), ReadFloatField(j[2]), ReadFloatField(j[3])};
    }
    static Json Write(const RectF& v, RefWriter&) { return Json::array({v.x, v.y, v.width, v.height}); }
};

void RegisterGraphicsTypes() {
    Types::Register<Camera>("Camera")
        .Field("Size", &Camera::Size)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("ClearBackground", &Camera::ClearBackground)
        .Field("Depth", &Camera::Depth)
        .Field("Viewport", &Camera::Viewport)
        .Field("CullingMask", &Camera::CullingMask);
    // Two names differ from their members here: "Sprite" fills SpriteImage and "Color" fills Tint.
    Types::Register<SpriteRenderer>("SpriteRenderer")
        .Field("SortingLayer", &SpriteRenderer::SortingLayer)
        .Field("SortingOrder", &SpriteRenderer::SortingOrder)
        .Field("Sprite", &SpriteRenderer::SpriteImage)
        .Field("Color", &SpriteRenderer::Tint)
        .Field("FlipX", &SpriteRenderer::FlipX)
        .Field("FlipY", &SpriteRenderer::FlipY);
    // "Color" is the overall Tint, which ShapeRenderer::Draw multiplies into the fill, shade and
    // outline colours; it does not replace "FillColor".
    Types::Register<ShapeRenderer>("ShapeRenderer")
        .Field("SortingLayer", &ShapeRenderer::SortingLayer)
        .Field("SortingOrder", &ShapeRenderer::SortingOrder)
        .Field("Kind", &ShapeRenderer::Kind)
        .Field("Size", &ShapeRenderer::Size)
        .Field("Radius", &ShapeRenderer::Radius)
        .Field("Points", &ShapeRenderer::Points)
        .Field("FillColor", &ShapeRenderer::FillColor)
        .Field("ShadeColor", &ShapeRenderer::ShadeColor)
        .Field("OutlineColor", &ShapeRenderer::OutlineColor)
        .Field("OutlineWidth", &ShapeRenderer::OutlineWidth)
        .Field("Color", &ShapeRenderer::Tint);
    // "Material" is read by the codec in mesh_renderer.cpp, which hands equal entries the same
    // object; MeshCombiner relies on that sharing.
    Types::Register<MeshRenderer>("MeshRenderer")
        .Field("SortingLayer", &MeshRenderer::SortingLayer)
        .Field("SortingOrder", &MeshRenderer::SortingOrder)
        .Field("MeshName", &MeshRenderer::MeshName)
        .Field("Vertices", &MeshRenderer::Vertices)
        .Field("Triangles", &MeshRenderer::Triangles)
        .Field("Colors", &MeshRenderer::Colors)
        .Field("Uvs", &MeshRenderer::Uvs)
        .Field("Material", &MeshRenderer::SharedMaterial)
        .Field("Color", &MeshRenderer::Tint);
    Types::Register<TextRenderer>("TextRenderer")
        .Field("SortingLayer", &TextRenderer::SortingLayer)
        .Field("SortingOrder", &TextRenderer::SortingOrder)
        .Field("Text", &TextRenderer::Text)
        .Field("Font", &TextRenderer::FontName)
        .Field("FontSize", &TextRenderer::FontSize)
        .Field("Color", &TextRenderer::Tint)
        .Field("Align", &TextRenderer::Align)
        .Field("WrapWidth", &TextRenderer::WrapWidth);
}

}  // namespace engine
