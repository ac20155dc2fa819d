// Mono's own BinaryFormatter on the game's configuration records: it writes
// fixtures for our reader and reads what our writer made, so both are checked
// against the format's real producer and consumer and not only each other.
//
//   write DIR           fixtures: NAME.always.bytes, NAME.needed.bytes (the two
//                       TypeFormat settings) and NAME.values (what they hold)
//   read IN OUT         for every IN/X.bytes: OUT/X.values, and the same graph
//                       written again as OUT/X.always.bytes and OUT/X.needed.bytes
//   nullify IN OUT      a stage file with its expandReward set to null
//
// A .values file lists every value one per line, floats and doubles by their
// bits, strings as the hex of their UTF-8 bytes (null reads as empty, as the
// game reads it).

using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Quill.Whiskerdom.Utils {
public enum CurrencyType { Gold = 0, Diamond = 1, IronKey = 2, DiamondKey = 3, AdsReward = 4 }
public enum ProductType {
    None = 0, HPPotion = 1, MPPotion = 2, Scroll = 3, CurePotion = 4, Glove = 5, IronSword = 6, Shield = 7, Armor = 8,
    MedHPPotion = 9, Paper = 10, HighHpPotion = 11, HighMpPotion = 12, Blade = 13, Book = 14, Rune = 15, StaminaPotion = 16,
    Axe = 17, Cape = 18, Helmet = 19, HolyWater = 20, Ring = 21, LuHpPotion = 22, LuMpPotion = 23, ExpBlade = 24,
    ExpShield = 25, RareScroll = 26, ExpBook = 27, RareRune = 28, WitchHat = 29, Wand = 30, Necklace = 31
}
public enum MerchandiseType {
    IncreaseTipRate = 0, IncreaseDiamondRewardRate = 1, IncreaseGoldBuffRate = 2, IncreaseGoldOffline = 3, IncreaseTip = 4,
    IncreaseOfflineTime = 5, IncreaseBuffTime = 6, IncreaseCustomerSpeed = 7, IncreaseGoldReward = 8
}
public enum CosmeticType { Hat = 0, Clothes = 1, Utensil = 2 }
public enum CosmeticAbilities {
    IncreaseMainProductionSpeed = 0, IncreaseCasherProductionSpeed = 1, IncreaseEmployeeMoveSpeed = 2, IncreaseRevenue = 3,
    IncreaseMainMoveSpeed = 4, ReduceShopUpgrade = 5, ReduceItemUpgrade = 6, IncreaseChefMoveSpeed = 7,
    IncreaseEmployeeProductionSpeed = 8, IncreaseMainPerfectDishRate = 9, IncreaseChefProductionSpeed = 10,
    IncreaseEmployeePerfectDishRate = 11, IncreaseMainInstaCompleteDishRate = 12, IncreaseExtremelyGenerousTipRate = 13,
    IncreaseCasherMoveSpeed = 14, IncreaseCasherCharge = 15
}
public enum CosmeticRarity { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4, Mystic = 5 }
public enum ShopUpgradeType {
    AddCustomer = 0, AddEmployee = 1, AddChef = 2, AddCasher = 3, ReduceProductTime = 4, IncreaseProductCost = 5,
    IncreaseEmployeeSpeed = 6, IncreaseChefSpeed = 7, IncreaseCasherSpeed = 8, IncreaseAllProductCost = 9
}
public enum RewardType {
    OpenWoodenBox = 0, OpenIronBox = 1, OpenDiamondBox = 2, Diamond = 5, IronKey = 6, DiamondKey = 7, Cosmetic = 8,
    x2Revenue = 9, x5Revenue = 10, x4hRevenue = 11
}
public enum StoreItemType { None = 0, CosmeticBox = 1 }
}

