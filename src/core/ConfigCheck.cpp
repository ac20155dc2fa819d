/*
 * Reads the game's configuration and collects broken rules as text naming the file, the field and
 * the fault. CheckContent runs the record checks, then the sprite table, then builds the stage
 * templates in scratch worlds; CheckConfigRecords runs the record checks alone, without the
 * promises. One Checker holds the fault list for a run, and a file that fails to load only skips
 * its own section. Sections depend on each other: the cosmetic list verifies store and stage
 * rewards, and the stage ids found on disk verify the world map and the tutorial.
 */
#include "core/ConfigCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <functional>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "core/ConfigCodec.h"
#include "core/CosmeticConfigData.h"
#include "progression/CosmeticManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/MerchandiseConfigData.h"
#include "core/SpriteDataAssets.h"
#include "core/StageConfigData.h"
#include "core/StoreConfigData.h"
#include "core/TutorialConfig.h"
#include "core/WorldMapConfig.h"
#include "engine/JsonText.h"
#include "engine/Resources.h"
#include "progression/MerchandiseManager.h"
#include "engine/Template.h"
#include "engine/World.h"

namespace Quill::Whiskerdom::Config {

namespace {

using Manager::LocalDataManager;

// What a stage template offers the configuration: its workstations by product
// and which customers (pool) it serves.
struct StageTemplateFacts {
    std::string path;
    // Workstation indexes by product; the set drops repeated indexes and keeps them sorted for the
    // fault text.
    std::map<Utils::ProductType, std::set<int32_t>> workstations;
    // Used unless the template carries a Stage6Controller, which switches it to the cargo pool.
    std::string customerPool = "Pools/Customer";
};

// The largest number of kinds one order can hold with this type-count table
// while `products` products are unlocked: 1 plus the thresholds below the
// highest draw (99); never more kinds than products.
size_t KindsDrawn(const std::vector<int32_t>& table, size_t products) {
    // With thresholds 50, 80 and 100, two lie below 99, so up to 1 + 2 = 3 kinds are drawn; with
    // only 2 products unlocked the result is 2.
    const auto below = static_cast<size_t>(std::count_if(table.begin(), table.end(), [](int32_t t) { return t < 99; }));
    return std::min(1 + below, products);
}

// The finite test is needed because infinity equals its own floor. 2.0 passes, 0.6 and NaN do not.
bool Whole(double v) { return std::isfinite(v) && v == std::floor(v); }

// Holds the state of one run: the resources to read from, the growing fault list and the switch
// for the promise checks. The checks add to the list and go on, so one run reports as much as it
// can.
class Checker {
public:
    explicit Checker(Engine::Resources& res) : res_(res) {}
    // Public because CheckContent adds its template build errors here and both entry points return
    // it.
    std::vector<std::string> faults;
    // Off at start-up: what the content promises beyond a shop that plays
    // (every good and ability working, every star's workstation in the
    // template) is the content check's to hold it to.
    bool promises = true;

