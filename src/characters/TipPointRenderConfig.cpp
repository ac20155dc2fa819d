/*
 * Registers the tip surface marker and binds its surface to the renderer of a referenced object.
 */
#include "characters/TipPointRenderConfig.h"

#include "characters/RendererRef.h"
#include "engine/ComponentRegistry.h"
#include "engine/Renderer.h"

WK_REGISTER_COMPONENT(TipPointRenderConfig)

void TipPointRenderConfig::VisitFields(Engine::FieldVisitor& v) { Quill::Whiskerdom::Controller::RefRenderer(v, "_Surface", _Surface); }