namespace Quill.Whiskerdom.Config {
using Quill.Whiskerdom.Utils;

public enum TutorialType { CameraFocus = 0, ObjectInteraction = 1, UIInteraction = 2 }

[Serializable] public class RewardData { public RewardType type; public int value; public string data; }

[Serializable] public class StageProductConfigData {
    public ProductType product; public string productName; public double unlockCost; public double startCost;
    public float startProductionTime; public double startUpgradeCost; public List<int> starUnlockSlot;
}
[Serializable] public class StageUpgradeConfigData {
    public int id; public string name; public string description; public ShopUpgradeType upgradeType;
    public ProductType productTarget; public float upgradeValue; public double upgradeCost;
}
[Serializable] public class StageConfigData {
    public int id; public string name; public List<StageProductConfigData> products; public List<StageUpgradeConfigData> upgrades;
    public int maxProductLevel; public int completeLevel; public List<int> orderCountRate; public List<int> orderTypeCountRate1;
    public List<int> orderTypeCountRate2; public List<int> orderTypeCountRate3; public List<int> orderTypeCountRate4;
    public RewardData expandReward;
}

[Serializable] public class MerchandiseConfigData {
    public int id; public MerchandiseType type; public string description; public float baseValue; public float upgradeValue;
    public CurrencyType costType; public int costValue;
}
[Serializable] public class MerchandiseConfigDataList { public List<MerchandiseConfigData> dataList; }

[Serializable] public class CosmeticAbilityConfigData {
    public CosmeticAbilities ability; public CosmeticRarity rarity; public string description; public float value;
    public CosmeticAbilityConfigData() {}
    public CosmeticAbilityConfigData(CosmeticAbilityConfigData o) { ability = o.ability; rarity = o.rarity; description = o.description; value = o.value; }
}
[Serializable] public class CosmeticConfigData {
    public int id; public CosmeticType type; public string name; public CosmeticAbilityConfigData rare_ability;
    public CosmeticAbilityConfigData epic_ability; public CosmeticAbilityConfigData legendary_ability; public CosmeticAbilityConfigData mystic_ability;
}
[Serializable] public class CosmeticIncomeQuality {
    public int max_level; public float base_value; public float levelup_value; public int levelup_cost; public CurrencyType levelup_costtype;
}
[Serializable] public class CosmeticIncomesConfigData { public CosmeticRarity rarity; public List<CosmeticIncomeQuality> qualities; }
[Serializable] public class CosmeticConfigDataList { public List<CosmeticConfigData> dataList; public List<CosmeticIncomesConfigData> incomes; }

[Serializable] public class StoreConfigData {
    public string product_id; public string name; public StoreItemType type; public CurrencyType cost_type; public string cost_value;
    public List<RewardData> rewards;
}
[Serializable] public class CosmeticRarityRate { public int common; public int uncommon; public int rare; public int epic; }
[Serializable] public class StoreConfigDataList { public List<StoreConfigData> suitcase; public List<StoreConfigData> booster; public List<CosmeticRarityRate> rates; }

[Serializable] public class TutorialConfig {
    public int id; public int nextId; public TutorialType type; public int stageId; public bool setParent; public string param; public bool toHomeScreen;
}
[Serializable] public class TutorialConfigDataList { public List<TutorialConfig> dataList; }

[Serializable] public class StageNodeData { public int id; public float positionX; public float positionY; }
[Serializable] public class WorldMapConfig { public int mapId; public List<StageNodeData> stages; }
[Serializable] public class WorldMapConfigDataList { public List<WorldMapConfig> dataList; }
}

namespace Interop {
using Quill.Whiskerdom.Config;
using Quill.Whiskerdom.Utils;

static class Values {
    static IEnumerable<FieldInfo> Fields(Type t) {
        return t.GetFields(BindingFlags.Public | BindingFlags.Instance).OrderBy(f => f.MetadataToken);
    }

    public static string Dump(object root) {
        var sb = new StringBuilder();
        sb.Append("root=").Append(root.GetType().FullName).Append('\n');
        foreach (var f in Fields(root.GetType())) Value(sb, f.Name, f.FieldType, f.GetValue(root));
        return sb.ToString();
    }