    // Every object node of a template, nested templates followed; a broken
    // file yields nothing (the instantiation check reports it).
    void WalkTemplate(std::string_view path, const std::function<void(const nlohmann::json&)>& visit, int depth = 0) {
        // Stops templates that include each other in a circle. Only a step into another template
        // raises the depth; children in the same file do not.
        if (depth > 8) return;
        auto text = res_.LoadText(path, {".json"});
        if (!text) return;
        std::string error;
        auto parsed = Engine::ParseJson(*text, error);
        if (!parsed) return;
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
            if (!node.is_object()) return;
            visit(node);
            // The node itself has been visited by now, then the template it names, then its own
            // children, so a visitor sees the outer node before the nested ones.
            if (auto t = node.find("template"); t != node.end() && t->is_string()) WalkTemplate(t->get<std::string>(), visit, depth + 1);
            if (auto c = node.find("children"); c != node.end() && c->is_array())
                for (const auto& child : *c) walk(child);
        };
        walk(*parsed);
    }
    // Calls visit with the type name and the JSON of each component found in the template and its
    // nested templates. Entries without a string type are passed over.
    template <class F> void Components(std::string_view path, F&& visit) {
        WalkTemplate(path, [&](const nlohmann::json& node) {
            if (auto cs = node.find("components"); cs != node.end() && cs->is_array())
                for (const auto& c : *cs)
                    if (c.is_object() && c.contains("type") && c["type"].is_string()) visit(c["type"].get<std::string>(), c);
        });
    }
    // Entries of the order bubble of a customer pool's template; none without one.
    std::optional<size_t> BubbleEntries(const std::string& pool) {
        std::optional<size_t> entries;
        Components(pool, [&](const std::string& type, const nlohmann::json& c) {
            // Keeps the smallest count when several order components turn up: 4 and then 3 entries
            // give 3. SIZE_MAX stands in before the first one, so that one's own size is taken.
            if (type == "CustomerOrder" && c.contains("orderObjs") && c["orderObjs"].is_array())
                entries = std::min(entries.value_or(SIZE_MAX), c["orderObjs"].size());
        });
        return entries;
    }
    // Gathers what the stage's template offers, or nothing when there is no template file. A
    // template that exists but cannot be parsed still returns facts, with no workstations in them.
    std::optional<StageTemplateFacts> StageTemplate(int id) {
        StageTemplateFacts facts;
        facts.path = fmt::format("Stages/Stage{}", id);
        if (!res_.Exists(facts.path, {".json"})) return std::nullopt;
        Components(facts.path, [&](const std::string& type, const nlohmann::json& c) {
            // No return here: a Stage6Controller both changes the customer pool and goes on to
            // have its product slots read.
            if (type == "Stage6Controller") facts.customerPool = "Pools/CargoCustomer";
            if (type != "StageController" && type != "Stage6Controller" && type != "Stage7Controller") return;
            if (!c.contains("productSlots") || !c["productSlots"].is_array()) return;
            // Slots with product type 0 or without a type are left out, and a slot without an
            // index counts as index 0.
            for (const auto& s : c["productSlots"])
                if (s.is_object() && s.value("productType", 0) != 0)
                    facts.workstations[Utils::ProductType(s.value("productType", 0))].insert(s.value("index", 0));
        });
        return facts;
    }

    // Gives the checks one text shape, "file: field: what".
    void Fault(const std::string& file, const std::string& field, const std::string& what) {
        faults.push_back(fmt::format("{}: {}: {}", file, field, what));
    }
    // Turns a resource path into the file it is found in, for the fault text, and falls back to
    // the path itself when there is none.
    std::string FileOf(std::string_view path) {
        auto f = res_.Locate(path, {".json", ".bytes"});
        return f ? *f : std::string(path);
    }
    // Loads one record and turns both failures, a missing root and an exception, into a fault and
    // a null result. Callers must test the pointer before they use it.
    template <class R> std::unique_ptr<R> Load(std::string_view path) {
        try {
            std::vector<std::string> nulls;
            auto r = LoadConfigResource<R>(res_, path, &nulls);
            if (!r) Fault(FileOf(path), "root", fmt::format("expected a {}, found none", R::kClassName));
            // The game plays on with defaults there (a null reward grants 0 diamonds): say so.
            for (const auto& n : nulls) Fault(FileOf(path), n, "null in the file: the game reads a record of default values in its place");
            return r;
        } catch (const std::exception& e) {
            // Added without the file and field prefix, as the exception's own text.
            faults.push_back(e.what());
            return nullptr;
        }
    }
    // Reports a value that is not a member of its enum by its number, as it has no name to show.
    template <class E> void Enum(const std::string& file, const std::string& field, E v) {
        if (!Utils::IsDefined(v)) Fault(file, field, fmt::format("{} is not a {}", int32_t(v), Utils::EnumInfo<E>::fullName));
    }
    // Checks a table of cumulative percentages: 60, 90, 100 passes, while 60, 50, 100 faults at
    // index 1. Equal neighbours are allowed. An empty table or the first fall ends the check, so a
    // table gets at most one fault.
    void Rates(const std::string& file, const std::string& field, const std::vector<int32_t>& rates) {
        if (rates.empty()) return Fault(file, field, "empty: nothing can be drawn");
        for (size_t i = 1; i < rates.size(); ++i)
            if (rates[i] < rates[i - 1]) return Fault(file, fmt::format("{}[{}]", field, i), "cumulative percentages must not go down");
        if (rates.back() != 100) Fault(file, field, fmt::format("the last threshold is {}, expected 100", rates.back()));
    }
    // Checks one reward from the store or from a stage. The cosmetic list may be null when its
    // file did not load; chests and cosmetic rewards are then reported, since nothing can back
    // them.
    void Reward(const std::string& file, const std::string& field, const RewardData& r, const CosmeticConfigDataList* cosmetics) {
        Enum(file, field + ".type", r.type);
        const bool chest = r.type == Utils::RewardType::OpenWoodenBox || r.type == Utils::RewardType::OpenIronBox ||
                           r.type == Utils::RewardType::OpenDiamondBox;
        // A chest draws from the cosmetic list: with none, it would take the price for nothing.
        if (chest && (!cosmetics || cosmetics->dataList.empty())) Fault(file, field + ".type", "a chest, but the cosmetic configuration has no cosmetic to draw");
        if (r.type == Utils::RewardType::Cosmetic) {
            auto c = r.GetCosmeticData();
            bool known = false;
            // Without a list, known stays false and the reward is reported as missing from the
            // configuration.
            if (cosmetics)
                for (const auto& e : cosmetics->dataList) known = known || e.id == c.CosmeticId;
            size_t bars = size_t(std::count(r.data.begin(), r.data.end(), '|'));
            // The bar count is tested first, because the middle part is only defined between two
            // bars. In "12|Rare|0" the bars are at 2 and 7, so the cut starts at 3 and takes 7 - 2
            // - 1 = 4 characters, "Rare".
            if (bars != 2 || !Utils::ParseEnum<Utils::CosmeticRarity>(r.data.substr(r.data.find('|') + 1, r.data.rfind('|') - r.data.find('|') - 1), true))
                Fault(file, field + ".data", fmt::format("\"{}\" is not \"id|rarity|quality\"", r.data));
            else if (!known)
                Fault(file, field + ".data", fmt::format("cosmetic {} is not in the cosmetic configuration", c.CosmeticId));
        } else if (r.value <= 0 && r.type != Utils::RewardType::OpenWoodenBox && r.type != Utils::RewardType::OpenIronBox &&
                   r.type != Utils::RewardType::OpenDiamondBox) {
            // Chests are exempt: what they give is drawn, so their value may be zero.
            Fault(file, field + ".value", "a reward of nothing");
        }
    }

