#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "engine/ui/Text.h"
#include "host/GreedyBot.h"
#include "stage/StageController.h"
#include "support/ShopOnScreen.h"
#include "ui/SaleEffect.h"
#include "ui/UIManager.h"

using namespace Quill::Whiskerdom;

// A sale shows its amount rising and a coin flying to the counter, while the
// gold is paid at the sale itself: the picture follows what was paid.
TEST(SaleEffect, ASaleRisesAndFliesToTheCounterWithoutChangingWhatIsPaid) {
    TestSupport::Folder f{TestSupport::FreshTempDir("sale")};
    TestSupport::ShopOnScreen shop(f.dir, 540, 960);
    Host::GreedyBot bot(shop.W());
    UI::SaleEffect* effect = shop.Ui().saleEffect;
    ASSERT_NE(effect, nullptr);
    // Play until the first sale is on its way.
    bool seen = false;
    double before = 0;
    for (int i = 0; i < 70 * 240 && !seen; ++i) {
        before = shop.Save().CurrentStage.Gold;
        const auto sold = shop.Stage()->GetStats().unitsSold;
        shop.W().RunFrames(1);
        bot.Tick();
        if (shop.Stage()->GetStats().unitsSold > sold && effect->Running() > 0) seen = true;
    }
    ASSERT_TRUE(seen) << "no sale in four minutes of play";
    const double paid = shop.Save().CurrentStage.Gold - before;
    EXPECT_GT(paid, 0) << "paid at the sale, not when the coin lands";
    shop.W().RunFrames(20);
    shop.Keep("sale");
    bool showsIt = false;
    for (auto* t : effect->gameObject().GetComponentsInChildren<Engine::Text>())
        showsIt = showsIt || t->GetText() == "+" + Utils::GameUtilities::ConvertGold(paid);
    EXPECT_TRUE(showsIt) << "the rising amount is what was paid";
}