    static void Value(StringBuilder sb, string path, Type t, object v) {
        if (t == typeof(int)) sb.AppendFormat("{0}=i:{1}\n", path, (int)v);
        else if (t == typeof(bool)) sb.AppendFormat("{0}=b:{1}\n", path, (bool)v ? "true" : "false");
        else if (t == typeof(float)) sb.AppendFormat("{0}=f:{1:x8}\n", path, BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0));
        else if (t == typeof(double)) sb.AppendFormat("{0}=d:{1:x16}\n", path, (ulong)BitConverter.DoubleToInt64Bits((double)v));
        else if (t == typeof(string)) {
            var hex = new StringBuilder();
            foreach (byte b in Encoding.UTF8.GetBytes((string)v ?? "")) hex.AppendFormat("{0:x2}", b);
            sb.AppendFormat("{0}=s:{1}\n", path, hex);
        } else if (t.IsEnum) sb.AppendFormat("{0}=e:{1}\n", path, Convert.ToInt32(v));
        else if (t.IsGenericType && t.GetGenericTypeDefinition() == typeof(List<>)) {
            var list = (IList)v;
            int n = list == null ? 0 : list.Count;
            sb.AppendFormat("{0}.count={1}\n", path, n);
            // An empty list still carries its array: it must be of the element type.
            var items = list == null ? null : t.GetField("_items", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(list);
            if (items != null && items.GetType() != t.GetGenericArguments()[0].MakeArrayType())
                sb.AppendFormat("{0}._items=wrong array type {1}\n", path, items.GetType());
            for (int i = 0; i < n; ++i) Value(sb, path + "[" + i + "]", t.GetGenericArguments()[0], list[i]);
        } else if (v == null) sb.AppendFormat("{0}=null\n", path);
        else foreach (var f in Fields(t)) Value(sb, path + "." + f.Name, f.FieldType, f.GetValue(v));
    }
}

static class Fixtures {
    // Spare capacity as a list keeps it after growing or from its constructor.
    static List<T> L<T>(int capacity, params T[] items) {
        var l = new List<T>(capacity);
        l.AddRange(items);
        return l;
    }

    const string Accents = "Crème brûlée, naïve façade – 猫の店 🐾";
    static readonly string Long = new string('m', 130) + "é" + new string('w', 200);  // past a one-byte length prefix
    const string Escapes = "quote \" backslash \\ tab \t newline \n bar | brace {0}";

    static StageConfigData Stage() {
        var s = new StageConfigData { id = int.MaxValue, name = Accents, maxProductLevel = int.MinValue, completeLevel = 0 };
        s.products = L<StageProductConfigData>(40);
        var values = (ProductType[])Enum.GetValues(typeof(ProductType));
        double[] doubles = { double.MaxValue, double.MinValue, double.Epsilon, -0.0, 0.1, 1e300, -123456789.125, 2.5e-310 };
        float[] floats = { float.MaxValue, float.MinValue, float.Epsilon, -0.0f, 0.1f, 1f / 3, 16777217f, 1.17549435e-38f, 3.4028233e38f };
        var shared = L(3, 1, 3, 6);
        for (int i = 0; i < values.Length; ++i)
            s.products.Add(new StageProductConfigData {
                product = values[i], productName = i % 3 == 0 ? "" : i % 3 == 1 ? Long : Escapes,
                unlockCost = doubles[i % doubles.Length], startCost = doubles[(i + 3) % doubles.Length],
                startProductionTime = floats[i % floats.Length], startUpgradeCost = doubles[(i + 5) % doubles.Length],
                starUnlockSlot = i % 4 == 0 ? shared : i % 4 == 1 ? new List<int>() : i % 4 == 2 ? L<int>(8) : L(0, 2, 4),
            });
        s.upgrades = new List<StageUpgradeConfigData>();
        var kinds = (ShopUpgradeType[])Enum.GetValues(typeof(ShopUpgradeType));
        for (int i = 0; i < kinds.Length; ++i)
            s.upgrades.Add(new StageUpgradeConfigData {
                id = i == 0 ? int.MinValue : i, name = "Upgrade " + i, description = Accents, upgradeType = kinds[i],
                productTarget = values[(i * 7) % values.Length], upgradeValue = floats[(i + 2) % floats.Length],
                upgradeCost = doubles[(i + 1) % doubles.Length],
            });
        s.orderCountRate = L(16, 10, 50, 100);
        var rates = L(5, 25, 50, 75, 100);
        s.orderTypeCountRate1 = rates;  // one list shared by three fields
        s.orderTypeCountRate2 = rates;
        s.orderTypeCountRate3 = rates;
        s.orderTypeCountRate4 = L<int>(0);
        s.expandReward = new RewardData { type = RewardType.x4hRevenue, value = int.MaxValue, data = "12|Epic|1" };
        return s;
    }

    static MerchandiseConfigDataList Merchandise() {
        var m = new MerchandiseConfigDataList { dataList = L<MerchandiseConfigData>(32) };
        var currencies = (CurrencyType[])Enum.GetValues(typeof(CurrencyType));
        foreach (MerchandiseType t in Enum.GetValues(typeof(MerchandiseType)))
            m.dataList.Add(new MerchandiseConfigData {
                id = (int)t * 1000 - 4000, type = t, description = "+{0}% " + Accents, baseValue = 0.05f * (int)t,
                upgradeValue = -0.0f + (int)t / 7f, costType = currencies[(int)t % currencies.Length], costValue = (int)t == 8 ? int.MaxValue : (int)t,
            });
        return m;
    }

