/*
 * Registers the delivery point marker; fields and behaviour come from TipPointRenderConfig.
 */
#include "characters/TipPointRenderConfig.h"

#include "engine/ComponentRegistry.h"

WK_REGISTER_COMPONENT(ProductDeliveryPointRenderConfig)