    // Checks one stage file. The id comes from the file name and must match the id inside. A stage
    // that cannot be loaded ends here, with its fault already added by Load.
    void Stage(int id, const std::string& path, const CosmeticConfigDataList* cosmetics) {
        auto s = Load<StageConfigData>(path);
        if (!s) return;
        std::string f = FileOf(path);
        if (s->id != id) Fault(f, "id", fmt::format("{} in the file of stage {}", s->id, id));
        if (s->products.empty()) Fault(f, "products", "a stage needs at least one product");
        // Filled by the product loop and used again below, where a targeted upgrade must name one
        // of these products; the upgrades must therefore be checked after the products.
        std::set<Utils::ProductType> seen;
        for (size_t i = 0; i < s->products.size(); ++i) {
            const auto& p = s->products[i];
            std::string pf = fmt::format("products[{}]", i);
            Enum(f, pf + ".product", p.product);
            if (p.product == Utils::ProductType::None) Fault(f, pf + ".product", "None is not a product");
            if (!seen.insert(p.product).second) Fault(f, pf + ".product", "listed twice");
            if (p.productName.empty()) Fault(f, pf + ".productName", "empty");
            if (p.unlockCost < 0) Fault(f, pf + ".unlockCost", "negative");
            if (p.startCost <= 0) Fault(f, pf + ".startCost", "a product must sell for something");
            if (p.startUpgradeCost <= 0) Fault(f, pf + ".startUpgradeCost", "must be positive");
            // Gold is shown whole and charged as shown: a price of 0.6 would show "0.6" and charge 0.
            for (const auto& [field, price] : {std::pair{"unlockCost", p.unlockCost}, {"startCost", p.startCost}, {"startUpgradeCost", p.startUpgradeCost}})
                if (!Whole(price)) Fault(f, pf + "." + field, fmt::format("{} is not a whole number of gold", price));
            // Written as a negated comparison so that NaN is caught as well as zero and negative
            // times.
            if (!(p.startProductionTime > 0)) Fault(f, pf + ".startProductionTime", "must be positive");
            for (size_t k = 0; k < p.starUnlockSlot.size(); ++k) {
                int32_t v = p.starUnlockSlot[k];
                // Each entry must lie from 1 to 6 and exceed the one before: 1, 3, 5 passes, while
                // 1, 3, 3 faults at index 2.
                if (v < 1 || v > 6 || (k > 0 && v <= p.starUnlockSlot[k - 1]))
                    Fault(f, fmt::format("{}.starUnlockSlot[{}]", pf, k), "star counts rise from 1 to 6");
            }
        }
        if (!Utils::GameUtilities::IsProductLevelStar(s->maxProductLevel))
            Fault(f, "maxProductLevel", fmt::format("{} is not a star level (10, 25, 50, 75, 100, 150)", s->maxProductLevel));
        // Multiplied in 64 bits so that large levels cannot overflow the check itself. Three
        // products at level 150 need a completeLevel of 450.
        if (int64_t(s->completeLevel) != int64_t(s->maxProductLevel) * int64_t(s->products.size()))
            Fault(f, "completeLevel", fmt::format("{} but {} products at level {} make {}", s->completeLevel, s->products.size(), s->maxProductLevel,
                                                  int64_t(s->maxProductLevel) * int64_t(s->products.size())));
        Rates(f, "orderCountRate", s->orderCountRate);
        Rates(f, "orderTypeCountRate1", s->orderTypeCountRate1);
        Rates(f, "orderTypeCountRate2", s->orderTypeCountRate2);
        Rates(f, "orderTypeCountRate3", s->orderTypeCountRate3);
        Rates(f, "orderTypeCountRate4", s->orderTypeCountRate4);
        // Ids must be unique within the stage; a repeat is reported at the later entry.
        std::set<int32_t> ids;
        for (size_t i = 0; i < s->upgrades.size(); ++i) {
            const auto& u = s->upgrades[i];
            std::string uf = fmt::format("upgrades[{}]", i);
            if (!ids.insert(u.id).second) Fault(f, uf + ".id", fmt::format("id {} used twice", u.id));
            Enum(f, uf + ".upgradeType", u.upgradeType);
            Enum(f, uf + ".productTarget", u.productTarget);
            if (u.upgradeCost < 0) Fault(f, uf + ".upgradeCost", "negative");
            UpgradeValue(f, uf + ".upgradeValue", u);
            if (!Whole(u.upgradeCost)) Fault(f, uf + ".upgradeCost", fmt::format("{} is not a whole number of gold", u.upgradeCost));
            // These two kinds act on a single product, so a target the stage does not sell is a
            // fault. For the other kinds, only the target's enum value is checked.
            bool needsTarget = u.upgradeType == Utils::ShopUpgradeType::ReduceProductTime || u.upgradeType == Utils::ShopUpgradeType::IncreaseProductCost;
            if (needsTarget && !seen.count(u.productTarget))
                Fault(f, uf + ".productTarget", "the upgrade needs one of the stage's products");
        }
        Reward(f, "expandReward", s->expandReward, cosmetics);
        // Price factors multiply in whole numbers; their product must stay far from overflowing.
        double factors = 1;
        // Fractions are cut and anything below 1 counts as 1, so factors 2, 3 and 10 give 60.
        // Upgrades for single products and for all products go into the same product, whatever
        // their target, which makes it an upper bound for one product's price.
        for (const auto& u : s->upgrades)
            if (u.upgradeType == Utils::ShopUpgradeType::IncreaseProductCost || u.upgradeType == Utils::ShopUpgradeType::IncreaseAllProductCost)
                factors *= std::max(1.0, std::trunc(double(u.upgradeValue)));
        if (factors > kMaxPriceFactor)
            Fault(f, "upgrades", fmt::format("the price upgrades multiply prices by {} in all, more than {}", factors, kMaxPriceFactor));
        // Runs last and only for the full content check, because it has to open the stage's
        // template and its customer pool.
        if (promises) TemplatePromises(id, f, *s);
    }

