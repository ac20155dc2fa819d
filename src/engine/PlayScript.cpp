#include "engine/PlayScript.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

constexpr Vec2 kReference{1080, 1920};

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool IsUnder(const GameObject* g, const GameObject* ancestor) {
    for (; g; g = g->Parent())
        if (g == ancestor) return true;
    return false;
}

void Collect(GameObject* g, const std::string& name, std::vector<GameObject*>& out) {
    if (!g->ActiveInHierarchy() || g->IsDestroyed()) return;
    if (g->Name() == name) out.push_back(g);
    for (size_t i = 0; i < g->ChildCount(); ++i) Collect(g->Child(i), name, out);
}

// Active objects called name (or parent/name), scene order.
std::vector<GameObject*> Candidates(World& world, const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::vector<GameObject*> roots;
    for (Scene* s : {&world.ActiveScene(), &world.PersistentScene()})
        for (size_t i = 0; i < s->RootCount(); ++i) roots.push_back(s->Root(i));
    std::vector<GameObject*> out;
    if (parent.empty()) {
        for (GameObject* r : roots) Collect(r, name, out);
        return out;
    }
    std::vector<GameObject*> parents;
    for (GameObject* r : roots) Collect(r, parent, parents);
    for (GameObject* p : parents)
        for (size_t i = 0; i < p->ChildCount(); ++i) Collect(p->Child(i), name, out);
    return out;
}

std::string Where(Vec2 p) { return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")"; }

// The tap point of one candidate, or why it cannot be tapped.
bool PointOf(World& world, GameObject& g, Vec2& point, std::string& why) {
    EventSystem& events = EventSystem::Of(world);
    const Vec2 screen = world.GetInput().ScreenSize();
    auto onScreen = [&](Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y; };
    if (auto* rect = g.GetComponent<RectTransform>(); rect && g.GetComponentInParent<Canvas>()) {
        Vec2 lo, hi;
        if (!events.ScreenBounds(*rect, lo, hi)) {
            why = g.Name() + " cannot be placed on the screen (no camera)";
            return false;
        }
        point = (lo + hi) * 0.5f;
        if (!onScreen(point)) {
            why = g.Name() + " is off the screen at " + Where(point);
            return false;
        }
        auto hits = events.RaycastAll(point);
        if (hits.empty()) {
            why = g.Name() + " has nothing to tap at " + Where(point);
            return false;
        }
        GameObject* top = hits.front().gameObject;
        // A label without a graphic of its own is tapped through its button.
        const bool ownsHit = IsUnder(top, &g) || (IsUnder(&g, top) && !g.GetComponent<Graphic>());
        if (!ownsHit) {
            why = g.Name() + " is covered by " + top->Name() + " at " + Where(point);
            return false;
        }
        return true;
    }
    auto* collider = g.GetComponent<Collider2D>();
    if (!collider || !collider->IsActiveAndEnabled()) {
        why = g.Name() + " is neither an interface element nor a scene object with a collider";
        return false;
    }
    Camera* cam = Camera::Main(world);
    if (!cam) {
        why = g.Name() + " cannot be seen: no camera";
        return false;
    }
    const Vec3 centre = g.transform().TransformPoint({collider->offset.x, collider->offset.y, 0});
    point = cam->WorldToScreenPoint(centre.xy());
    if (!onScreen(point)) {
        why = g.Name() + " is off the screen at " + Where(point);
        return false;
    }
    // The screen's interface holds back a tap on the shop; the shop's own
    // canvases (labels floating over it) do not.
    for (const UIRaycastHit& hit : events.RaycastAll(point))
        if (hit.canvas && hit.canvas->IsOverlay()) {
            why = g.Name() + " is covered by " + hit.gameObject->Name() + " at " + Where(point);
            return false;
        }
    auto hits = Physics2D::RaycastAll(world, cam->ScreenToWorldPoint(point));
    if (hits.empty() || !IsUnder(hits.front().gameObject, &g)) {
        why = g.Name() + " is covered by " + (hits.empty() ? std::string("nothing?") : hits.front().gameObject->Name()) + " at " +
              Where(point);
        return false;
    }
    return true;
}