    static CosmeticConfigDataList Cosmetics() {
        var c = new CosmeticConfigDataList { dataList = new List<CosmeticConfigData>(), incomes = L<CosmeticIncomesConfigData>(6) };
        var abilities = (CosmeticAbilities[])Enum.GetValues(typeof(CosmeticAbilities));
        var sharedAbility = new CosmeticAbilityConfigData { ability = CosmeticAbilities.IncreaseCasherCharge, rarity = CosmeticRarity.Mystic, description = "{0}%", value = 0.25f };
        int k = 0;
        foreach (CosmeticType t in Enum.GetValues(typeof(CosmeticType)))
            for (int n = 0; n < 2; ++n) {
                Func<CosmeticRarity, CosmeticAbilityConfigData> a = r => new CosmeticAbilityConfigData {
                    ability = abilities[k++ % abilities.Length], rarity = r, description = "+{0}% " + r, value = 0.01f * k };
                c.dataList.Add(new CosmeticConfigData {
                    id = 100 * (int)t + n, type = t, name = n == 0 ? Accents : "",
                    rare_ability = a(CosmeticRarity.Rare), epic_ability = a(CosmeticRarity.Epic), legendary_ability = a(CosmeticRarity.Legendary),
                    mystic_ability = n == 1 ? sharedAbility : a(CosmeticRarity.Mystic),
                });
            }
        var copy = new CosmeticAbilityConfigData(sharedAbility);
        c.dataList[0].legendary_ability = copy;
        var currencies = (CurrencyType[])Enum.GetValues(typeof(CurrencyType));
        foreach (CosmeticRarity r in Enum.GetValues(typeof(CosmeticRarity))) {
            var rows = L<CosmeticIncomeQuality>((int)r);  // capacity 0 for Common
            for (int q = 0; q <= (int)r; ++q)
                rows.Add(new CosmeticIncomeQuality { max_level = 10 + q, base_value = q == 0 ? float.Epsilon : 0.1f * q, levelup_value = -0.0f,
                                                     levelup_cost = q == 3 ? int.MinValue : 25 * q, levelup_costtype = currencies[q % currencies.Length] });
            c.incomes.Add(new CosmeticIncomesConfigData { rarity = r, qualities = rows });
        }
        return c;
    }

    static StoreConfigDataList Store() {
        var s = new StoreConfigDataList { suitcase = L<StoreConfigData>(4), booster = new List<StoreConfigData>(), rates = L<CosmeticRarityRate>(10) };
        var rewards = (RewardType[])Enum.GetValues(typeof(RewardType));
        var shared = new RewardData { type = RewardType.Cosmetic, value = 1, data = "7|Mystic|3" };
        string[] ids = { "travel_suitcase", "vintage_suitcase", "luxury_suitcase" };
        var currencies = (CurrencyType[])Enum.GetValues(typeof(CurrencyType));
        for (int i = 0; i < 3; ++i)
            s.suitcase.Add(new StoreConfigData { product_id = ids[i], name = Accents, type = StoreItemType.CosmeticBox, cost_type = currencies[i],
                                                 cost_value = (i * 150).ToString(), rewards = L(8, shared, new RewardData { type = rewards[i], value = i, data = "" }) });
        for (int i = 0; i < rewards.Length; ++i)
            s.booster.Add(new StoreConfigData { product_id = "booster_" + i, name = i % 2 == 0 ? "" : Escapes, type = StoreItemType.None,
                                                cost_type = currencies[(i + 3) % currencies.Length], cost_value = i == 0 ? "" : "99999999999",
                                                rewards = i == 4 ? new List<RewardData>() : L(0, new RewardData { type = rewards[i], value = i == 5 ? int.MinValue : 3600 * i, data = null }, shared) });
        s.rates.Add(new CosmeticRarityRate { common = 60, uncommon = 85, rare = 95, epic = 100 });
        s.rates.Add(new CosmeticRarityRate { common = int.MinValue, uncommon = 0, rare = 1, epic = int.MaxValue });
        s.rates.Add(new CosmeticRarityRate { common = 0, uncommon = 0, rare = 0, epic = 0 });
        return s;
    }