    static constexpr double kMaxPriceFactor = 1e6;

    // What each kind of shop upgrade can take: whole counts of customers and
    // price factors, time and speed factors that keep the shop moving.
    void UpgradeValue(const std::string& f, const std::string& field, const StageUpgradeConfigData& u) {
        using Utils::ShopUpgradeType;
        // Both helpers below negate the full condition, so NaN fails them too. The bounds of whole
        // are inclusive; factor leaves out its lower bound, as a factor of 0 would stop the clock
        // or the cat.
        const double v = u.upgradeValue;
        auto whole = [&](double lo, double hi, const char* what) {
            if (!(v >= lo && v <= hi && v == std::floor(v))) Fault(f, field, fmt::format("{} is not {} from {} to {}", v, what, lo, hi));
        };
        auto factor = [&](double lo, double hi, const char* what) {
            if (!(v > lo && v <= hi)) Fault(f, field, fmt::format("{} is not {} above {} and at most {}", v, what, lo, hi));
        };
        switch (u.upgradeType) {
            case ShopUpgradeType::AddCustomer: whole(1, 10, "a whole number of customers"); break;
            case ShopUpgradeType::AddEmployee:
            case ShopUpgradeType::AddChef:
            // With both bounds at 1, exactly 1 is accepted for the three kinds of staff.
            case ShopUpgradeType::AddCasher: whole(1, 1, "one more cat"); break;
            // 0.5 halves the time and 1 leaves it as it is; 0 and 1.5 are faults.
            case ShopUpgradeType::ReduceProductTime: factor(0, 1, "a time factor"); break;
            case ShopUpgradeType::IncreaseProductCost:
            case ShopUpgradeType::IncreaseAllProductCost: whole(1, 100, "a whole price factor"); break;
            case ShopUpgradeType::IncreaseEmployeeSpeed:
            case ShopUpgradeType::IncreaseChefSpeed:
            case ShopUpgradeType::IncreaseCasherSpeed: factor(0, 10, "a speed factor"); break;
        }
    }

