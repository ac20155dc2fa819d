/*
 * Runs one shop from start-up to tear-down: loads configuration and saved products, maps the walk
 * graphs, spawns staff and customers, hands out work and takes the money. An order is one
 * OrderData shared by orderList and a task in _ListObjTask. A producer takes the task once a
 * product slot is free; the product then goes straight to the customer or, from stage 5 on,
 * through a delivery slot and a casher. PayAndHandOver closes the order, and a customer with
 * nothing left to receive leaves, which spawns the next. Work nobody accepts waits in queues that
 * CharacterAction draws from.
 */
#include "stage/StageController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/GameAudioManager.h"
#include "characters/AddBoxController.h"
#include "characters/CoinTipController.h"
#include "characters/Customer.h"
#include "characters/Employee.h"
#include "characters/MainCharacter.h"
#include "characters/PriceLabelSpacing.h"
#include "characters/ProductController.h"
#include "characters/TipPointRenderConfig.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/GameUtilities.h"
#include "core/LocalDataManager.h"
#include "core/ObjectPoolManager.h"
#include "core/StageManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/DelayedCalls.h"
#include "engine/ParticleEmitter.h"
#include "engine/Renderer.h"
#include "navigation/PathFindingSystem.h"
#include "progression/CosmeticManager.h"
#include "progression/MerchandiseManager.h"
#include "stage/PointRoadController.h"
#include "stage/StageControllerNames.h"
#include "stage/StandingSpots.h"
#include "tutorial/TutorialManager.h"
#include "ui/CameraManager.h"
#include "ui/FitScreenBackGround.h"
#include "ui/ProductCanvas.h"
#include "ui/ProductUIManager.h"
#include "ui/UIManager.h"

