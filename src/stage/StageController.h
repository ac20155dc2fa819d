#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/Enums.h"
#include "core/GameData.h"
#include "core/StageConfigData.h"
#include "engine/Component.h"
#include "engine/FieldVisitor.h"
#include "engine/Routine.h"
#include "stage/AdditionCustomerSlot.h"
#include "stage/CustomerSlot.h"
#include "stage/DeliverySlot.h"
#include "stage/OrderData.h"
#include "stage/ProductLabel.h"
#include "stage/ProductSlot.h"
#include "stage/TaskDeliveryInfo.h"
#include "stage/TaskInfo.h"
#include "stage/TaskObjInfo.h"

class PathFindingSystem;

namespace Engine {
class ParticleEmitter;
}

namespace Quill::Whiskerdom::Controller {

class Character;
class CoinTipController;
class Customer;
class Employee;
class PointRoadController;

// The simulation root of one shop stage: spawns staff and customers within
// the limits, turns visits into orders and tasks, hands the tasks to staff
// and workstations, delivers and pays, and carries out the purchases.
class StageController : public Engine::Component {
    WK_COMPONENT(StageController)
public:
    using Orders = std::vector<std::pair<Utils::ProductType, int32_t>>;
    using ProductSlotCallback = std::function<void(std::shared_ptr<ProductSlot>, std::shared_ptr<TaskObjInfo>)>;
    // Which products a search may hand out; empty: every product.
    using ProductFilter = std::function<bool(Utils::ProductType)>;
    // The stage-2 total of product levels from which the tutorial shows the Goods.
    static constexpr int32_t kGoodsTutorialLevel = 10;

    // --- Template and run-time state, in declaration order ---
    std::vector<Engine::GameObject*> customerEnterPoint;
    std::vector<Engine::GameObject*> customerExitPoint;
    std::vector<Engine::GameObject*> employeePoints;
    std::vector<Engine::GameObject*> chefPoints;
    std::vector<Engine::GameObject*> casherPoints;
    std::vector<PointRoadController*> _RestPoint;
    std::vector<PointRoadController*> _RestPointCasher;
    Engine::GameObject* topEdge = nullptr;
    Engine::GameObject* bottomEdge = nullptr;
    std::shared_ptr<Config::StageConfigData> stageConfig;
    std::vector<std::shared_ptr<CustomerSlot>> customerSlots;
    std::vector<AdditionCustomerSlot> additionSlots;
    std::vector<std::shared_ptr<ProductSlot>> productSlots;
    std::vector<std::shared_ptr<DeliverySlot>> deliverySlots;
    std::vector<ProductLabel> productLabels;
    std::map<Utils::ProductType, float> ProductionTimeFactor;
    std::map<Utils::ProductType, int64_t> ProductCostFactor;
    std::vector<Customer*> currentCustomers;
    std::vector<Employee*> currentEmployees;
    std::vector<Employee*> currentChefs;
    std::vector<Employee*> currentCashers;
    std::vector<std::shared_ptr<OrderData>> orderList;
    std::vector<std::shared_ptr<DeliveryOrderData>> deliveryList;
    int32_t limitCustomer = 0;
    int32_t limitEmployee = 0;
    int32_t limitChef = 0;
    int32_t limitCasher = 0;
    float customerSpeed = 0, mainCharacterSpeed = 0, employeeSpeed = 0, chefSpeed = 0, casherSpeed = 0;
    // What the bought speed upgrades multiplied in, kept so a refresh from the
    // cosmetic attributes does not drop them.
    float employeeSpeedUpgrade = 1, chefSpeedUpgrade = 1, casherSpeedUpgrade = 1;
    int32_t totalProductLevel = 0;
    std::vector<std::shared_ptr<TaskInfo>> _ListOrderTask;
    std::vector<std::shared_ptr<TaskObjInfo>> _ListObjTask;
    std::vector<std::shared_ptr<TaskDeliveryInfo>> _ListDeliveryTask;
    PathFindingSystem* _CustomerPath = nullptr;
    PathFindingSystem* _EmployeePath = nullptr;
    PathFindingSystem* _CasherPath = nullptr;
    Engine::GameObject* _FittingBG = nullptr;
    bool canSpawn = false;
    int32_t _CustomersCount = 0, _EmployeesCount = 0, _ChefsCount = 0, _CashersCount = 0;