bool Interactable(GameObject& g) {
    for (GameObject* o = &g; o; o = o->Parent())
        for (auto* i : o->GetComponents<IInteractable>())
            if (auto* c = dynamic_cast<Component*>(i); c && c->IsActiveAndEnabled()) return i->IsInteractable();
    return true;
}

float Number(std::istringstream& in, const std::string& where, const char* what) {
    std::string word;
    if (!(in >> word)) throw PlayScript::Error(where + ": missing " + what);
    try {
        size_t used = 0;
        const float v = std::stof(word, &used);
        if (used == word.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    throw PlayScript::Error(where + ": " + what + " must be a number, got '" + word + "'");
}

}  // namespace

namespace {

// The first of the named objects with a point on screen (and, when asked, one
// that takes taps); otherwise why the first of them failed.
bool FirstReachable(World& world, const std::string& name, bool mustTakeTaps, Vec2& point, std::string& why) {
    auto found = Candidates(world, name);
    if (found.empty()) {
        why = "no active object named " + name;
        return false;
    }
    std::string first;
    for (GameObject* g : found) {
        std::string reason;
        if (PointOf(world, *g, point, reason)) {
            if (!mustTakeTaps || Interactable(*g)) return true;
            reason = name + " is not interactable";
        }
        if (first.empty()) first = reason;
    }
    why = first;
    return false;
}

}  // namespace

bool PlayScript::TapPoint(World& world, const std::string& name, Vec2& point, std::string& why) {
    return FirstReachable(world, name, false, point, why);
}

bool PlayScript::Tappable(World& world, const std::string& name, Vec2& point, std::string& why) {
    return FirstReachable(world, name, true, point, why);
}

PlayScript PlayScript::Parse(const std::string& text, const std::string& fileName) {
    PlayScript script;
    script.file_ = fileName;
    struct Open {
        int times;
        size_t start;
        int line;
    };
    std::vector<Open> open;
    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::string line = raw.substr(0, raw.find('#'));
        line = Trim(line);
        if (line.empty()) continue;
        const std::string where = fileName + ":" + std::to_string(number);
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        Step step;
        step.line = number;
        step.text = line;
        auto word = [&](const char* what) {
            std::string w;
            if (!(in >> w)) throw Error(where + ": missing " + what);
            return w;
        };
        if (verb == "wait") {
            std::string first;
            in >> first;
            std::istringstream rest(first);
            float seconds = 0;
            if (!first.empty() && std::isdigit(static_cast<unsigned char>(first[0])) && (rest >> seconds) && rest.eof()) {
                step.kind = Kind::Wait;
                step.seconds = seconds;
            } else if (!first.empty()) {
                step.kind = Kind::WaitFor;
                step.name = first;
                step.seconds = Number(in, where, "seconds");
            } else {
                throw Error(where + ": missing seconds");
            }
        } else if (verb == "tap") {
            step.kind = Kind::Tap;
            step.name = word("object name");
        } else if (verb == "hold") {
            step.kind = Kind::Hold;
            step.name = word("object name");
            step.seconds = Number(in, where, "seconds");
        } else if (verb == "until") {
            step.kind = Kind::Until;
            step.name = word("object name");
            step.seconds = Number(in, where, "seconds");
        } else if (verb == "drag") {
            step.kind = Kind::Drag;
            step.from.x = Number(in, where, "x1");
            step.from.y = Number(in, where, "y1");
            step.to.x = Number(in, where, "x2");
            step.to.y = Number(in, where, "y2");
            step.seconds = Number(in, where, "seconds");
        } else if (verb == "screenshot") {
            step.kind = Kind::Screenshot;
            step.name = word("file name");
        } else if (verb == "repeat") {
            const float n = Number(in, where, "count");
            if (n < 1 || n != std::floor(n) || n > 100000) throw Error(where + ": repeat needs a whole count from 1");
            open.push_back({static_cast<int>(n), script.steps_.size(), number});
            continue;
        } else if (verb == "end") {
            if (open.empty()) throw Error(where + ": 'end' without 'repeat'");
            const Open o = open.back();
            open.pop_back();
            const std::vector<Step> body(script.steps_.begin() + static_cast<std::ptrdiff_t>(o.start), script.steps_.end());
            for (int i = 1; i < o.times; ++i) script.steps_.insert(script.steps_.end(), body.begin(), body.end());
            continue;
        } else {
            throw Error(where + ": unknown step '" + verb + "'");
        }
        if (step.seconds < 0) throw Error(where + ": seconds must not be negative");
        std::string extra;
        if (in >> extra) throw Error(where + ": unexpected '" + extra + "'");
        script.steps_.push_back(std::move(step));
    }
    if (!open.empty()) throw Error(fileName + ":" + std::to_string(open.back().line) + ": 'repeat' without 'end'");
    return script;
}