namespace Quill::Whiskerdom::Controller {

WK_REGISTER_COMPONENT(StageController)

namespace {
Engine::Rng& Sim(Engine::World& w) { return w.GetRandom().Sim(); }
}  // namespace

void StageController::VisitFields(Engine::FieldVisitor& v) {
    v.RefList("customerEnterPoint", customerEnterPoint);
    v.RefList("customerExitPoint", customerExitPoint);
    v.RefList("employeePoints", employeePoints);
    v.RefList("chefPoints", chefPoints);
    v.RefList("casherPoints", casherPoints);
    v.RefList("_RestPoint", _RestPoint);
    v.RefList("_RestPointCasher", _RestPointCasher);
    v.Ref("topEdge", topEdge);
    v.Ref("bottomEdge", bottomEdge);
    VisitSlotList(v, "customerSlots", customerSlots);
    v.Field("additionSlots", additionSlots);
    VisitSlotList(v, "productSlots", productSlots);
    VisitSlotList(v, "deliverySlots", deliverySlots);
    v.Field("productLabels", productLabels);
    v.Ref("_CustomerPath", _CustomerPath);
    v.Ref("_EmployeePath", _EmployeePath);
    v.Ref("_CasherPath", _CasherPath);
    v.Ref("_FittingBG", _FittingBG);
    v.Field("canSpawn", canSpawn);
}

// --- Save and attributes --------------------------------------------------

Data::GameData* StageController::Save() const {
    // Null without a GameManager. The helpers below build on that: StageRecord is then null too,
    // StageId falls back to 1 and UsesCashers therefore to false.
    auto* gm = Manager::GameManager::Instance();
    return gm ? &gm->GameData() : nullptr;
}

Data::StageData* StageController::StageRecord() const {
    Data::GameData* save = Save();
    return save ? &save->CurrentStage : nullptr;
}

int32_t StageController::StageId() const {
    Data::GameData* save = Save();
    return save ? save->StageId : 1;
}

bool StageController::UsesCashers() const { return StageId() >= 5; }

void StageController::Pay(double gold) {
    // Spending is a negative credit: Pay(50) adds -50. The balance is not checked here, so the
    // caller has to know that the gold is there.
    if (auto* gm = Manager::GameManager::Instance()) gm->AddPlayerCurrency(CurrencyType::Gold, -gold);
}

void StageController::SaveGame() const {
    if (auto* gm = Manager::GameManager::Instance()) gm->SaveGameData();
}

float StageController::MerchandiseAttribute(Utils::MerchandiseType type) {
    Manager::MerchandiseManager* merchandise = Manager::MerchandiseManager::Instance();
    // Without the manager the base value is used, so speeds and tip rates still get a number.
    // CosmeticAttribute falls back the same way.
    return merchandise ? merchandise->GetMerchandiseAtt(type) : Utils::GameUtilities::baseMerchandise(type);
}

float StageController::CosmeticAttribute(::CosmeticAttribute attribute) {
    Manager::CosmeticManager* cosmetics = Manager::CosmeticManager::Instance();
    return cosmetics ? cosmetics->GetCosmeticAttribute(attribute) : Utils::GameUtilities::baseCosmetic(attribute);
}

const Data::ProductData* StageController::FindProductData(ProductType type) const {
    Data::StageData* record = StageRecord();
    if (!record) return nullptr;
    // The result points into the save's own product list, so use it at once and do not keep it
    // across a change of that list. Null means the product is not unlocked.
    for (const Data::ProductData& p : record->CurrentProducts)
        if (p.ProductType == type) return &p;
    return nullptr;
}

const Config::StageProductConfigData* StageController::FindProductConfig(ProductType type) const {
    if (!stageConfig) return nullptr;
    for (const auto& p : stageConfig->products)
        if (p.product == type) return &p;
    return nullptr;
}

float StageController::TimeFactor(ProductType type) const {
    // A product without an entry has factor 1, so the map needs to hold only products whose time
    // was changed. CostFactor follows the same rule.
    auto it = ProductionTimeFactor.find(type);
    return it == ProductionTimeFactor.end() ? 1.0f : it->second;
}

int64_t StageController::CostFactor(ProductType type) const {
    auto it = ProductCostFactor.find(type);
    return it == ProductCostFactor.end() ? 1 : it->second;
}

double StageController::UnitPrice(ProductType type) const {
    // The cost factor is applied before CalcRevenue: a ProductCost of 20 with factor 3 passes 60
    // to it. A product that is not unlocked passes 0.
    const Data::ProductData* data = FindProductData(type);
    const double base = data ? data->ProductCost : 0.0;
    return Utils::GameUtilities::CalcRevenue(base * static_cast<double>(CostFactor(type)));
}

Customer* StageController::FindCustomer(int32_t customerId) const {
    for (Customer* c : currentCustomers)
        if (c->CustomerId() == customerId) return c;
    return nullptr;
}

// --- Start-up -------------------------------------------------------------

void StageController::Awake() {
    // The shop draws its room first, then the staff behind the counter, then the
    // customers in front of it, then effects; the world's own layers keep their place.
    auto& render = Engine::RenderSettings::Of(world());
    std::vector<std::string> layers = render.SortingLayers();
    // Each name is added only when missing, so a second stage waking in the same world does not
    // list a layer twice.
    for (const char* name : {"Background", "EmployeeRender", "CustomerRender", "Effects"})
        if (std::find(layers.begin(), layers.end(), name) == layers.end()) layers.push_back(name);
    render.SetSortingLayers(layers);
    if (auto* manager = gameObject().GetComponentInParent<Manager::StageManager>()) manager->CurrentStage = this;
    if (!GetComponent<PriceLabelSpacing>()) gameObject().AddComponent<PriceLabelSpacing>();
}

void StageController::Start() {
    currentCustomers.clear();
    currentEmployees.clear();
    currentChefs.clear();
    currentCashers.clear();
    orderList.clear();
    // LoadStageData adds to this total instead of setting it, so it has to be zero before the load
    // further down.
    totalProductLevel = 0;
    if (auto* gm = Manager::GameManager::Instance()) gm->TimeToSpawnNextCustomer = 0;

    const bool cashers = UsesCashers();
    // These are the bare limits, set before LoadStageUpgradeAttributes runs below. From stage 5 on
    // there is one chef place, which the main character fills, and one casher place; earlier
    // stages have neither.
    limitCustomer = 1;
    limitEmployee = 1;
    limitChef = cashers ? 1 : 0;
    limitCasher = cashers ? 1 : 0;

    customerSpeed = MerchandiseAttribute(Utils::MerchandiseType::IncreaseCustomerSpeed);
    // The cosmetic attributes are scaled by SPEED_FACTOR, while the customer speed above is used
    // as it comes. RefreshCharacterSpeed keeps the same distinction.
    mainCharacterSpeed = CosmeticAttribute(::CosmeticAttribute::MainCharacterMoveSpeed) * Constants::SPEED_FACTOR;
    employeeSpeed = CosmeticAttribute(::CosmeticAttribute::EmployeeMoveSpeed) * Constants::SPEED_FACTOR;
    chefSpeed = CosmeticAttribute(::CosmeticAttribute::ChefMoveSpeed) * Constants::SPEED_FACTOR;
    casherSpeed = CosmeticAttribute(::CosmeticAttribute::CasherMoveSpeed) * Constants::SPEED_FACTOR;
    employeeSpeedUpgrade = chefSpeedUpgrade = casherSpeedUpgrade = 1;

    try {
        // A loaded configuration replaces the member only when it is not null; the check after the
        // try block then decides whether the stage can open.
        if (auto* config = Manager::LocalDataManager::Instance())
            if (auto loaded = config->LoadStageConfig(StageId())) stageConfig = std::move(loaded);
    } catch (const std::exception& e) {
        // A stage without its configuration cannot run: say which and stay closed.
        world().GetLog().Error(std::string("Stage: ") + e.what());
        return;
    }
    if (!stageConfig) {
        world().GetLog().Error("Stage: no configuration for stage " + std::to_string(StageId()));
        return;
    }
    if (auto* audio = Manager::GameAudioManager::Instance())
        audio->PlaySound(Utils::GameUtilities::GetBackgroundMusic(stageConfig->id));

    LoadStageData(false);
    LoadStageUpgradeAttributes();
    RefreshLabels();
    if (!Manager::ProductUIManager::IsNull()) Manager::ProductUIManager::Instance()->HideProductUI();
    if (topEdge && bottomEdge && !Manager::CameraManager::IsNull()) {
        // The edges are set before the floor is framed, and both stay inside this check because
        // FrameFloor uses the CameraManager without testing for it.
        Manager::CameraManager::Instance()->SetEdgePoint(topEdge->transform().Position(), bottomEdge->transform().Position());
        FrameFloor();
    }
    if (_FittingBG)
        if (auto* fit = _FittingBG->GetComponent<FitScreenBackGround>()) fit->DoFitScreen();
    ShowProgress();
    if (auto* ui = Manager::UIManager::Instance()) ui->RefreshCurrency();
    RefreshStageUpdate();

    // Staff walk on the graphs, so they appear only once CheckMapping has finished, and then 2
    // seconds later. Until StaffStart has run, the loading screen is not taken down from here.
    StartRoutine(CheckMapping([this] {
        Engine::DelayedCalls::Of(world()).After(2.0f, [this] { StaffStart(); }, this);
    }));
}

Engine::Routine StageController::CheckMapping(std::function<void()> callBack) {
    // The graphs are mapped one after another with a frame between them, which spreads the work at
    // start-up. A missing graph is skipped, and the callback still runs at the end.
    if (_EmployeePath) co_await _EmployeePath->AddChildNode();
    world().GetLog().Info("Employes map Complete");
    co_await Engine::NextFrame{};
    if (_CustomerPath) co_await _CustomerPath->AddChildNode();
    world().GetLog().Info("Customer map Complete");
    co_await Engine::NextFrame{};
    if (_CasherPath) {
        co_await _CasherPath->AddChildNode();
        world().GetLog().Info("Casher map Complete");
    }
    if (callBack) callBack();
}

void StageController::StaffStart() {
    canSpawn = true;
    SpawnCharacter(CharacterType::MainCharacter);
    // The main character already fills one place in its group, so one fewer is spawned: a limit of
    // 3 gives the main character and two employees. Cashers have no such member, so their loop
    // runs to the full limit.
    for (int i = 0; i < limitEmployee - 1; ++i) SpawnCharacter(CharacterType::Employee);
    for (int i = 0; i < limitChef - 1; ++i) SpawnCharacter(CharacterType::Chef);
    for (int i = 0; i < limitCasher; ++i) SpawnCharacter(CharacterType::Casher);
    if (auto* ui = Manager::UIManager::Instance()) {
        ui->ActiveUIs(stageConfig ? stageConfig->id : StageId());
        ui->ShowLoading(false);
    }
    TriggerTutorialAtStart();
}

void StageController::OnDestroy() {
    // Searches go first: their callbacks hold this stage and raw staff pointers, and must not run
    // once the objects are back in their pools and the lists below are empty.
    for (auto& h : searches_) h.Stop();
    searches_.clear();
    // While the whole world shuts down the pooled objects are left alone; handing them back
    // matters only when the world lives on after this stage.
    if (!world().ShuttingDown())
        if (auto* pools = Manager::ObjectPoolManager::Instance()) pools->ReturnAllObjects();
    currentCustomers.clear();
    currentEmployees.clear();
    currentChefs.clear();
    currentCashers.clear();
    orderList.clear();
    _ListOrderTask.clear();
    _ListObjTask.clear();
    _ListDeliveryTask.clear();
    customerSlots.clear();
    additionSlots.clear();
    productSlots.clear();
    deliverySlots.clear();
    stageConfig.reset();
}

void StageController::ShowProgress() {
    // Guards the division below as well as a missing configuration. A total level of 25 with a
    // completeLevel of 100 reports 0.25.
    if (!stageConfig || stageConfig->completeLevel <= 0) return;
    if (auto* ui = Manager::UIManager::Instance())
        ui->UpdateProgress(static_cast<float>(totalProductLevel) / static_cast<float>(stageConfig->completeLevel));
}

void StageController::RefreshStageUpdate() {
    for (const ProductLabel& label : productLabels)
        if (auto* canvas = label.productCanvas ? label.productCanvas->GetComponent<UI::ProductCanvas>() : nullptr)
            if (canvas->gameObject().ActiveSelf()) canvas->RefreshArrowState();
    if (!Manager::ProductUIManager::IsNull()) Manager::ProductUIManager::Instance()->UpdateButtonState();
    if (auto* ui = Manager::UIManager::Instance()) ui->RefreshUpgradeState();
}

void StageController::RefreshLabels() {
    for (const ProductLabel& label : productLabels) {
        auto* canvas = label.productCanvas ? label.productCanvas->GetComponent<UI::ProductCanvas>() : nullptr;
        if (!canvas) continue;
        const Data::ProductData* data = FindProductData(label.productType);
        // A product that is not unlocked still gets its configuration, with null data and false as
        // the last argument, so its canvas can be set up before the purchase.
        canvas->SetProductData(data, FindProductConfig(label.productType), data != nullptr);
    }
}

void StageController::TriggerTutorialAtStart() {
    auto* tutorial = Manager::TutorialManager::Instance();
    Data::GameData* save = Save();
    if (!tutorial || !save || !stageConfig) return;
    const int32_t step = save->TutorialStep;
    bool firstCanUpgrade = false;
    // Only the first label that has a canvas counts: the break ends the loop even when that
    // product cannot be upgraded.
    for (const ProductLabel& label : productLabels)
        if (auto* canvas = label.productCanvas ? label.productCanvas->GetComponent<UI::ProductCanvas>() : nullptr) {
            firstCanUpgrade = canvas->CanUpgrade;
            break;
        }
    // A shop with nothing to sell starts the tutorial as it opens: a player
    // who unlocked before the first order, or quit on the first overlay,
    // would otherwise never meet it again.
    const bool unopened = (step == 1001 || step == 1002) && save->CurrentStage.CurrentProducts.empty();
    if (unopened || (step == 1005 && firstCanUpgrade) || (step == 1007 && save->CurrentStage.Gold >= 5) ||
        (step == 1010 && totalProductLevel == stageConfig->completeLevel) || (step == 1012 && totalProductLevel >= kGoodsTutorialLevel) ||
        step == 1014 || step == 1018)
        tutorial->TriggerTutorial(0);
}

// --- Restoring products ---------------------------------------------------

std::pair<float, float> StageController::FloorSpan() const {
    // Customers stand below the counter and coins pile at their feet (the
    // queue behind them may run on below the view); labels float above the
    // stations.
    constexpr float kBelowCustomer = 0.7f, kAboveLabel = 1.0f, kAboveTable = 1.6f;
    // Both ends start at the opposite extreme, so the first real point replaces them. A customer
    // point at y -3 gives a bottom of -3.7; a table at 3 gives 4.6 and a label at 4 gives 5, so
    // the top is 5.
    float bottom = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
    for (const auto& slot : customerSlots)
        for (Engine::GameObject* g : {slot->customerPoint, slot->tipPoint})
            if (g) bottom = std::min(bottom, g->transform().Position().y - kBelowCustomer);
    for (const auto& slot : productSlots)
        if (slot->table) top = std::max(top, slot->table->transform().Position().y + kAboveTable);
    for (const auto& label : productLabels)
        if (label.productCanvas) top = std::max(top, label.productCanvas->transform().Position().y + kAboveLabel);
    // If either side found no point, its extreme is still in place and bottom exceeds top. The
    // result {0, 0} then makes FrameFloor leave the camera as it is.
    if (bottom > top) return {0, 0};
    return {bottom, top};
}

void StageController::FrameFloor() {
    const auto [bottom, top] = FloorSpan();
    if (top > bottom) Manager::CameraManager::Instance()->FrameOn(bottom, top);
}

std::vector<std::shared_ptr<ProductSlot>> StageController::SlotsOf(ProductType type) const {
    std::vector<std::shared_ptr<ProductSlot>> out;
    for (const auto& s : productSlots)
        if (s->productType == type) out.push_back(s);
    // Callers take the position in this list as the rank of the workstation, so it must follow
    // index and not the order in which the slots were set up.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->index < b->index; });
    return out;
}

void StageController::LoadStageData(bool addFirst) {
    // Hides the tables before any early return, so a shop without products shows none. The loop
    // further down brings back the open ones.
    for (const auto& s : productSlots)
        if (s->table) s->table->SetActive(false);
    Data::StageData* record = StageRecord();
    if (!addFirst && (!record || record->CurrentProducts.empty())) return;
    for (const ProductLabel& label : productLabels) {
        const Data::ProductData* data = FindProductData(label.productType);
        if (!data) continue;
        // Adds to the running total, so a repeated call with unlocked products would count their
        // levels twice unless the total is reset first. The call from DrawOrder happens with no
        // products, so it adds nothing.
        totalProductLevel += data->ProductLevel;
        const int star = Utils::GameUtilities::GetProductStar(data->ProductLevel);
        const auto slots = SlotsOf(label.productType);
        for (size_t k = 0; k < slots.size(); ++k) {
            // The star count opens workstations in index order: 0 stars open only the first, 2
            // stars open the first three. Slots of products that are not unlocked are never
            // reached here.
            slots[k]->isOpen = star >= static_cast<int>(k);
            if (slots[k]->table) slots[k]->table->SetActive(slots[k]->isOpen);
        }
    }
}

// --- Spawning -------------------------------------------------------------

int StageController::NextStaffLayer(int32_t& counter, size_t listSize) {
    // Steps by two and wraps just above twice the group size. The new member must already be in
    // the list: starting from 0, three spawns in a row give (0+2)%4=2, (2+2)%6=4 and (4+2)%8=6.
    counter = (counter + 2) % (2 * static_cast<int32_t>(listSize) + 2);
    return counter;
}

int StageController::GetCustomersLayer() {
    // Steps by one and wraps at the number of customers plus one: with three customers in the shop
    // the values run 1, 2, 3, 0.
    _CustomersCount = (_CustomersCount + 1) % (static_cast<int32_t>(currentCustomers.size()) + 1);
    return _CustomersCount;
}
int StageController::GetEmployeesLayer() { return NextStaffLayer(_EmployeesCount, currentEmployees.size()); }
int StageController::GetChefsLayer() { return NextStaffLayer(_ChefsCount, currentChefs.size()); }
int StageController::GetCasherssLayer() { return NextStaffLayer(_CashersCount, currentCashers.size()); }

void StageController::SpawnCustomer() {
    // The limit is checked before the pool is touched, so a refused spawn takes no object out of
    // it.
    if (static_cast<int32_t>(currentCustomers.size()) >= limitCustomer || customerEnterPoint.empty()) return;
    Customer* customer = TakeCustomer(Constants::CUSTOMER_POOL_NAME);
    if (!customer) return;
    PlaceCustomer(customer, customerEnterPoint[Sim(world()).Range(0, static_cast<int>(customerEnterPoint.size()))]);
}

Customer* StageController::TakeCustomer(std::string_view poolName) {
    auto* pools = Manager::ObjectPoolManager::Instance();
    // Null when there is no pool manager, when the pool yields nothing or when the object carries
    // no Customer; callers give up the spawn in each case.
    Engine::GameObject* obj = pools ? pools->GetObjectFromPool(poolName) : nullptr;
    return obj ? obj->GetComponent<Customer>() : nullptr;
}

void StageController::PlaceCustomer(Customer* customer, Engine::GameObject* enter) {
    customer->transform().SetPosition(enter->transform().Position());
    customer->SetSpeed(customerSpeed);
    // Joins the list before GetCustomersLayer is asked further down, because the layer wraps by
    // the size of that list.
    currentCustomers.push_back(customer);
    customer->SetCurrentNode(enter);
    customer->SetPathFindingSystem(_CustomerPath);
    customer->SetLayer(GetCustomersLayer());
    ++stats_.customersSpawned;
}

void StageController::SpawnCharacter(CharacterType character, bool fixPosition, Engine::Vec3 position) {
    if (character == CharacterType::Customer) {
        SpawnCustomer();
        return;
    }
    // Decides where the main character belongs: among the chefs when the shop has cashers,
    // otherwise among the employees. Its group's limit is not checked for it, yet it fills a place
    // that counts against later spawns.
    const bool cashers = UsesCashers();
    const char* pool = nullptr;
    const std::vector<Engine::GameObject*>* points = nullptr;
    std::vector<Employee*>* list = nullptr;
    PathFindingSystem* graph = _EmployeePath;
    float speed = 0;
    switch (character) {
        case CharacterType::MainCharacter:
            pool = Constants::MAINCHARACTER_POOL_NAME.data();
            points = cashers ? &chefPoints : &employeePoints;
            list = cashers ? &currentChefs : &currentEmployees;
            speed = mainCharacterSpeed;
            // The main character always starts at one of its group's points, whatever position the
            // caller passed.
            fixPosition = false;
            break;
        case CharacterType::Employee:
            if (static_cast<int32_t>(currentEmployees.size()) >= limitEmployee) return;
            pool = Constants::EMPLOYEE_POOL_NAME.data();
            points = &employeePoints;
            list = &currentEmployees;
            speed = employeeSpeed;
            break;
        case CharacterType::Chef:
            if (static_cast<int32_t>(currentChefs.size()) >= limitChef) return;
            pool = Constants::CHEF_POOL_NAME.data();
            points = &chefPoints;
            list = &currentChefs;
            speed = chefSpeed;
            break;
        case CharacterType::Casher:
            if (static_cast<int32_t>(currentCashers.size()) >= limitCasher) return;
            pool = Constants::CASHER_POOL_NAME.data();
            points = &casherPoints;
            list = &currentCashers;
            graph = _CasherPath;
            speed = casherSpeed;
            break;
        default: return;
    }
    if (!fixPosition) {
        // Without a start point nothing is spawned. This is tested before the pool is asked, so no
        // object is taken in vain.
        if (points->empty()) return;
        position = (*points)[Sim(world()).Range(0, static_cast<int>(points->size()))]->transform().Position();
    }
    auto* pools = Manager::ObjectPoolManager::Instance();
    Engine::GameObject* obj = pools ? pools->GetObjectFromPool(pool) : nullptr;
    Employee* staff = obj ? obj->GetComponent<Employee>() : nullptr;
    if (!staff) return;
    obj->transform().SetPosition(position);
    staff->SetSpeed(speed);
    // Listed before its layer is chosen, since the layer getters work with the size of the list.
    // The list, not the kind, picks the counter, so the main character shares the one of its
    // group.
    list->push_back(staff);
    staff->SetPathFindingSystem(graph);
    if (list == &currentEmployees) staff->SetLayer(GetEmployeesLayer());
    else if (list == &currentChefs) staff->SetLayer(GetChefsLayer());
    else staff->SetLayer(GetCasherssLayer());
    if (character == CharacterType::MainCharacter) {
        // The cast relies on the main character pool holding objects whose Employee component is a
        // MainCharacter.
        if (auto* gm = Manager::GameManager::Instance()) gm->SetMainCharacter(static_cast<MainCharacter*>(staff));
        return;
    }
    staff->SetCharacterState(State::Idle, true, 0);
}

std::shared_ptr<CustomerSlot> StageController::GetEmptyCustomerSlot(Customer* customer) {
    Engine::Rng& rng = Sim(world());
    // A full shuffle followed by a stable sort by row gives a random place within the frontmost
    // row that has one free. With rows 0, 0 and 1, one of the two row 0 slots is tried first and
    // row 1 last. The stage's own list is reordered, which holders of a slot do not notice because
    // they share the record itself.
    for (size_t i = customerSlots.size(); i > 1; --i) std::swap(customerSlots[i - 1], customerSlots[rng.Range(0, static_cast<int>(i))]);
    std::stable_sort(customerSlots.begin(), customerSlots.end(), [](const auto& a, const auto& b) { return a->row < b->row; });
    for (const auto& slot : customerSlots)
        if (!slot->Occupant()) {
            // Claims the slot before the customer has walked to it, so the next caller gets
            // another. CustomerLeaves releases it.
            slot->customer = customer;
            return slot;
        }
    return nullptr;
}

std::shared_ptr<ProductSlot> StageController::GetEmptyProductSlot(ProductType productType) const {
    // Free means open and without a worker. The slot is not claimed here, so the caller has to put
    // someone to work there before asking again.
    for (const auto& s : productSlots)
        if (s->productType == productType && s->isOpen && !s->Worker()) return s;
    return nullptr;
}

void StageController::RaiseCustomerLimit(int32_t amount) {
    limitCustomer += amount;
    // A new group opens only when the raised limit exceeds the places: with 5 slots, a limit of 5
    // changes nothing and a limit of 6 opens the next group. One call opens at most one group,
    // however large the amount.
    if (static_cast<int32_t>(customerSlots.size()) >= limitCustomer || additionSlots.empty()) return;
    // Copied before the erase, which would otherwise leave a reference to the removed entry.
    AdditionCustomerSlot group = additionSlots.front();
    additionSlots.erase(additionSlots.begin());
    if (group.parent) group.parent->SetActive(true);
    for (const auto& s : group.slots) customerSlots.push_back(s);
}

void StageController::RefreshCharacterSpeed(bool forCustomer, bool forMainCharacter, bool forEmployee, bool forCasher, bool forChef) {
    if (forCustomer) {
        // The merchandise attribute is the customers' speed itself, at start and here alike.
        customerSpeed = MerchandiseAttribute(Utils::MerchandiseType::IncreaseCustomerSpeed);
        for (Customer* c : currentCustomers) c->SetSpeed(customerSpeed);
    }
    // The main character walks among the employees or the chefs but keeps its own speed.
    Employee* main = nullptr;
    if (auto* gm = Manager::GameManager::Instance()) main = gm->MainCharacter();
    // Skips the main character, which is in one of these lists, so that raising its group's speed
    // does not overwrite its own.
    auto apply = [main](const std::vector<Employee*>& group, float speed) {
        for (Employee* e : group)
            if (e != main) e->SetSpeed(speed);
    };
    if (forMainCharacter) {
        mainCharacterSpeed = MainCharacterSpeed();
        if (main) main->SetSpeed(mainCharacterSpeed);
    }
    if (forEmployee) {
        // The new value is stored as well as applied, because SpawnCharacter gives it to staff who
        // join later.
        employeeSpeed = CosmeticAttribute(::CosmeticAttribute::EmployeeMoveSpeed) * Constants::SPEED_FACTOR * employeeSpeedUpgrade;
        apply(currentEmployees, employeeSpeed);
    }
    if (forChef) {
        chefSpeed = CosmeticAttribute(::CosmeticAttribute::ChefMoveSpeed) * Constants::SPEED_FACTOR * chefSpeedUpgrade;
        apply(currentChefs, chefSpeed);
    }
    if (forCasher) {
        casherSpeed = CosmeticAttribute(::CosmeticAttribute::CasherMoveSpeed) * Constants::SPEED_FACTOR * casherSpeedUpgrade;
        apply(currentCashers, casherSpeed);
    }
}

// --- Orders and dispatch --------------------------------------------------

void StageController::StartSearch(Engine::Routine routine) {
    // Finished searches are dropped whenever a new one starts, so the list does not grow over a
    // long session. A routine that ends before its first wait is never stored.
    std::erase_if(searches_, [](const Engine::RoutineHandle& h) { return !h.IsRunning(); });
    // Keeping the handle is what lets OnDestroy stop the search, so routines whose callbacks
    // capture this stage should be started through here.
    Engine::RoutineHandle h = StartRoutine(std::move(routine));
    if (h.IsRunning()) searches_.push_back(std::move(h));
}

size_t StageController::RunningSearches() const {
    size_t n = 0;
    for (const auto& h : searches_)
        if (h.IsRunning()) ++n;
    return n;
}

void StageController::AddOrderTask(Customer* customer) {
    Data::GameData* save = Save();
    // A first customer in a shop without products may trigger the tutorial, but the order task is
    // handed out below in either case.
    if (save && save->TutorialStep == 1001 && save->CurrentStage.CurrentProducts.empty())
        if (auto* tutorial = Manager::TutorialManager::Instance()) tutorial->TriggerTutorial(0);
    CallStaff(std::make_shared<TaskInfo>(customer, Utils::TaskType::OrderTask));
}

void StageController::CallStaff(std::shared_ptr<TaskInfo> task) {
    // Holds its own copy of the task, so moving the task into the search below does not empty it.
    // A refused task is kept at the back of the queue and not lost.
    auto queue = [this, task](bool accepted) {
        if (!accepted) _ListOrderTask.push_back(task);
    };
    std::vector<Employee*> candidates;
    if (!UsesCashers()) {
        for (Employee* e : currentEmployees)
            if (e->IsFree()) candidates.push_back(e);
        if (candidates.empty()) {
            _ListOrderTask.push_back(task);
            return;
        }
        Customer* customer = task->MainCustomer();
        const Engine::Vec3 at = customer ? customer->transform().Position() : Engine::Vec3{};
        // The nearest employee is asked first, by squared distance, which sorts the same as the
        // real one. Without a customer the distances are taken from the origin.
        std::stable_sort(candidates.begin(), candidates.end(), [&](Employee* a, Employee* b) {
            return (a->transform().Position() - at).SqrLength() < (b->transform().Position() - at).SqrLength();
        });
    } else {
        // Cashers are asked in list order, not by distance. With nobody available the search gets
        // an empty list and reports a refusal, which queues the task.
        for (Employee* e : currentCashers)
            if (e->IsFree() && e->CharacterState == State::Idle) candidates.push_back(e);
    }
    StartSearch(CheckFreeEmployee(std::move(candidates), std::move(task), queue));
}

Engine::Routine StageController::CheckFreeEmployee(std::vector<Employee*> list, std::shared_ptr<TaskInfo> task, std::function<void(bool)> callBack) {
    for (size_t i = 0; i < list.size(); ++i) {
        // Gives up a frame before the 5th, 10th and so on candidate, so a long list does not block
        // one frame. The active check below is made per candidate because someone may have been
        // returned to the pool meanwhile.
        if ((i + 1) % 5 == 0) co_await Engine::NextFrame{};
        Employee* e = list[i];
        if (!e || !e->gameObject().ActiveInHierarchy()) continue;
        bool accepted = false;
        // In a shop without cashers any candidate may serve a customer; as soon as there is one,
        // only cashers are asked.
        if (currentCashers.empty()) {
            accepted = e->OrderToCustomer(task);
        } else if (e->CharacterType == CharacterType::Casher) {
            // The cast rests on the tag alone: a task marked DeliveryTask must really be a
            // TaskDeliveryInfo.
            if (task->_TaskType == Utils::TaskType::DeliveryTask)
                accepted = e->GetAndDeliveryProduct2(std::static_pointer_cast<TaskDeliveryInfo>(task));
            else if (task->_TaskType == Utils::TaskType::OrderTask)
                accepted = e->OrderToCustomer(task);
        }
        if (accepted) {
            callBack(true);
            co_return;
        }
    }
    callBack(false);
}

StageController::Orders StageController::GetOrderProduct(size_t bubbleEntries) { return DrawOrder(false, bubbleEntries); }

StageController::Orders StageController::DrawOrder(bool sumRepeats, size_t bubbleEntries) {
    Data::StageData* record = StageRecord();
    Orders order;
    if (!record || record->CurrentProducts.empty()) {
        // With nothing unlocked the customer orders one unit of the first configured product, so
        // that there is something to ask for. Without a configuration the order stays empty.
        LoadStageData(true);
        if (stageConfig && !stageConfig->products.empty()) order.emplace_back(stageConfig->products.front().product, 1);
        return order;
    }
    const auto& unlocked = record->CurrentProducts;
    const size_t n = unlocked.size();
    // The table is chosen by the number of unlocked products, with four or more sharing the last
    // one. These reads need stageConfig to be loaded.
    const std::vector<int32_t>& table = n == 1 ? stageConfig->orderTypeCountRate1
                                      : n == 2 ? stageConfig->orderTypeCountRate2
                                      : n == 3 ? stageConfig->orderTypeCountRate3
                                               : stageConfig->orderTypeCountRate4;
    Engine::Rng& rng = Sim(world());
    // Counts the entries below the roll, which runs from 0 to 99. For a table {60, 90}, a roll of
    // 50 gives 0, 75 gives 1 and 95 gives 2, so the customer asks for one, two or three kinds. The
    // amount per kind is drawn the same way.
    auto countBelow = [](const std::vector<int32_t>& t, int r) {
        return static_cast<int>(std::count_if(t.begin(), t.end(), [r](int32_t e) { return e < r; }));
    };
    int types = 1 + countBelow(table, rng.Range(0, 100));
    // A kind the bubble cannot show would never be seen, and its customer never leave:
    // the draw stops at the bubble's entries (config check refuses tables that ask for more).
    if (bubbleEntries != kAnyKinds) types = std::min(types, static_cast<int>(std::max<size_t>(bubbleEntries, 1)));
    auto find = [&order](ProductType p) {
        return std::find_if(order.begin(), order.end(), [p](const auto& e) { return e.first == p; });
    };
    for (int t = 0; t < types; ++t) {
        const int count = 1 + countBelow(stageConfig->orderCountRate, rng.Range(0, 100));
        ProductType p = unlocked[rng.Range(0, static_cast<int>(n))].ProductType;
        // Redraw a repeat only while a new kind can still join: the table's
        // bound, and never more kinds than are unlocked (else no draw could end).
        while (find(p) != order.end() && order.size() < table.size() && order.size() < n)
            p = unlocked[rng.Range(0, static_cast<int>(n))].ProductType;
        // A repeat remains possible once the order holds as many kinds as the table has entries.
        // If 2 units were drawn first and 3 now, the entry becomes 5 when repeats are summed and 3
        // when they are not.
        if (auto it = find(p); it != order.end()) it->second = sumRepeats ? it->second + count : count;
        else order.emplace_back(p, count);
    }
    return order;
}

void StageController::AddOrder(int32_t customerId, ProductType product, Customer* mainCustomer) {
    // One record goes into both lists, so a change of its state through the task is seen by the
    // scan of orderList too.
    auto order = std::make_shared<OrderData>(customerId, product);
    orderList.push_back(order);
    _ListObjTask.push_back(std::make_shared<TaskObjInfo>(mainCustomer, order));
}

std::shared_ptr<OrderData> StageController::GetNextOrder(std::shared_ptr<ProductSlot>& slot) { return FindNextOrder({}, slot); }

std::shared_ptr<OrderData> StageController::FindNextOrder(const ProductFilter& accepts, std::shared_ptr<ProductSlot>& slot) {
    for (const auto& order : orderList) {
        // An empty filter accepts any product. Orders are tried oldest first, but one whose
        // workstations are closed or busy is passed over, so a later order can overtake it.
        if (order->state != Utils::OrderState::None || (accepts && !accepts(order->type))) continue;
        if (auto s = GetEmptyProductSlot(order->type)) {
            slot = s;
            return order;
        }
    }
    // Cleared on failure, so the caller never sees a slot left over from an earlier call.
    slot.reset();
    return nullptr;
}

Engine::Routine StageController::GetProductSlot(ProductSlotCallback callBack) { return FindProductSlot({}, std::move(callBack)); }

Engine::Routine StageController::FindProductSlot(ProductFilter accepts, ProductSlotCallback callBack) {
    int counter = 0;
    // A copy, because the search may wait a frame and OnDestroy resets the configuration;
    // iterating the original would then be left dangling.
    const auto products = stageConfig ? stageConfig->products : decltype(stageConfig->products){};
    for (const auto& config : products) {
        // Searches in the order of the configured products, not by the age of the orders: a
        // waiting task for an earlier product wins over an older task for a later one.
        const ProductType p = config.product;
        // Looked up afresh each time: the list may change while the search waits a frame.
        std::shared_ptr<TaskObjInfo> task;
        if (auto* tasks = ProductionTasks(); tasks && (!accepts || accepts(p))) {
            auto it = std::find_if(tasks->begin(), tasks->end(), [p](const auto& t) { return t->_ProductType == p; });
            if (it != tasks->end()) task = *it;
        }
        ++counter;
        if (task) {
            if (auto slot = GetEmptyProductSlot(p)) {
                // The callback runs before the routine ends, with a slot and a task or, when
                // nothing fits, with two nulls. Neither is claimed yet, so the callback has to
                // start the work and take the task off its list.
                callBack(slot, task);
                co_return;
            }
        }
        // Waits a frame after every fifth product looked at, which keeps a long product list from
        // using up one frame.
        if (counter >= 5) {
            counter = 0;
            co_await Engine::NextFrame{};
        }
    }
    callBack(nullptr, nullptr);
}

void StageController::CheckEmptySlot(ProductSlotCallback callBack) { StartSearch(GetProductSlot(std::move(callBack))); }

namespace {
void RemoveTask(std::vector<std::shared_ptr<TaskObjInfo>>& list, const std::shared_ptr<TaskObjInfo>& task) {
    // A task that is no longer listed is ignored, which can happen when the list changed while a
    // search was waiting.
    auto it = std::find(list.begin(), list.end(), task);
    if (it != list.end()) list.erase(it);
}
}  // namespace

bool StageController::TakeQueuedCasherWork(Employee* casher) {
    // Orders come before deliveries, and only the front of each queue is offered. An entry is
    // erased after the casher has accepted it, so a refusal keeps its place, and a refused order
    // still lets the delivery be tried.
    if (!_ListOrderTask.empty() && casher->OrderToCustomer(_ListOrderTask.front())) {
        _ListOrderTask.erase(_ListOrderTask.begin());
        return true;
    }
    if (!_ListDeliveryTask.empty() && casher->GetAndDeliveryProduct2(_ListDeliveryTask.front())) {
        _ListDeliveryTask.erase(_ListDeliveryTask.begin());
        return true;
    }
    return false;
}

bool StageController::OfferProduction(Employee* staff, const std::shared_ptr<ProductSlot>& slot, const std::shared_ptr<TaskObjInfo>& task) {
    // The task leaves the waiting list only once the staff member has accepted; a refusal leaves
    // it there for someone else.
    if (!slot || !task || !staff->MakeProductOrder(slot, task)) return false;
    RemoveTask(_ListObjTask, task);
    return true;
}

void StageController::MakeRoom(Employee* staff, const Engine::GameObject* avoid) {
    // Only staff standing idle without a rest point are moved; anyone working or resting stays. If
    // no spot is found they remain where they are.
    if (!staff || !staff->IsFree() || staff->_CurrentRestPoint || staff->CharacterState != State::Idle) return;
    Engine::GameObject* spot = StandingSpots::Find(*this, *staff, avoid);
    if (!spot) return;
    staff->SetTarget(spot, CharacterWalkType::NormalWalk, [staff] { staff->DoIdle(); });
}

void StageController::MakeWay(const Employee* comer, const Engine::GameObject* spot) {
    // Clears the spot for the comer by moving idle staff standing near it. The spot itself is
    // passed on as the one to avoid, so nobody is sent back to it.
    for (const auto* list : {&currentEmployees, &currentChefs, &currentCashers})
        for (Employee* e : *list)
            if (e != comer && StandingSpots::Idles(*e) && StandingSpots::Near(e->transform().Position(), spot->transform().Position()))
                MakeRoom(e, spot);
}

void StageController::CharacterAction(Character* source) {
    if (!source) return;
    const CharacterType kind = source->CharacterType;
    auto* staff = dynamic_cast<Employee*>(source);
    if (!staff) return;
    if (!UsesCashers()) {
        if (kind != CharacterType::MainCharacter && kind != CharacterType::Employee) return;
        // Waiting customers come before production: while an order task is queued no product is
        // started, and a refusal puts the employee to work state instead of trying the next entry.
        if (!_ListOrderTask.empty()) {
            if (staff->OrderToCustomer(_ListOrderTask.front())) _ListOrderTask.erase(_ListOrderTask.begin());
            else staff->SetCharacterState(State::Work, false, 0);
            return;
        }
        if (!_ListObjTask.empty()) {
            CheckEmptySlot([this, staff](std::shared_ptr<ProductSlot> slot, std::shared_ptr<TaskObjInfo> task) {
                if (!slot || !task) return;
                if (staff->MakeProductOrder(slot, task)) RemoveTask(_ListObjTask, task);
                else staff->SetCharacterState(State::Work, false, 0);
            });
        }
        staff->GoToRestPoint(_RestPoint, nullptr);
        return;
    }
    if (kind == CharacterType::MainCharacter || kind == CharacterType::Chef) {
        // Going to rest is decided in the callback, because the search may take several frames and
        // a chef must not be sent off before its result is known.
        CheckEmptySlot([this, staff](std::shared_ptr<ProductSlot> slot, std::shared_ptr<TaskObjInfo> task) {
            if (slot && task && staff->MakeProductOrder(slot, task)) {
                // The list is fetched again here, since the one that was current when the search
                // began may have been replaced during a wait.
                if (auto* tasks = ProductionTasks()) RemoveTask(*tasks, task);
                return;
            }
            staff->GoToRestPoint(_RestPoint, nullptr);
        });
        return;
    }
    if (kind == CharacterType::Casher) {
        // Cashers do not produce in this shop: with both queues refused or empty they go to rest.
        if (TakeQueuedCasherWork(staff)) return;
        staff->GoToRestPoint(_RestPointCasher, PreferredCasherRest());
    }
}

void StageController::RequestTask(Employee* staff) {
    auto* waiting = ProductionTasks();
    // Returns before any search when no production is waiting, or when the stage has no task list
    // at the moment. Cashers are turned away here too.
    if (!staff || staff->CharacterType == CharacterType::Casher || !waiting || waiting->empty()) return;
    CheckEmptySlot([this, staff](std::shared_ptr<ProductSlot> slot, std::shared_ptr<TaskObjInfo> task) {
        if (slot && task && staff->MakeProductOrder(slot, task))
            if (auto* tasks = ProductionTasks()) RemoveTask(*tasks, task);
    });
    staff->SetCharacterState(State::Idle, false, 0);
}

void StageController::RequestChef() { StartSearch(CallChefForProduct()); }

Engine::Routine StageController::ProductionSearchFor(Employee*, ProductSlotCallback callBack) { return GetProductSlot(std::move(callBack)); }

Engine::Routine StageController::CallChefForProduct() {
    std::vector<Employee*> producers;
    // The free producers are collected once, before the first wait. Each is then offered its own
    // search, so a stage can narrow the products by kind of staff through ProductionSearchFor.
    for (Employee* e : UsesCashers() ? currentChefs : currentEmployees)
        if (e->IsFree()) producers.push_back(e);
    for (Employee* producer : producers) {
        bool assigned = false;
        // Capturing assigned by reference holds because the search is awaited: this routine's
        // frame outlives the callback. A search that ends without calling back leaves it false,
        // and the next producer is tried.
        co_await ProductionSearchFor(producer, [this, producer, &assigned](std::shared_ptr<ProductSlot> slot, std::shared_ptr<TaskObjInfo> task) {
            if (!slot || !task) return;
            if (producer->MakeProductOrder(slot, task)) {
                RemoveTask(_ListObjTask, task);
                assigned = true;
            } else {
                producer->SetCharacterState(State::Work, false, 0);
            }
        });
        if (assigned) co_return;
    }
}

// --- Delivery and payment -------------------------------------------------

void StageController::RemoveOrder(int32_t orderId) {
    // Does nothing for an id that is already gone. That is the usual case for a casher's delivery,
    // whose order left the list when the product was put on the delivery slot.
    std::erase_if(orderList, [orderId](const auto& o) { return o->orderId == orderId; });
}

void StageController::DeliveryProduct(std::shared_ptr<OrderData> orderData, Employee* employee, Engine::GameObject* product) {
    if (!orderData || !employee) return;
    if (!UsesCashers()) {
        // Without cashers the maker carries the product to the customer, and payment happens on
        // arrival. If the customer is gone, no walk starts.
        if (Customer* customer = FindCustomer(orderData->customerId))
            employee->SetTarget(customer->GetEmployeePoint(), CharacterWalkType::CarryFoodWalk, [this, orderData, employee, product] {
                PayAndHandOver(orderData, employee, product, false);
            });
        // Only the first free employee is woken to look for more production; the break keeps the
        // others as they are.
        for (Employee* e : currentEmployees)
            if (e->IsFree()) {
                e->SetCharacterState(State::Idle, false, 0);
                RequestTask(e);
                break;
            }
        return;
    }
    const CharacterType kind = employee->CharacterType;
    if (kind == CharacterType::MainCharacter || kind == CharacterType::Chef) {
        if (deliverySlots.empty()) return;
        const auto byDistance = DeliverySlotsByDistance(employee->transform().Position());
        // The nearest slot is the fallback when none is empty. At distances 2 (taken), 3 and 5 the
        // product goes to the one at 3; with all three taken it goes to the one at 2, on top of
        // what is there.
        std::shared_ptr<DeliverySlot> slot = byDistance.front();
        for (const auto& s : byDistance)
            if (s->_BeEmpty) {
                slot = s;
                break;
            }
        SendToDeliverySlot(orderData, employee, product, slot);
        for (Employee* e : currentChefs)
            if (e->IsFree()) {
                e->SetCharacterState(State::Idle, false, 0);
                RequestTask(e);
                break;
            }
        return;
    }
    if (kind == CharacterType::Casher) {
        if (Customer* customer = FindCustomer(orderData->customerId))
            CarryToCustomer(orderData, employee, product, customer->GetEmployeePoint());
    }
}

std::vector<std::shared_ptr<DeliverySlot>> StageController::DeliverySlotsByDistance(Engine::Vec3 from) const {
    // Sorts a copy, so the stage keeps its own order of slots. Each slot needs a takePoint, as the
    // comparison reads its position.
    std::vector<std::shared_ptr<DeliverySlot>> byDistance = deliverySlots;
    std::stable_sort(byDistance.begin(), byDistance.end(), [&](const auto& a, const auto& b) {
        return Engine::Vec3::Distance(from, a->takePoint->transform().Position()) < Engine::Vec3::Distance(from, b->takePoint->transform().Position());
    });
    return byDistance;
}

void StageController::SendToDeliverySlot(std::shared_ptr<OrderData> orderData, Employee* producer, Engine::GameObject* product,
                                         std::shared_ptr<DeliverySlot> slot) {
    // Reserved before the walk starts, so another producer choosing a slot meanwhile sees it as
    // taken.
    slot->_BeEmpty = false;
    producer->SetTarget(slot->takePoint, CharacterWalkType::CarryFoodWalk, [this, orderData, producer, product, slot] {
        PlaceOnDeliverySlot(orderData, producer, product, slot);
    });
}

void StageController::CarryToCustomer(std::shared_ptr<OrderData> orderData, Employee* casher, Engine::GameObject* product,
                                      Engine::GameObject* target, std::shared_ptr<CustomerSlot> at) {
    // The price shown comes from the same UnitPrice that PayAndHandOver credits on arrival.
    casher->ShowPriceText(UnitPrice(orderData->type));
    casher->SetProduct(product);
    if (product)
        if (auto* pc = product->GetComponent<ProductController>()) {
            pc->SetParent(&casher->gameObject(), casher->ProductPoint);
            pc->HideCost();
        }
    // The slot in at travels with the callback; when it is null, PayAndHandOver falls back to the
    // customer's own slot.
    casher->SetTarget(target, CharacterWalkType::CarryFoodWalk, [this, orderData, casher, product, at] {
        PayAndHandOver(orderData, casher, product, true, at);
    });
}

void StageController::PlaceOnDeliverySlot(std::shared_ptr<OrderData> orderData, Employee* producer, Engine::GameObject* product, std::shared_ptr<DeliverySlot> slot) {
    if (product) {
        if (auto* pc = product->GetComponent<ProductController>()) {
            pc->SetParent(slot->productPoint, nullptr);
            pc->ShowCost();
            // The delivery point's own surface decides how the product overlaps it; without one,
            // the product's renderer gets a fixed sorting order.
            auto* config = slot->productPoint ? slot->productPoint->GetComponent<ProductDeliveryPointRenderConfig>() : nullptr;
            if (config && config->Surface()) pc->SetOverLap(config->Surface());
            else if (pc->Renderer()) pc->Renderer()->sortingOrder = 481;
        }
    }
    auto delivery = std::make_shared<DeliveryOrderData>(orderData);
    // The delivery keeps the order record alive, which matters because the order is taken off
    // orderList a few steps below.
    delivery->deliverySlot = slot;
    delivery->product = product;
    auto task = std::make_shared<TaskDeliveryInfo>(delivery);
    task->_MainCustomer = FindCustomer(orderData->customerId);

    RemoveOrder(orderData->orderId);
    producer->orderMaking.reset();
    PlayHandOverSound();
    // The producer drops its order, task and product before it turns Idle, since dispatch looks
    // for staff who are both free and idle.
    producer->EmptyTask();
    producer->SetProduct(nullptr);
    producer->SetCharacterState(State::Idle, true, 0);
    producer->HidePriceTxt();

    std::vector<Employee*> candidates;
    for (Employee* e : currentCashers)
        if (e->IsFree() && e->CharacterState == State::Idle) candidates.push_back(e);
    if (candidates.empty()) {
        _ListDeliveryTask.push_back(task);
        return;
    }
    const Engine::Vec3 at = slot->getPoint ? slot->getPoint->transform().Position() : Engine::Vec3{};
    // The casher nearest to the pick-up point is asked first. If each one refuses, the callback
    // queues the task for TakeQueuedCasherWork.
    std::stable_sort(candidates.begin(), candidates.end(), [&](Employee* a, Employee* b) {
        return (a->transform().Position() - at).SqrLength() < (b->transform().Position() - at).SqrLength();
    });
    StartSearch(CheckFreeEmployee(std::move(candidates), task, [this, task](bool accepted) {
        if (!accepted) _ListDeliveryTask.push_back(task);
    }));
}

void StageController::DoCasherDeliveryAction(Employee* employee, std::shared_ptr<TaskDeliveryInfo> task) {
    if (!employee || !task) return;
    auto delivery = task->_DeliveryOrderData;
    // Looked up by id again, because the customer may have left since the product was placed; then
    // nothing is carried.
    Customer* customer = FindCustomer(delivery->orderData->customerId);
    if (!customer) return;
    employee->ShowPriceText(UnitPrice(delivery->orderData->type));
    // The delivery holds the product weakly, so this may be null. Payment goes ahead even then and
    // merely skips the return to the pool.
    Engine::GameObject* product = delivery->product.Get();
    employee->SetProduct(product);
    employee->SetTarget(customer->GetEmployeePoint(), CharacterWalkType::CarryFoodWalk, [this, delivery, employee, product] {
        PayAndHandOver(delivery->orderData, employee, product, true);
    });
}

void StageController::PayAndHandOver(std::shared_ptr<OrderData> orderData, Employee* employee, Engine::GameObject* product, bool casherVariant,
                                     std::shared_ptr<CustomerSlot> at) {
    Customer* customer = FindCustomer(orderData->customerId);
    const ProductType type = orderData->type;
    auto* pools = Manager::ObjectPoolManager::Instance();
    if (product && pools) pools->ReturnObject(product, Constants::PRODUCT_POOL_NAME);

    const double price = UnitPrice(type);
    // The gold is credited and saved before the effects and the clean-up, and it is credited even
    // when the customer can no longer be found.
    if (auto* gm = Manager::GameManager::Instance()) gm->AddPlayerCurrency(CurrencyType::Gold, price);
    SaveGame();
    ++stats_.unitsSold;
    if (casherVariant) ++stats_.unitsDeliveredByCashers;
    stats_.goldFromSales += price;

    // The slot is settled now, because CustomerLeaves below clears it from the customer.
    if (!at && customer) at = customer->CurrentSlot();
    Engine::GameObject* tipPoint = at ? at->tipPoint : nullptr;
    // Felt where it was paid: over the customer's head.
    if (auto* ui = world().GetSingleton<Manager::UIManager>()) {
        const Engine::Vec3 from = customer ? customer->transform().Position() : employee->transform().Position();
        ui->ShowSale({from.x, from.y + 1.1f, 0}, price);
    }
    Engine::ParticleEmitter* coinFx = nullptr;
    if (tipPoint && tipPoint->ChildCount() > 0) {
        Engine::GameObject* fx = tipPoint->Child(0);
        fx->SetActive(true);
        coinFx = fx->GetComponent<Engine::ParticleEmitter>();
        if (coinFx) coinFx->Play();
    }

    // Drawn on each sale, even without a tip point, so the simulation's random stream advances by
    // the same step either way.
    const int roll = Sim(world()).Range(0, 100);
    if (tipPoint) {
        const int64_t tip = TipFor(type, roll);
        // The statistics count a tip only when a pile took it; if no coin object could be had,
        // nothing is recorded.
        if (tip > 0 && AddTip(tipPoint, tip, coinFx)) {
            ++stats_.tipsPaid;
            stats_.tipGold += static_cast<double>(tip);
        }
    }

    PlayHandOverSound();
    employee->EmptyTask();
    RemoveOrder(orderData->orderId);
    if (customer) {
        // One unit is taken off before the check, so the customer leaves with the last unit and
        // otherwise goes on waiting for the rest.
        customer->RemoveOrder(type);
        if (!customer->CheckOrder()) CustomerLeaves(customer);
    }
    if (casherVariant) employee->SetProduct(nullptr);
    else employee->orderMaking.reset();
    employee->SetCharacterState(State::Idle, true, 0);
    employee->HidePriceTxt();
}

int64_t StageController::TipFor(ProductType type, int roll) const {
    // The roll runs from 0 to 99, so a rate of 10 percent pays on rolls 0 to 9. The amount is cut,
    // not rounded: a price of 12.5 with a tip factor of 1.5 gives 18.75 and pays 18, and a result
    // below 1 pays nothing.
    const float tipRate = MerchandiseAttribute(Utils::MerchandiseType::IncreaseTipRate);
    // The chance in whole percent, without the float error of the levels' sums (level 6 is 10 %, not 9).
    if (roll >= Utils::GameUtilities::WholePercent(tipRate)) return 0;
    // The bare price: neither the shop's cost factor nor the revenue bonuses raise a tip.
    const Data::ProductData* data = FindProductData(type);
    return static_cast<int64_t>(std::trunc((data ? data->ProductCost : 0.0) * MerchandiseAttribute(Utils::MerchandiseType::IncreaseTip)));
}

CoinTipController* StageController::AddTip(Engine::GameObject* tipPoint, int64_t tip, Engine::ParticleEmitter* coinFx) {
    // The second child is the pile, if there is one, and a new tip is added to it: 30 on the pile
    // and a tip of 5 make 35. Otherwise a coin is taken from the pool under the tip point, and
    // null is returned when that fails.
    CoinTipController* pile = tipPoint->ChildCount() > 1 ? tipPoint->Child(1)->GetComponent<CoinTipController>() : nullptr;
    if (pile) {
        pile->SetTipTotal(pile->TipTotal() + tip);
    } else {
        auto* pools = Manager::ObjectPoolManager::Instance();
        Engine::GameObject* coin = pools ? pools->GetObjectFromPool(Constants::COIN_POOL_NAME, tipPoint) : nullptr;
        pile = coin ? coin->GetComponent<CoinTipController>() : nullptr;
        if (!pile) return nullptr;
        coin->transform().SetLocalPosition({});
        pile->SetTipTotal(tip);
        pile->SetCoinFx(coinFx);
    }
    // Applied to old and new piles alike, so the shadow follows the tip point's present surface.
    if (auto* config = tipPoint->GetComponent<TipPointRenderConfig>()) pile->SetShadowOverLap(config->Surface());
    return pile;
}

void StageController::PlayHandOverSound() {
    if (auto* audio = Manager::GameAudioManager::Instance()) {
        audio->PlaySound(Utils::AudioType::GiveItem);
        audio->DoNya();
    }
}

void StageController::CustomerLeaves(Customer* customer) {
    // The place is released and the customer taken off the list before the spawn at the end. With
    // a limit of 3 and three customers, the new one fits only because two are left by then.
    if (auto slot = customer->CurrentSlot()) slot->customer = nullptr;
    std::erase(currentCustomers, customer);
    customer->_WaitingForProduce = false;
    // Set for the length of the walk out and cleared on arrival, so that the pooled object starts
    // clean for its next use.
    customer->_GoToEnd = true;
    ++stats_.customersServed;
    if (!customerExitPoint.empty()) {
        Engine::GameObject* exit = customerExitPoint[Sim(world()).Range(0, static_cast<int>(customerExitPoint.size()))];
        // The object returns to its pool on reaching the exit, not here, because it is still
        // visible while it walks. Until then it is no longer in currentCustomers, so FindCustomer
        // does not find it.
        customer->SetTarget(exit, CharacterWalkType::NormalWalk, [customer] {
            customer->_WaitingForProduce = false;
            customer->_GoToEnd = false;
            customer->SetCharacterState(State::Idle);
            if (auto* pools = Manager::ObjectPoolManager::Instance()) pools->ReturnObject(&customer->gameObject(), Constants::CUSTOMER_POOL_NAME);
        });
    }
    customer->SetCurrentSlot(nullptr);
    SpawnCharacter(CharacterType::Customer);
}

}  // namespace Quill::Whiskerdom::Controller