    // --- Accessors ---
    const Config::StageConfigData& StageConfig() const { return *stageConfig; }
    int32_t LimitCustomer() const { return limitCustomer; }
    int32_t EmployeePointsCount() const { return static_cast<int32_t>(employeePoints.size()); }
    const std::vector<Employee*>& CurrentCashers() const { return currentCashers; }
    int32_t TotalProductLevel() const { return totalProductLevel; }
    // Stage ids 5 and above: chefs produce, cashers take orders and deliver.
    bool UsesCashers() const;
    int32_t StageId() const;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- Set-up and spawning ---
    Engine::Routine CheckMapping(std::function<void()> callBack);
    void LoadStageData(bool addFirst);
    virtual void LoadStageUpgradeAttributes();
    void RefreshCharacterSpeed(bool forCustomer, bool forMainCharacter, bool forEmployee, bool forCasher, bool forChef);
    void SpawnCharacter(Utils::CharacterType character, bool fixPosition = false, Engine::Vec3 position = {});
    virtual void SpawnCustomer();
    std::shared_ptr<CustomerSlot> GetEmptyCustomerSlot(Customer* customer);
    std::shared_ptr<ProductSlot> GetEmptyProductSlot(Utils::ProductType productType) const;
    int GetCustomersLayer();
    int GetEmployeesLayer();
    int GetChefsLayer();
    int GetCasherssLayer();
    void RefreshStageUpdate();
    void RaiseCustomerLimit(int32_t amount);

    // --- Orders and dispatch ---
    virtual std::shared_ptr<OrderData> GetNextOrder(std::shared_ptr<ProductSlot>& slot);
    virtual void AddOrderTask(Customer* customer);
    // What a customer orders. An order never holds more kinds of product than
    // the customer's bubble has entries (bubbleEntries; any number by default).
    static constexpr size_t kAnyKinds = static_cast<size_t>(-1);
    virtual Orders GetOrderProduct(size_t bubbleEntries = kAnyKinds);
    virtual void CallStaff(std::shared_ptr<TaskInfo> task);
    virtual void RequestChef();
    virtual Engine::Routine CallChefForProduct();
    virtual void CharacterAction(Character* source);
    virtual Engine::Routine GetProductSlot(ProductSlotCallback callBack);
    virtual void RequestTask(Employee* staff);
    // Staff left idle where another already stands (or `avoid`, where one is
    // on its way to work) step to a free spot nearby.
    void MakeRoom(Employee* staff, const Engine::GameObject* avoid = nullptr);
    // Idle staff standing at `spot`, where `comer` is sent to work, make room.
    void MakeWay(const Employee* comer, const Engine::GameObject* spot);
    virtual void DeliveryProduct(std::shared_ptr<OrderData> orderData, Employee* employee, Engine::GameObject* product);
    virtual void AddOrder(int32_t customerId, Utils::ProductType product, Customer* mainCustomer);
    Engine::Routine CheckFreeEmployee(std::vector<Employee*> list, std::shared_ptr<TaskInfo> task, std::function<void(bool)> callBack);
    void CheckEmptySlot(ProductSlotCallback callBack);
    void DoCasherDeliveryAction(Employee* employee, std::shared_ptr<TaskDeliveryInfo> task);

    // --- Purchases ---
    void UnlockProduct(const Config::StageProductConfigData& data);
    void UpgradeProduct(Data::ProductData data);
    bool CheckAddProductSlot(const Data::ProductData& data, int& star) const;
    void UpgradeStage(const Config::StageUpgradeConfigData& upgradeData);

    // --- Lookups shared with the staff ---
    const Data::ProductData* FindProductData(Utils::ProductType type) const;
    float TimeFactor(Utils::ProductType type) const;
    int64_t CostFactor(Utils::ProductType type) const;
    double UnitPrice(Utils::ProductType type) const;
    Customer* FindCustomer(int32_t customerId) const;
    // The tip one sale of this product leaves for a roll of 0 to 99; 0 when the roll misses.
    int64_t TipFor(Utils::ProductType type, int roll) const;
    // Grows the coin pile at a slot's tip point, starting one from the pool when there is none.
    CoinTipController* AddTip(Engine::GameObject* tipPoint, int64_t tip, Engine::ParticleEmitter* coinFx);
    const Config::StageProductConfigData* FindProductConfig(Utils::ProductType type) const;
    // Tasks and routines started by the stage and still running.
    size_t RunningSearches() const;

    // Bonus attributes of the player's merchandise and cosmetics.
    static float MerchandiseAttribute(Utils::MerchandiseType type);
    static float CosmeticAttribute(::CosmeticAttribute attribute);

    // Counters the simulation report reads.
    struct Stats {
        int64_t customersSpawned = 0;
        int64_t customersServed = 0;
        int64_t unitsSold = 0;
        int64_t unitsDeliveredByCashers = 0;
        double goldFromSales = 0;
        int64_t tipsPaid = 0;
        double tipGold = 0;
        int64_t upgradesBought = 0;
        int64_t productsUnlocked = 0;
        int64_t levelUps = 0;
        void Add(const Stats& o) {
            customersSpawned += o.customersSpawned;
            customersServed += o.customersServed;
            unitsSold += o.unitsSold;
            unitsDeliveredByCashers += o.unitsDeliveredByCashers;
            goldFromSales += o.goldFromSales;
            tipsPaid += o.tipsPaid;
            tipGold += o.tipGold;
            upgradesBought += o.upgradesBought;
            productsUnlocked += o.productsUnlocked;
            levelUps += o.levelUps;
        }
    };
    const Stats& GetStats() const { return stats_; }