    // What the configuration asks of the stage's template and customers: no
    // order with more kinds than a bubble shows, no workstation it lacks.
    void TemplatePromises(int id, const std::string& f, const StageConfigData& s) {
        const auto facts = StageTemplate(id);
        if (!facts) return;  // a content folder without templates: nothing to hold the configuration to
        // Without a bubble in the customer's template, only the order tables go unchecked; the
        // workstations below are still compared.
        if (const auto entries = BubbleEntries(facts->customerPool)) {
            const std::pair<const char*, const std::vector<int32_t>*> tables[] = {
                {"orderTypeCountRate1", &s.orderTypeCountRate1}, {"orderTypeCountRate2", &s.orderTypeCountRate2},
                {"orderTypeCountRate3", &s.orderTypeCountRate3}, {"orderTypeCountRate4", &s.orderTypeCountRate4}};
            for (size_t k = 0; k < 4; ++k) {
                // Table k+1 is drawn with k+1 products unlocked, the last one with four or more.
                const size_t products = k < 3 ? k + 1 : std::max<size_t>(4, s.products.size());
                // With two products, the tables for three and for four or more are skipped,
                // whatever they hold.
                if (s.products.size() < k + 1) continue;  // a table the stage never draws from
                // Table 3 with thresholds 40, 70 and 100 can draw 1 + 2 = 3 kinds from its three
                // products; a bubble with 2 entries then gives a fault.
                const size_t kinds = KindsDrawn(*tables[k].second, products);
                if (kinds > *entries)
                    Fault(f, tables[k].first,
                          fmt::format("stage {} draws up to {} kinds of product for one order, but a customer's bubble ({}) shows {}", id, kinds,
                                      facts->customerPool, *entries));
            }
        }
        for (size_t i = 0; i < s.products.size(); ++i) {
            const auto& p = s.products[i];
            std::string pf = fmt::format("products[{}]", i);
            // Looked up by product type, so slots of several controllers in one template count
            // together.
            auto it = facts->workstations.find(p.product);
            if (it == facts->workstations.end()) {
                Fault(f, pf + ".product", fmt::format("stage {}'s template {} has no workstation for {}", id, facts->path, p.productName));
                // Without this, each star of the product would be reported as well, for the same
                // missing workstations.
                continue;
            }
            // Lists the indexes the template does have, such as "0, 1, 3", for the fault text
            // below.
            std::string have;
            for (int32_t index : it->second) have += (have.empty() ? "" : ", ") + std::to_string(index);
            // The k-th star opens the workstation of index k (the first, index 0, opens with the unlock).
            for (size_t k = 0; k < p.starUnlockSlot.size(); ++k)
                if (!it->second.count(p.starUnlockSlot[k]))
                    Fault(f, fmt::format("{}.starUnlockSlot[{}]", pf, k),
                          fmt::format("star {} of stage {} opens workstation {} of {}, but its template {} has workstations {} only",
                                      p.starUnlockSlot[k], id, p.starUnlockSlot[k], p.productName, facts->path, have));
        }
    }

    // The file-based checks of CheckContent; the template builds follow in CheckContent itself.
    void Run() {
        Records();
        Sprites();
    }

