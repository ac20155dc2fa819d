/*
 * Loads UI trees from JSON templates and checks one good layout and two broken ones. Layout
 * describes a HUD whose button is bound by name to ShopCounter, a component registered here. The
 * first test instantiates it, runs a frame, taps the button and reads the count back from the HUD
 * root. The second passes faulty layouts to the same loader and searches the TemplateError text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UIKit.h"
#include "engine/ComponentRegistry.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

using namespace Engine;
using namespace UIKit;

namespace {

class ShopCounter : public Component {
    WK_COMPONENT(ShopCounter)
public:
    int sold = 0;
    void Sell() { ++sold; }
};
WK_REGISTER_COMPONENT(ShopCounter)
WK_REGISTER_UI_ACTION(ShopCounter, Sell)

nlohmann::json Layout(const std::string& method) {
    // The method name is spliced in unescaped, so it must hold no quote or backslash. The target
    // "." is written on SellBtn, yet the ShopCounter it has to reach is on the HUD root.
    return nlohmann::json::parse(R"({
      "name": "HUD",
      "components": [ { "type": "RectTransform" }, { "type": "Canvas", "sortingOrder": 2 },
                      { "type": "CanvasScaler", "matchWidthOrHeight": 1 }, { "type": "ShopCounter" } ],
      "children": [
        { "name": "SellBtn",
          "components": [
            { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
              "anchoredPosition": [-20, 20], "sizeDelta": [200, 120] },
            { "type": "Image", "color": "#ffcc00" },
            { "type": "Button", "transition": 0,
              "onClick": [ { "target": ".", "component": "ShopCounter", "method": ")" + method + R"(" } ] } ],
          "children": [
            { "name": "Label", "components": [
              { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
              { "type": "Text", "text": "<b>Sell</b>", "fontSize": 40, "alignment": 4 } ] } ] }
      ] })");
}

}  // namespace

TEST(UITemplate, ScreenLayoutBindsButtonCallsAndPlacesByAnchors) {
    World w(Quiet());
    GameObject* hud = Template::InstantiateJson(w, Layout("Sell"), "Screens/HUD");
    auto* btn = hud->Find("SellBtn")->GetComponent<Button>();
    auto* rt = btn->GetComponent<RectTransform>();
    w.Frame(1.0f / 70);
    auto c = rt->WorldCorners();
    EXPECT_NEAR(c[3].x, 1080 - 20, 0.01f);  // bottom-right corner, 20 in from the edges
    EXPECT_NEAR(c[3].y, 20, 0.01f);
    Tap(w, Centre(*rt));
    EXPECT_EQ(hud->GetComponent<ShopCounter>()->sold, 1);
    // The label stretches over the whole button, so as a raycast target it would lie under the
    // same tap. The layout doesn't set the flag.
    EXPECT_FALSE(hud->Find("SellBtn/Label")->GetComponent<Text>()->raycastTarget);
}

TEST(UITemplate, BadFieldsFailNamingTheFieldAndObject) {
    World w(Quiet());
    struct Case { nlohmann::json layout; std::string expect; };
    nlohmann::json badFill = nlohmann::json::parse(R"({ "name": "Bar", "components": [
        { "type": "RectTransform" }, { "type": "Image", "imageType": 2 } ] })");
    // This replaces the whole Image entry, so imageType is gone and fillMethod is the only field
    // left beside the type.
    badFill["components"][1] = {{"type", "Image"}, {"fillMethod", 9}};
    const Case cases[] = {
        {Layout("Steal"), "ShopCounter has no bindable method 'Steal'"},
        {badFill, "fillMethod"},
    };
    for (const Case& c : cases) {
        try {
            Template::InstantiateJson(w, c.layout, "Screens/Bad");
            // Non-fatal, so the other case still runs.
            ADD_FAILURE() << "loaded: " << c.expect;
        } catch (const TemplateError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("Screens/Bad"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
}