    static TutorialConfigDataList Tutorial() {
        var t = new TutorialConfigDataList { dataList = L<TutorialConfig>(12) };
        int i = 0;
        foreach (TutorialType k in Enum.GetValues(typeof(TutorialType)))
            foreach (bool b in new[] { false, true })
                t.dataList.Add(new TutorialConfig { id = 1001 + i, nextId = 1002 + i++, type = k, stageId = i % 7 + 1, setParent = b,
                                                    param = b ? "HUD|Store|" + Accents : "", toHomeScreen = !b ^ (k == TutorialType.UIInteraction) });
        return t;
    }

    static WorldMapConfigDataList WorldMap() {
        var shared = new StageNodeData { id = 4, positionX = float.MaxValue, positionY = float.MinValue };
        return new WorldMapConfigDataList { dataList = L(2,
            new WorldMapConfig { mapId = 1, stages = L(4, new StageNodeData { id = 1, positionX = -0.0f, positionY = float.Epsilon },
                                                          new StageNodeData { id = 2, positionX = 0.3f, positionY = -1234.5678f }, shared) },
            new WorldMapConfig { mapId = int.MinValue, stages = L(1, shared) },
            new WorldMapConfig { mapId = 3, stages = new List<StageNodeData>() }) };
    }

    public static IEnumerable<KeyValuePair<string, object>> All() {
        yield return new KeyValuePair<string, object>("stage_limits", Stage());
        yield return new KeyValuePair<string, object>("merchandise_every_type", Merchandise());
        yield return new KeyValuePair<string, object>("cosmetic_every_kind", Cosmetics());
        yield return new KeyValuePair<string, object>("store_every_reward", Store());
        yield return new KeyValuePair<string, object>("tutorial_every_type", Tutorial());
        yield return new KeyValuePair<string, object>("worldmap_limits", WorldMap());
    }

    // Files the game must refuse, or read with defaults; no .values for these.
    public static IEnumerable<KeyValuePair<string, object>> Odd() {
        var nan = WorldMap();
        nan.dataList[0].stages[1].positionY = float.NaN;
        yield return new KeyValuePair<string, object>("refused_nan", nan);
        var inf = Stage();
        inf.products[2].startUpgradeCost = double.PositiveInfinity;
        yield return new KeyValuePair<string, object>("refused_infinity", inf);
        var nulls = Stage();
        nulls.name = null;
        nulls.products[1].starUnlockSlot = null;
        nulls.upgrades[3] = null;
        nulls.orderCountRate = null;
        nulls.expandReward = null;
        yield return new KeyValuePair<string, object>("nulls", nulls);
    }
}

static class Program {
    static void Write(string path, object graph, FormatterTypeStyle style) {
        var f = new BinaryFormatter { TypeFormat = style };
        using (var s = File.Create(path)) f.Serialize(s, graph);
    }

    static void WriteBoth(string stem, object graph) {
        Write(stem + ".always.bytes", graph, FormatterTypeStyle.TypesAlways);
        Write(stem + ".needed.bytes", graph, FormatterTypeStyle.TypesWhenNeeded);
    }

    static object Read(string path) {
        using (var s = File.OpenRead(path)) return new BinaryFormatter().Deserialize(s);
    }

    static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "write") {
            Directory.CreateDirectory(args[1]);
            foreach (var kv in Fixtures.All()) {
                string stem = Path.Combine(args[1], kv.Key);
                WriteBoth(stem, kv.Value);
                File.WriteAllText(stem + ".values", Values.Dump(kv.Value));
            }
            foreach (var kv in Fixtures.Odd()) WriteBoth(Path.Combine(args[1], kv.Key), kv.Value);
            return 0;
        }
        if (args.Length == 3 && args[0] == "read") {
            Directory.CreateDirectory(args[2]);
            foreach (var file in Directory.GetFiles(args[1], "*.bytes").OrderBy(p => p, StringComparer.Ordinal)) {
                string stem = Path.Combine(args[2], Path.GetFileNameWithoutExtension(file));
                object graph;
                try {
                    graph = Read(file);
                } catch (Exception e) {
                    Console.Error.WriteLine(file + ": " + e.GetType().Name + ": " + e.Message);
                    return 1;
                }
                File.WriteAllText(stem + ".values", Values.Dump(graph));
                WriteBoth(stem, graph);
            }
            return 0;
        }
        if (args.Length == 3 && args[0] == "nullify") {
            var stage = (StageConfigData)Read(args[1]);
            stage.expandReward = null;
            Write(args[2], stage, FormatterTypeStyle.TypesAlways);
            return 0;
        }
        Console.Error.WriteLine("usage: write DIR | read IN OUT | nullify IN OUT");
        return 2;
    }
}
}