    // Checks the configuration records and how they refer to each other. The five lists are loaded
    // first, and each may be null, in which case its section is skipped. The stage files must be
    // read before the world map and the tutorial, which look up their stages in the ids collected
    // there.
    void Records() {
        auto merch = Load<MerchandiseConfigDataList>(LocalDataManager::kMerchandisePath);
        auto cosmetics = Load<CosmeticConfigDataList>(LocalDataManager::kCosmeticPath);
        auto store = Load<StoreConfigDataList>(LocalDataManager::kStorePath);
        auto map = Load<WorldMapConfigDataList>(LocalDataManager::kWorldMapPath);
        auto tutorial = Load<TutorialConfigDataList>(LocalDataManager::kTutorialPath);

        if (merch) {
            std::string f = FileOf(LocalDataManager::kMerchandisePath);
            for (size_t i = 0; i < merch->dataList.size(); ++i) {
                Enum(f, fmt::format("dataList[{}].type", i), merch->dataList[i].type);
                Enum(f, fmt::format("dataList[{}].costType", i), merch->dataList[i].costType);
                if (merch->dataList[i].description.find("{0}") == std::string::npos)
                    Fault(f, fmt::format("dataList[{}].description", i), "has no {0} for the value");
                // The enum test comes first, so an undefined type gets the enum fault alone and is
                // not passed on to TypeTakesEffect or EnumName.
                if (promises && Utils::IsDefined(merch->dataList[i].type) && !Manager::MerchandiseManager::TypeTakesEffect(merch->dataList[i].type))
                    Fault(f, fmt::format("dataList[{}].type", i),
                          fmt::format("{} changes nothing in the game: a good must do what it is bought for", Utils::EnumName(merch->dataList[i].type)));
            }
        }
        if (cosmetics) {
            std::string f = FileOf(LocalDataManager::kCosmeticPath);
            std::set<int32_t> ids;
            for (size_t i = 0; i < cosmetics->dataList.size(); ++i) {
                const auto& c = cosmetics->dataList[i];
                std::string cf = fmt::format("dataList[{}]", i);
                if (!ids.insert(c.id).second) Fault(f, cf + ".id", fmt::format("id {} used twice", c.id));
                Enum(f, cf + ".type", c.type);
                const std::pair<const char*, const CosmeticAbilityConfigData*> abilities[] = {
                    {"rare_ability", &c.rare_ability}, {"epic_ability", &c.epic_ability},
                    {"legendary_ability", &c.legendary_ability}, {"mystic_ability", &c.mystic_ability}};
                // The abilities are listed from rare to mystic and expected climbs one enum value
                // each turn, so this relies on the rarities having consecutive values in that
                // order.
                Utils::CosmeticRarity expected = Utils::CosmeticRarity::Rare;
                for (const auto& [name, a] : abilities) {
                    std::string af = cf + "." + name;
                    Enum(f, af + ".ability", a->ability);
                    if (promises && Utils::IsDefined(a->ability) && !Manager::CosmeticManager::AbilityTakesEffect(a->ability))
                        Fault(f, af + ".ability", fmt::format("{} changes nothing in the game: an ability must do what it says", Utils::EnumName(a->ability)));
                    if (a->rarity != expected) Fault(f, af + ".rarity", fmt::format("expected {}", Utils::EnumName(expected)));
                    if (a->description.find("{0}") == std::string::npos) Fault(f, af + ".description", "has no {0} for the value");
                    expected = Utils::CosmeticRarity(int32_t(expected) + 1);
                }
            }
            // Goes through the rarities of the enum rather than the tables of the file, so that a
            // rarity without an income table is noticed.
            for (auto r : Utils::EnumMembers<Utils::CosmeticRarity>()) {
                auto it = std::find_if(cosmetics->incomes.begin(), cosmetics->incomes.end(), [&](const auto& inc) { return inc.rarity == r.value; });
                if (it == cosmetics->incomes.end()) Fault(f, "incomes", fmt::format("no income table for {}", r.name));
                // Merging climbs through every quality step of a rarity, so each needs its row.
                else if (const auto steps = Manager::CosmeticManager::QualitySteps(r.value); std::ssize(it->qualities) < steps)
                    Fault(f, fmt::format("incomes[{}].qualities", it - cosmetics->incomes.begin()),
                          fmt::format("{} needs {} quality rows, found {}", r.name, steps, it->qualities.size()));
            }
            for (size_t i = 0; i < cosmetics->incomes.size(); ++i)
                for (size_t k = 0; k < cosmetics->incomes[i].qualities.size(); ++k) {
                    // The row checks cover each table in the file, also one the rarity lookup
                    // above did not pick because an earlier table has the same rarity.
                    const auto& q = cosmetics->incomes[i].qualities[k];
                    const std::string qf = fmt::format("incomes[{}].qualities[{}]", i, k);
                    if (q.max_level < 1) Fault(f, qf + ".max_level", "an item has at least level 1");
                    if (q.levelup_cost < 0) Fault(f, qf + ".levelup_cost", "negative");
                    Enum(f, qf + ".levelup_costtype", q.levelup_costtype);
                    // Every level-up paid on the way to the top is kept as the refund, a 32-bit sum.
                    const double total = double(q.levelup_cost) * double(q.max_level) * double(q.max_level - 1) / 2;
                    // The sum is that of cost times level for the levels below the top: cost 100
                    // up to level 10 gives 100 * 10 * 9 / 2 = 4500. It is worked out in double, so
                    // it cannot wrap around before it is compared with 2147483647.
                    if (total > double(std::numeric_limits<int32_t>::max()))
                        Fault(f, qf, fmt::format("levelling to {} costs {} in all, more than a save can count", q.max_level, total));
                }
        }
        if (store) {
            std::string f = FileOf(LocalDataManager::kStorePath);
            for (const char* id : {"travel_suitcase", "vintage_suitcase", "luxury_suitcase"})
                if (std::none_of(store->suitcase.begin(), store->suitcase.end(), [&](const auto& s) { return s.product_id == id; }))
                    Fault(f, "suitcase", fmt::format("no chest \"{}\"", id));
            // Shared by the chest and booster lists, with the list's name as the start of the
            // field in the fault text.
            auto entries = [&](const char* list, const std::vector<StoreConfigData>& items) {
                for (size_t i = 0; i < items.size(); ++i) {
                    std::string ef = fmt::format("{}[{}]", list, i);
                    Enum(f, ef + ".type", items[i].type);
                    Enum(f, ef + ".cost_type", items[i].cost_type);
                    int64_t v = 0;
                    const auto& t = items[i].cost_value;
                    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
                    // The number must fill the whole string. "120" passes; "12.5" stops at the
                    // dot, an empty text or one too large for 64 bits sets an error, and "-5"
                    // parses but is negative.
                    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || v < 0)
                        Fault(f, ef + ".cost_value", fmt::format("\"{}\" is not a whole non-negative number", t));
                    for (size_t k = 0; k < items[i].rewards.size(); ++k)
                        Reward(f, fmt::format("{}.rewards[{}]", ef, k), items[i].rewards[k], cosmetics.get());
                }
            };
            entries("suitcase", store->suitcase);
            entries("booster", store->booster);
            // More rows than three are accepted, and the loop below checks those too.
            if (store->rates.size() < 3) Fault(f, "rates", "one row per chest (three) is needed");
            for (size_t i = 0; i < store->rates.size(); ++i) {
                const auto& r = store->rates[i];
                // The row is cumulative, so 50, 80, 95, 100 passes and 50, 40, 95, 100 does not.
                // Unlike the order tables, the last threshold may stay below 100.
                if (!(0 <= r.common && r.common <= r.uncommon && r.uncommon <= r.rare && r.rare <= r.epic && r.epic <= 100))
                    Fault(f, fmt::format("rates[{}]", i), "thresholds must rise from 0 to at most 100");
            }
        }
        // Holds the ids of the stage files found, including files that fail to load, so a broken
        // stage is reported once and not again by the map and the tutorial.
        std::set<int> stageIds;
        for (const auto& ext : {".json", ".bytes"})
            for (const auto& p : res_.List("Configs/Stages", ext)) {
                std::string_view name = std::string_view(p).substr(p.rfind('/') + 1);
                int id = 0;
                auto r = std::from_chars(name.data(), name.data() + name.size(), id);
                // The name must be a number to its last character: "12" is stage 12, while "12b"
                // leaves a rest and is reported.
                if (r.ec != std::errc() || r.ptr != name.data() + name.size()) {
                    Fault(p, "file name", "stage files are named by their stage id");
                    continue;
                }
                // The .json files are listed first, so a .bytes file with the same id is passed
                // over.
                if (stageIds.insert(id).second) Stage(id, p, cosmetics.get());
            }
        // Compares in one direction: a stage on the map needs a file, but a file without a place
        // on the map is no fault.
        if (map) {
            std::string f = FileOf(LocalDataManager::kWorldMapPath);
            for (size_t i = 0; i < map->dataList.size(); ++i)
                for (size_t k = 0; k < map->dataList[i].stages.size(); ++k)
                    if (!stageIds.count(map->dataList[i].stages[k].id))
                        Fault(f, fmt::format("dataList[{}].stages[{}].id", i, k), fmt::format("no configuration for stage {}", map->dataList[i].stages[k].id));
        }
        if (tutorial) {
            std::string f = FileOf(LocalDataManager::kTutorialPath);
            std::set<int32_t> ids;
            // Collected before the steps are checked, because nextId points to steps that may come
            // later in the list.
            for (const auto& t : tutorial->dataList) ids.insert(t.id);
            using Config::TutorialConfig;
            // No steps at all is content without a tutorial, which plays; a
            // tutorial that is there must be whole.
            for (int32_t id = TutorialConfig::kFirstStep; id < TutorialConfig::kEndStep && !ids.empty(); ++id)
                if (!ids.count(id)) Fault(f, "dataList", fmt::format("no step {}: the game leads the player through it", id));
            for (size_t i = 0; i < tutorial->dataList.size(); ++i) {
                const TutorialConfig& t = tutorial->dataList[i];
                Enum(f, fmt::format("dataList[{}].type", i), t.type);
                // The two stage faults exclude each other: FirstStageFor is only compared when the
                // stage exists.
                if (!stageIds.count(t.stageId)) Fault(f, fmt::format("dataList[{}].stageId", i), fmt::format("no stage {}", t.stageId));
                else if (t.stageId < TutorialConfig::FirstStageFor(t.id))
                    Fault(f, fmt::format("dataList[{}].stageId", i),
                          fmt::format("step {} points at what stage {} does not show yet (from stage {})", t.id, t.stageId, TutorialConfig::FirstStageFor(t.id)));
                // kEndStep is accepted as a target although it is no step in the list, since it
                // marks the end.
                if (t.nextId != TutorialConfig::kEndStep && !ids.count(t.nextId))
                    Fault(f, fmt::format("dataList[{}].nextId", i), fmt::format("step {} leads to {}, which is no step", t.id, t.nextId));
                // As ids must rise from step to step, the chain cannot lead back into itself.
                if (t.nextId <= t.id) Fault(f, fmt::format("dataList[{}].nextId", i), fmt::format("step {} must lead forward", t.id));
                // One more field than bars: "a|b|c" has 3, and an empty text counts as 1.
                const auto fields = std::count(t.param.begin(), t.param.end(), '|') + 1;
                if (static_cast<size_t>(fields) != TutorialConfig::FieldsFor(t.type))
                    Fault(f, fmt::format("dataList[{}].param", i),
                          fmt::format("\"{}\" has {} fields separated by '|', its type needs {}", t.param, fields, TutorialConfig::FieldsFor(t.type)));
            }
        }
    }

