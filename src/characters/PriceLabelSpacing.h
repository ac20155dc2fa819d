#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace Quill::Whiskerdom::Controller {

class StageController;

// Keeps the shop's price labels (over cats carrying a sale, over products
// waiting on a hatch) from piling up unreadably: the label of whatever is in
// front stays where it belongs, and each label behind it that would overlap
// a placed one moves up just clear of it. Only where labels are drawn
// changes, never whether they show.
class PriceLabelSpacing : public Engine::Component {
    WK_COMPONENT(PriceLabelSpacing)
public:
    // Space left between two labels, world units.
    static constexpr float kGap = 0.04f;

    void LateUpdate() override;

private:
    // How far each label was moved up last frame, so it starts from its own place.
    std::vector<std::pair<Engine::Weak<Engine::GameObject>, float>> lifted_;
};

}  // namespace Quill::Whiskerdom::Controller
