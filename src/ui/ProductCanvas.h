#pragma once

#include <string>

#include "core/ProductData.h"
#include "core/StageConfigData.h"
#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Image;
}  // namespace Engine

namespace Quill::Whiskerdom::UI {

// The label over a product station: an empty box while locked, the product's
// icon once unlocked, and a hint arrow when the next step is affordable.
class ProductCanvas final : public Engine::Component {
    WK_COMPONENT(ProductCanvas)
public:
    Engine::GameObject* arrowIcon = nullptr;
    Engine::Image* productIcon = nullptr;
    Engine::Image* box = nullptr;
    std::string emptyBoxSpr;
    std::string boxSpr;
    Engine::Button* button = nullptr;
    Data::ProductData data;
    Config::StageProductConfigData configData;
    bool hasConfig = false;
    bool unlocked = false;
    bool CanUpgrade = false;

    void SetProductData(const Data::ProductData* productData, const Config::StageProductConfigData* config, bool isUnlocked);
    void RefreshArrowState();
    void OnTap();

    void Awake() override;
    void VisitFields(Engine::FieldVisitor& v) override;
};

}  // namespace Quill::Whiskerdom::UI