PlayScript PlayScript::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path + ": cannot read the script");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

bool PlayScript::Run(World& world, const Hooks& hooks, std::string& error, const std::function<bool()>& quit) const {
    const float dt = hooks.frameSeconds;
    auto frames = [&](float seconds) { return std::max(1, static_cast<int>(std::lround(seconds / dt))); };
    auto stopped = [&] { return quit && quit(); };
    auto fail = [&](const Step& s, const std::string& why) {
        error = file_ + ":" + std::to_string(s.line) + ": " + s.text + ": " + why;
        return false;
    };
    Input& in = world.GetInput();
    for (const Step& s : steps_) {
        if (stopped()) return fail(s, "the game stopped");
        Vec2 at;
        std::string why;
        switch (s.kind) {
            case Kind::Wait:
                for (int i = 0, n = s.seconds > 0 ? frames(s.seconds) : 0; i < n && !stopped(); ++i) world.Frame(dt);
                break;
            case Kind::WaitFor: {
                const int n = frames(s.seconds);
                for (int i = 0; Candidates(world, s.name).empty(); ++i) {
                    if (i >= n || stopped()) return fail(s, "gave up after " + std::to_string(s.seconds) + " s: no active object named " + s.name);
                    world.Frame(dt);
                }
                break;
            }
            case Kind::Until: {
                const int n = frames(s.seconds);
                int i = 0;
                while (!Tappable(world, s.name, at, why)) {
                    if (i++ >= n || stopped()) return fail(s, "gave up after " + std::to_string(s.seconds) + " s: " + why);
                    world.Frame(dt);
                }
                break;
            }
            case Kind::Tap:
            case Kind::Hold: {
                if (!TapPoint(world, s.name, at, why)) return fail(s, why);
                in.PressPointer(at);
                for (int i = 0, n = s.kind == Kind::Tap ? 1 : frames(s.seconds); i < n; ++i) world.Frame(dt);
                in.ReleasePointer(at);
                world.Frame(dt);
                break;
            }
            case Kind::Drag: {
                const Vec2 screen = in.ScreenSize();
                auto toScreen = [&](Vec2 r) { return Vec2{r.x * screen.x / kReference.x, r.y * screen.y / kReference.y}; };
                const Vec2 a = toScreen(s.from), b = toScreen(s.to);
                const int n = frames(s.seconds);
                in.PressPointer(a);
                world.Frame(dt);
                for (int i = 1; i <= n; ++i) {
                    in.MovePointer(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
                    world.Frame(dt);
                }
                in.ReleasePointer(b);
                world.Frame(dt);
                break;
            }
            case Kind::Screenshot:
                if (!hooks.screenshot) return fail(s, "this run draws nothing; take pictures with 'screenshot --script'");
                if (!hooks.screenshot(s.name, why)) return fail(s, why);
                break;
        }
        if (hooks.afterStep) hooks.afterStep(s);
    }
    return true;
}

}  // namespace Engine