    // Checks that each sprite named in the sprite table exists as an .svg file. Content without
    // the table is accepted, and a table that cannot be loaded adds its error to the list.
    void Sprites() {
        const char* path = "Data/SpriteDataAssets";
        if (!res_.Exists(path, {".json"})) return;
        try {
            auto table = Data::SpriteDataAssets::Load(res_, path);
            for (const auto& [field, sprite] : table->AllSprites())
                if (!res_.Exists(sprite, {".svg"})) Fault(FileOf(path), field, fmt::format("no sprite \"{}\"", sprite));
        } catch (const std::exception& e) {
            faults.push_back(e.what());
        }
    }

private:
    Engine::Resources& res_;
};

}  // namespace

// The full check of a content folder, returning the faults, or an empty list when none was found.
// Promises stay on, and the stage templates are built as well as read, which brings out errors
// that the tolerant JSON walk skips.
std::vector<std::string> CheckContent(const std::string& contentDir) {
    Engine::Resources res(contentDir);
    Checker checker(res);
    checker.Run();
    // Stage templates: each must build without a template error.
    for (const auto& p : res.List("Stages", ".json")) {
        // Path maps live beside the templates; their graph checks them when it loads them.
        if (p.starts_with("Stages/Paths/")) continue;
        // Each template gets a world of its own, so nothing left by one build reaches the next,
        // and a failed build is recorded before the loop moves on.
        try {
            Engine::WorldOptions o;
            o.contentDir = contentDir;
            o.echoLog = false;
            Engine::World scratch(std::move(o));
            Engine::Template::Instantiate(scratch, p);
        } catch (const std::exception& e) {
            checker.faults.push_back(fmt::format("{}: {}", p, e.what()));
        }
    }
    return checker.faults;
}

// The lighter check for start-up: records only, without the sprite table or template builds. It
// reads through the caller's resources instead of opening the folder anew.
std::vector<std::string> CheckConfigRecords(Engine::Resources& resources) {
    Checker checker(resources);
    // Must be set before Records runs, which reads it for goods, abilities and stage templates.
    checker.promises = false;
    checker.Records();
    return checker.faults;
}

}  // namespace Quill::Whiskerdom::Config
