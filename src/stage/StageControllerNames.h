#pragma once
// The short names the stage controller's files use; included only by them.
#include "core/Constants.h"
#include "core/Enums.h"

namespace Quill::Whiskerdom::Controller {

using State = Utils::CharacterState;
using Utils::CharacterType;
using Utils::Constants;
using Utils::CurrencyType;
using Utils::ProductType;
using Utils::ShopUpgradeType;

}  // namespace Quill::Whiskerdom::Controller