    // The working floor's height in the world: from under the customers at
    // the counter to over the highest station's label (bottom, top).
    std::pair<float, float> FloorSpan() const;

protected:
    Data::GameData* Save() const;
    Data::StageData* StageRecord() const;
    void Pay(double gold);
    void SaveGame() const;
    void StaffStart();
    // The hand-over at the customer, for the producer (stage ids below 5) or a casher.
    // The coins land at `at`'s tip point, else at the customer's own slot.
    void PayAndHandOver(std::shared_ptr<OrderData> orderData, Employee* employee, Engine::GameObject* product, bool casherVariant,
                        std::shared_ptr<CustomerSlot> at = nullptr);
    // A casher with a picked-up product walks to target and is paid there.
    void CarryToCustomer(std::shared_ptr<OrderData> orderData, Employee* casher, Engine::GameObject* product, Engine::GameObject* target,
                         std::shared_ptr<CustomerSlot> at = nullptr);
    // A producer carries its product to slot and puts it down there.
    void SendToDeliverySlot(std::shared_ptr<OrderData> orderData, Employee* producer, Engine::GameObject* product, std::shared_ptr<DeliverySlot> slot);
    std::vector<std::shared_ptr<DeliverySlot>> DeliverySlotsByDistance(Engine::Vec3 from) const;
    // The production tasks the searches look through; null when there are none.
    virtual std::vector<std::shared_ptr<TaskObjInfo>>* ProductionTasks() { return &_ListObjTask; }
    // The casher rest point tried first while it is free; none: the nearest free one.
    virtual PointRoadController* PreferredCasherRest() const { return nullptr; }
    // An order drawn from the rate tables; a repeated product adds its units instead of replacing them when sumRepeats.
    Orders DrawOrder(bool sumRepeats, size_t bubbleEntries);
    // A customer from the pool, and its placement on the stage at an entry point.
    Customer* TakeCustomer(std::string_view poolName);
    void PlaceCustomer(Customer* customer, Engine::GameObject* enter);
    void PlaceOnDeliverySlot(std::shared_ptr<OrderData> orderData, Employee* producer, Engine::GameObject* product, std::shared_ptr<DeliverySlot> slot);
    virtual void CustomerLeaves(Customer* customer);
    // The hand-over: the give-item sound and, now and then, a meow.
    void PlayHandOverSound();
    void RemoveOrder(int32_t orderId);
    void ApplyUpgradeOnLoad(const Config::StageUpgradeConfigData& upgrade);
    void ApplyUpgradeOnPurchase(const Config::StageUpgradeConfigData& upgrade);
    void PlaceAddBox(Engine::Vec3 position, std::function<void(Engine::Vec3)> onOpen, const char* name = nullptr);
    void OpenProductSlot(const std::shared_ptr<ProductSlot>& slot);
    // The main character's walking speed: its cosmetic speed times the speed
    // upgrades of the staff it works among (employees, or chefs from stage 5).
    float MainCharacterSpeed() const;
    // Writes speed into a staff group, the main character among it getting its own.
    void SetGroupSpeed(const std::vector<Employee*>& group, float speed);
    std::vector<std::shared_ptr<ProductSlot>> SlotsOf(Utils::ProductType type) const;
    void FrameFloor();
    void ShowProgress();
    // Every label from the save and the configuration.
    void RefreshLabels();
    void TriggerTutorialAtStart();
    // The idle member of staff woken when a workstation opens.
    virtual Employee* FirstIdleProducer() const;
    // The product-slot search and the next-order lookup over the products a filter lets through.
    Engine::Routine FindProductSlot(ProductFilter accepts, ProductSlotCallback callBack);
    std::shared_ptr<OrderData> FindNextOrder(const ProductFilter& accepts, std::shared_ptr<ProductSlot>& slot);
    // The search CallChefForProduct runs for one producer.
    virtual Engine::Routine ProductionSearchFor(Employee* producer, ProductSlotCallback callBack);
    // Offers a found pair to a producer; on acceptance the task leaves the queue.
    bool OfferProduction(Employee* staff, const std::shared_ptr<ProductSlot>& slot, const std::shared_ptr<TaskObjInfo>& task);
    // A casher takes the first queued order, else the first queued delivery; false when it took neither.
    bool TakeQueuedCasherWork(Employee* casher);
    void StartSearch(Engine::Routine routine);
    int NextStaffLayer(int32_t& counter, size_t listSize);

    Stats stats_;

private:
    std::vector<Engine::RoutineHandle> searches_;
};

}  // namespace Quill::Whiskerdom::Controller
